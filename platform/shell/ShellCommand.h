#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ParsedShellLine;

// One line of the shell, split into a command word and its arguments. Words are separated
// by blanks; double quotes group a text with blanks, inside them \" and \\ stand for a
// quote and a backslash. A line that is empty or starts with '#' holds no command.
struct ShellCommand {
  std::string name;
  std::vector<std::string> arguments;

  static ParsedShellLine parse(std::string_view line);
};

struct ParsedShellLine {
  std::optional<ShellCommand> command;  // none for an empty line, a comment or an error
  std::optional<std::string> error;
};

}  // namespace platform
