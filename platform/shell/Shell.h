#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/shell/ShellArgument.h"
#include "platform/ui/Driver.h"

namespace platform {

// How the `ombrix` front end runs.
struct ShellOptions {
  // Commands from this file (ombrix --script FILE); none: from the terminal.
  std::optional<std::filesystem::path> scriptFile;
  // Commands from this stream instead of the terminal (tests); a script file comes first.
  std::istream* input = nullptr;
  // Where the screens go; standard output when none.
  std::ostream* output = nullptr;
  // Whether each command is written out before what it did; by default unless a person
  // types the commands at a terminal.
  std::optional<bool> echo;
};

// The commands a person gives the app at a terminal, carried out with the driver. After
// each command it writes what happened and the screen as text. One table holds the
// commands: the forms each takes, with the kind and range of every argument, and the
// lines of help; it decides how a line is read, what `help` says and what a wrong line is
// told.
class Shell {
 public:
  // The longest `wait`, so that a script cannot hang the shell for days.
  static constexpr double longestWait = 3600;
  // How long `wait replies` waits, in seconds, before it fails: long enough for a busy
  // machine, and a wait that ends once the replies are handled costs no more for it.
  static constexpr double longestReplyWait = 60;
  // The farthest from the screen's corner a tap lands, and the longest drag, in points.
  static constexpr double farthestPoint = 100000;
  // The longest pull of a list, in points.
  static constexpr double longestPull = 10000;
  // The highest position of a tab or an alert button that can be asked for.
  static constexpr double highestPosition = 1000000000;
  // The largest script file read.
  static constexpr std::size_t largestScript = 4 * 1024 * 1024;

  struct Result {
    bool ok = true;
    bool quit = false;
    // Real seconds the caller should let pass before the next command (a `wait` on the
    // steady clock); the screen is written once they have passed.
    double waitSeconds = 0;
  };

  explicit Shell(std::ostream& output, bool echo = false);

  // Carries out one line. Failures are written out and counted; they never end the shell.
  Result execute(const std::string& line);
  void printScreen();
  static std::string helpText();

  int failureCount() const { return failures_; }
  Driver& driver() { return driver_; }
  // Another bound for `wait replies` (tests).
  void setLongestReplyWait(Duration bound) { longestReplyWait_ = bound; }

 private:
  // The words of a line that fit a form, with the value of each number among them.
  struct Arguments {
    std::vector<std::string> words;
    std::vector<double> numbers;
    const std::string& text(std::size_t i) const { return words[i]; }
    double number(std::size_t i) const { return numbers[i]; }
  };
  // One way to give a command: its arguments and what it does with them.
  struct Form {
    std::vector<ShellArgument> arguments;
    Result (*run)(Shell&, const Arguments&);
    // Words after the command are ignored (help, quit).
    bool anyArguments = false;
  };
  // One line of help ("drag DX DY", what it does) and the forms it stands for.
  struct Command {
    std::string_view synopsis;
    std::string_view help;
    std::vector<Form> forms;
    // Said after the synopses when a line fits no form.
    std::string_view usageNote = {};

    std::string_view name() const { return synopsis.substr(0, synopsis.find(' ')); }
  };

  static const std::vector<Command>& commands();
  Result run(const std::string& name, const std::vector<std::string>& arguments);
  Result acted(const DriverResult& result);
  Result refuse(const std::string& message);
  void report(const DriverResult& result);
  void fail(const std::string& message);
  Result waitForReplies();

  std::ostream& out_;
  bool echo_;
  Driver driver_;
  int failures_ = 0;
  Duration longestReplyWait_ = seconds(longestReplyWait);
  // The process's count of requests ended without an answer when the last `wait replies`
  // ended (or the shell began): what the next one reports is counted from it.
  std::size_t unansweredAtLastWait_ = 0;
};

// Runs the shell on the main run loop until `quit`, the end of the commands, or a quit of
// the loop from elsewhere (a stop signal). An app without a window yet gets an empty one.
// The first screen is written once the work already posted (by the launch) has run.
// Answers 0; 1 when a command of a script failed; 2 when the script cannot be read.
int runShell(ShellOptions options);

}  // namespace platform
