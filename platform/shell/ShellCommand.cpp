/*
 * Splits one shell line into words, honouring double quotes and their two escapes, and returns a
 * command (first word as name, the rest as arguments), an error for an unclosed quote, or neither
 * for a blank or comment line.
 */
#include "platform/shell/ShellCommand.h"

#include <iterator>

namespace platform {

ParsedShellLine ShellCommand::parse(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    // A '#' ends the line only where the first word would start; later on it is an ordinary
    // character.
    if (words.empty() && line[i] == '#') break;
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(line[i]))) {
      const char c = line[i++];
      // A quote toggles grouping wherever it falls, so a"b c"d is the one word "ab cd", and ""
      // gives an empty argument.
      if (c == '"') {
        quoted = !quoted;
      } else if (quoted && c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
        word.push_back(line[i++]);
      } else {
        word.push_back(c);
      }
    }
    if (quoted) return ParsedShellLine{std::nullopt, std::string("a quote is not closed")};
    words.push_back(std::move(word));
  }
  if (words.empty()) return ParsedShellLine{};
  ShellCommand command;
  command.name = std::move(words.front());
  command.arguments.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
  return ParsedShellLine{std::move(command), std::nullopt};
}

}  // namespace platform
