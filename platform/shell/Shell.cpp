/*
 * Reads command lines, matches each against one table of commands and argument forms, carries it
 * out with the driver, and writes the outcome and the screen. runShell collects lines from a
 * script, a stream or the terminal and hands them to a ShellSession. The session runs one line per
 * main-run-loop turn, so replies and timers are handled between commands, and a real-clock `wait`
 * holds the next line until its seconds pass. The Shell counts failures, and for scripts and
 * streams that count decides runShell's exit code.
 */
#include "platform/shell/Shell.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/foundation/FileReader.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/shell/ShellCommand.h"
#include "platform/shell/TerminalReader.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// Where the help's descriptions start, in columns.
constexpr std::size_t helpColumn = 24;

// run checks these before the table, so `swipe` and `exit` get the forms and usage of drag and
// quit; neither alias has a table entry of its own.
const std::pair<std::string_view, std::string_view> aliases[] = {{"swipe", "drag"}, {"exit", "quit"}};

}  // namespace

Shell::Shell(std::ostream& output, bool echo)
    : out_(output), echo_(echo), unansweredAtLastWait_(HttpClient::unansweredRequestCountOfAllClients()) {}

const std::vector<Shell::Command>& Shell::commands() {
  using Argument = ShellArgument;
  // Points and distances on the screen; positions of tabs and alert buttons.
  const auto coordinate = [](std::string_view name) { return Argument::number(name, -farthestPoint, farthestPoint); };
  const auto position = [](std::string_view name) { return Argument::wholeNumber(name, 0, highestPosition); };
  // Built once, on the first call. Help lists the entries in this order, and run tries the forms
  // of every entry with the line's name in order, taking the first that fits. For example, "tab 2"
  // fits position("N") first and selects the tab at position 2, not a tab titled "2". "tap 10 20"
  // has two words, so it skips the one-word WHAT form and fits X Y.
  static const std::vector<Command> table = {
      {"tap WHAT",
       "tap the view WHAT: a text, name=…, class=…, outlet=… (quote texts with blanks);\n"
       "the text of a web page's link follows the link",
       {{{Argument::text("WHAT")},
         [](Shell& shell, const Arguments& a) { return shell.acted(shell.driver_.tap(ViewQuery::parse(a.text(0)))); }}}},
      {"tap X Y",
       "tap the point X, Y of the screen",
       {{{coordinate("X"), coordinate("Y")},
         [](Shell& shell, const Arguments& a) {
           const Point point{static_cast<Float>(a.number(0)), static_cast<Float>(a.number(1))};
           return shell.acted(shell.driver_.tapAt(point));
         }}}},
      {"type TEXT",
       "type into the field being edited (no control characters)",
       {{{Argument::text("TEXT")}, [](Shell& shell, const Arguments& a) { return shell.acted(shell.driver_.type(a.text(0))); }}}},
      {"type FIELD TEXT",
       "tap the field FIELD, then type into it",
       {{{Argument::text("FIELD"), Argument::text("TEXT")},
         [](Shell& shell, const Arguments& a) {
           return shell.acted(shell.driver_.type(ViewQuery::parse(a.text(0)), a.text(1)));
         }}},
       "(quote texts with blanks)"},
      {"delete [N]",
       "delete N characters (1 unless told) at the end of the field being edited,\n"
       "as the keyboard's delete key does",
       {{{}, [](Shell& shell, const Arguments&) { return shell.acted(shell.driver_.deleteBackward()); }},
        {{Argument::wholeNumber("N", 1, TextField::maximumTextBytes)},
         [](Shell& shell, const Arguments& a) {
           // The argument's range of 1 to TextField::maximumTextBytes keeps the cast away from
           // negatives and zero.
           return shell.acted(shell.driver_.deleteBackward(static_cast<std::size_t>(a.number(0))));
         }}}},
      {"return", "press the return key", {{{}, [](Shell& shell, const Arguments&) { return shell.acted(shell.driver_.pressReturn()); }}}},
      {"drag DX DY",
       "(or swipe) drag the scroll view in the middle of the screen by DX, DY points and let go",
       {{{coordinate("DX"), coordinate("DY")},
         [](Shell& shell, const Arguments& a) {
           return shell.acted(shell.driver_.drag(Point{static_cast<Float>(a.number(0)), static_cast<Float>(a.number(1))}));
         }}}},
      {"drag WHAT DX DY",
       "drag the scroll view WHAT (or the one it lies in)",
       {{{Argument::text("WHAT"), coordinate("DX"), coordinate("DY")},
         [](Shell& shell, const Arguments& a) {
           const Point by{static_cast<Float>(a.number(1)), static_cast<Float>(a.number(2))};
           return shell.acted(shell.driver_.drag(ViewQuery::parse(a.text(0)), by));
         }}}},
      {"pull [LIST [POINTS]]",
       "pull a list down (70 points unless told) and let go",
       {{{}, [](Shell& shell, const Arguments&) { return shell.acted(shell.driver_.pull()); }},
        {{Argument::text("LIST")},
         [](Shell& shell, const Arguments& a) { return shell.acted(shell.driver_.pull(ViewQuery::parse(a.text(0)))); }},
        {{Argument::text("LIST"), Argument::number("POINTS", 0, longestPull)},
         [](Shell& shell, const Arguments& a) {
           return shell.acted(shell.driver_.pull(ViewQuery::parse(a.text(0)), static_cast<Float>(a.number(1))));
         }}}},
      {"tab N | tab TITLE",
       "select a tab by position (from 0) or by title",
       {{{position("N")},
         [](Shell& shell, const Arguments& a) {
           return shell.acted(shell.driver_.selectTab(static_cast<std::size_t>(a.number(0))));
         }},
        {{Argument::text("TITLE")},
         [](Shell& shell, const Arguments& a) { return shell.acted(shell.driver_.selectTab(a.text(0))); }}}},
      {"alert N",
       "press button N (from 0) of the alert in front",
       {{{position("N")},
         [](Shell& shell, const Arguments& a) {
           return shell.acted(shell.driver_.pressAlertButton(static_cast<int>(a.number(0))));
         }}}},
      {"wait SECONDS",
       "let time pass",
       {{{Argument::number("SECONDS", 0, longestWait)},
         [](Shell& shell, const Arguments& a) {
           // a.text(0) repeats the number exactly as typed, so "wait 1.50" prints "waited 1.50 s".
           shell.out_ << "waited " << a.text(0) << " s\n";
           // On a real clock the seconds go back to the session as waitSeconds, and the session
           // writes the screen once they have passed. On a manual clock the driver advances at
           // once, and the screen is written here.
           if (!RunLoop::main().isManualClock()) return Result{true, false, a.number(0)};
           shell.driver_.advance(a.number(0));
           shell.printScreen();
           return Result{};
         }}}},
      {"wait replies",
       "run until every request out has been answered and its reply handled\n"
       "(a reply that sends the next request waits for that one too; a minute at most);\n"
       "says how many requests ended without an answer (timed out, no connection)",
       {{{Argument::keyword("replies")}, [](Shell& shell, const Arguments&) { return shell.waitForReplies(); }}}},
      {"screen", "show the screen", {{{}, [](Shell& shell, const Arguments&) {
                                        shell.printScreen();
                                        return Result{};
                                      }}}},
      {"help", "show this", {{{}, [](Shell& shell, const Arguments&) {
                                shell.out_ << helpText();
                                return Result{};
                              },
                              true}}},
      {"quit", "end", {{{}, [](Shell&, const Arguments&) { return Result{true, true, 0}; }, true}}},
  };
  return table;
}

// Pads each help line to helpColumn, or to two blanks past the synopsis when that is longer.
// Continuation lines of a help text start as empty lines padded to the same column.
std::string Shell::helpText() {
  std::string text = "commands:\n";
  for (const auto& command : commands()) {
    std::string line = "  ";
    line += command.synopsis;
    std::string_view help = command.help;
    while (true) {
      // For example, "  tap WHAT" is 10 characters and is padded to max(12, 24) = 24. "  pull
      // [LIST [POINTS]]" is 22 characters and also lands on 24. A continuation line starts empty
      // and becomes 24 blanks.
      line.resize(std::max(line.size() + 2, helpColumn), ' ');
      const auto end = help.find('\n');
      line += help.substr(0, end);
      text += line;
      text += '\n';
      // With no newline left, substr(0, npos) has already appended the rest of the help text.
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      line.clear();
    }
  }
  text += "The finger moves by DX, DY: dragging up (DY < 0) scrolls down, dragging left (DX < 0) turns a page on.\n";
  return text;
}

void Shell::printScreen() {
  out_ << driver_.dumpScreen() << '\n';
  // Flushed so the screen is out before the session waits or prompts.
  out_.flush();
}

void Shell::report(const DriverResult& result) {
  if (result.ok) {
    out_ << result.message << '\n';
  } else {
    fail(result.message);
  }
}

// Every failure path passes here: parse errors, refusals, driver failures and a timed-out `wait
// replies`. failures_ therefore counts them all alike.
void Shell::fail(const std::string& message) {
  ++failures_;
  out_ << "! " << message << '\n';
}

Shell::Result Shell::acted(const DriverResult& result) {
  report(result);
  printScreen();
  // The screen is written even after a failed action; an action never quits and never asks for a
  // wait.
  return Result{result.ok, false, 0};
}

Shell::Result Shell::refuse(const std::string& message) {
  fail(message);
  return Result{false, false, 0};
}

Shell::Result Shell::waitForReplies() {
  auto& loop = RunLoop::main();
  // Runs the main loop until no request is out, or until longestReplyWait_ passes; the result is
  // false on timeout.
  const bool answered = HttpClient::runUntilNoRequestIsOut(loop, longestReplyWait_);
  const auto requests = [](std::size_t count) {
    return std::to_string(count) + (count == 1 ? " request" : " requests");
  };
  // A lambda, so the pending count is read at the moment a message is built.
  const auto requestsOut = [&] { return requests(HttpClient::pendingRequestCountOfAllClients()); };
  // Counted from the last wait, not from this one's start, so that a request whose failure
  // came in while another command ran is told too, and once.
  const std::size_t unansweredNow = HttpClient::unansweredRequestCountOfAllClients();
  // For example, if the count was 3 at the last wait and is 5 now, 2 are reported, and the next
  // wait counts from 5. The mark moves before the quit and timeout branches, so their requests are
  // not told again.
  const std::size_t unanswered = unansweredNow - unansweredAtLastWait_;
  unansweredAtLastWait_ = unansweredNow;
  const std::string endedWithoutAnAnswer = requests(unanswered) + " ended without an answer";
  // A stop signal's quit ends the wait at once: the app is going.
  if (loop.isQuitRequested()) {
    out_ << "quitting with " << requestsOut() << " out\n";
    return Result{};
  }
  if (!answered) {
    std::ostringstream bound;
    // A stream writes the bound as "60" rather than std::to_string's "60.000000".
    bound << toSeconds(longestReplyWait_);
    std::string message = requestsOut() + " still out after " + bound.str() + " s";
    if (unanswered > 0) message += "; " + endedWithoutAnAnswer;
    fail(message);
    printScreen();
    return Result{false, false, 0};
  }
  if (unanswered == 0) {
    out_ << "every request out has been answered\n";
  } else {
    out_ << "no request is out; " << endedWithoutAnAnswer << "\n";
  }
  printScreen();
  return Result{};
}

Shell::Result Shell::execute(const std::string& line) {
  const auto parsed = ShellCommand::parse(line);
  // A line that parses to neither a command nor an error passes silently: it is not echoed, not
  // counted and does not flush.
  if (!parsed.command && !parsed.error) return Result{};
  // Echoed before any error, so a script's output shows which line a failure belongs to.
  if (echo_) out_ << "> " << printableText(line) << '\n';
  if (parsed.error) {
    fail(*parsed.error);
    out_.flush();
    return Result{false, false, 0};
  }
  Result result = run(parsed.command->name, parsed.command->arguments);
  out_.flush();
  return result;
}

// Collects the synopses and usage notes of every entry with the name, to tell a line that fits
// none of them. A word that is the right kind but out of range refuses the whole line at once,
// with no later forms tried. For example, "pull list 20000" is past longestPull and gets the range
// message.
Shell::Result Shell::run(const std::string& written, const std::vector<std::string>& words) {
  std::string_view name = written;
  for (const auto& [alias, command] : aliases) {
    if (name == alias) name = command;
  }
  std::string usage;
  std::string notes;
  for (const auto& command : commands()) {
    if (command.name() != name) continue;
    usage += usage.empty() ? "usage: " : " | ";
    usage += command.synopsis;
    if (!command.usageNote.empty()) {
      notes += ' ';
      notes += command.usageNote;
    }
    for (const auto& form : command.forms) {
      // Such a form runs whatever the number of words and gets no numbers, so it must not ask for
      // any.
      if (form.anyArguments) return form.run(*this, Arguments{words, {}});
      if (form.arguments.size() != words.size()) continue;
      // One number slot per word: read fills the slot of a number argument, and a text word leaves
      // its slot at 0.
      Arguments arguments{words, std::vector<double>(words.size(), 0)};
      bool fits = true;
      for (std::size_t i = 0; i < words.size() && fits; ++i) {
        switch (form.arguments[i].read(words[i], arguments.numbers[i])) {
          case ShellArgument::Fit::No: fits = false; break;
          case ShellArgument::Fit::OutOfRange: return refuse(form.arguments[i].rangeMessage());
          case ShellArgument::Fit::Yes: break;
        }
      }
      if (fits) return form.run(*this, arguments);
    }
  }
  // An empty usage means no entry bears the name, even after aliases.
  if (usage.empty()) return refuse("unknown command " + ViewDescription::quoted(written) + "; help lists the commands");
  // For example, "type" with no words gives "usage: type TEXT | type FIELD TEXT (quote texts with
  // blanks)".
  return refuse(usage + notes);
}

namespace {

// Feeds lines to the shell on the main run loop, one at a time: after each one the loop
// takes its turn (replies, timers), and a wait holds the next line back.
class ShellSession : public std::enable_shared_from_this<ShellSession> {
 public:
  ShellSession(std::ostream& output, bool echo, bool prompt) : shell_(output, echo), output_(output), prompt_(prompt) {}

  Shell& shell() { return shell_; }

  void enqueue(std::string line) {
    lines_.push_back(std::move(line));
    schedule();
  }
  void endInput() {
    inputEnded_ = true;
    schedule();
  }
  void showPrompt() {
    // The prompt appears only for a person at a terminal; runShell sets prompt_ from the same test
    // that turns echo off.
    if (prompt_) output_ << "ombrix> " << std::flush;
  }
  bool finished() const { return finished_; }

 private:
  // At most one step is posted at a time. While a command or a wait runs, busy_ blocks posting,
  // and whatever clears busy_ calls schedule again.
  void schedule() {
    if (busy_ || scheduled_ || finished_) return;
    scheduled_ = true;
    auto self = shared_from_this();
    // The shared self keeps the session alive until the posted step runs.
    RunLoop::main().post([self] {
      self->scheduled_ = false;
      self->step();
    });
  }

  void step() {
    if (busy_ || finished_) return;
    // A quit asked for during a command (a stop signal in a `wait replies`) runs no more lines.
    if (RunLoop::main().isQuitRequested()) return;
    if (lines_.empty()) {
      if (inputEnded_) finish();
      return;
    }
    const std::string line = std::move(lines_.front());
    lines_.pop_front();
    // A command may turn the run loop (a tap that sends a request, a drag that settles);
    // lines that arrive meanwhile wait for it to end, so they run in the order typed.
    busy_ = true;
    // execute may turn the run loop. Lines that arrive meanwhile are enqueued, but their schedule
    // calls return early because busy_ is set.
    const auto result = shell_.execute(line);
    busy_ = false;
    if (result.quit) {
      // Lines still queued are dropped once the session finishes.
      finish();
      return;
    }
    // busy_ stays set for the whole wait, so queued lines wait too. The timer clears it, writes
    // the screen, prompts only when nothing is queued, and schedules the next line.
    if (result.waitSeconds > 0) {
      busy_ = true;
      auto self = shared_from_this();
      RunLoop::main().after(seconds(result.waitSeconds), [self] {
        self->busy_ = false;
        self->shell_.printScreen();
        if (self->lines_.empty()) self->showPrompt();
        self->schedule();
      });
      return;
    }
    // Prompting only on an empty queue gives a pasted batch of lines a single prompt.
    if (lines_.empty()) showPrompt();
    schedule();
  }

  void finish() {
    // finished_ stops any later schedule or step; quitting the main loop lets runShell's run()
    // return.
    finished_ = true;
    RunLoop::main().quit();
  }

  Shell shell_;
  std::ostream& output_;
  bool prompt_;
  std::deque<std::string> lines_;
  bool inputEnded_ = false;
  bool busy_ = false;
  bool scheduled_ = false;
  bool finished_ = false;
};

}  // namespace

int runShell(ShellOptions options) {
  std::ostream& out = options.output ? *options.output : std::cout;

  std::vector<std::string> lines;
  bool fromTerminal = true;
  if (options.scriptFile) {
    // Reading stops at largestScript bytes. When the read fails, the code answers 2 before any
    // window or session is made, and uses script.reason in the message.
    const auto script = FileReader::read(*options.scriptFile, Shell::largestScript);
    if (!script) {
      std::cerr << "ombrix: cannot read the script " << options.scriptFile->string() << ": it is " << script.reason
                << "\n";
      return 2;
    }
    std::istringstream file(*script.bytes);
    // Every line is read before the loop starts; a last line without a newline is kept as well.
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    fromTerminal = false;
  } else if (options.input) {
    // A given stream is read to its end before the loop runs, and is used only when there is no
    // script file.
    for (std::string line; std::getline(*options.input, line);) lines.push_back(line);
    fromTerminal = false;
  }

  // Until the app has a screen of its own there is an empty window to look at.
  auto& application = Application::sharedApplication();
  std::shared_ptr<Window> emptyWindow;
  if (application.windows().empty()) {
    emptyWindow = std::make_shared<Window>(Application::mainScreenBounds());
    emptyWindow->makeKeyAndVisible();
  }

  // Input counts as interactive only when it comes from the terminal and standard input is a
  // terminal. Echo defaults to the opposite, so a script gets echo and no prompt.
  const bool interactive = fromTerminal && ::isatty(STDIN_FILENO) == 1;
  auto session = std::make_shared<ShellSession>(out, options.echo.value_or(!interactive), interactive);
  // The launch has posted work (the wall list read from its file, the first screen's
  // reload); the first screen shows what it made, as every command's screen shows what the
  // command set going. Nothing is waited for: replies from the network come in later.
  RunLoop::main().pump();
  session->shell().printScreen();
  session->showPrompt();

  std::unique_ptr<TerminalReader> reader;
  if (fromTerminal) {
    // The reader's callbacks hold the session weakly and post to the main run loop, so enqueue and
    // endInput run in loop tasks, never inside the callback. They do nothing once the session is
    // gone.
    std::weak_ptr<ShellSession> weak = session;
    reader = std::make_unique<TerminalReader>(
        STDIN_FILENO,
        [weak](std::string line) {
          RunLoop::main().post([weak, line = std::move(line)]() mutable {
            if (auto s = weak.lock()) s->enqueue(std::move(line));
          });
        },
        [weak] {
          RunLoop::main().post([weak] {
            if (auto s = weak.lock()) s->endInput();
          });
        });
  } else {
    // All lines are queued before the loop runs; the first one is carried out only on the loop's
    // first turn.
    for (auto& line : lines) session->enqueue(std::move(line));
    session->endInput();
  }

  // Returns when finish, or a quit from elsewhere such as a stop signal, stops the loop.
  RunLoop::main().run();
  if (reader) reader->stop();
  const int failures = session->shell().failureCount();
  // A terminal session always answers 0; a script or stream answers 1 after any failure.
  return (!fromTerminal && failures > 0) ? 1 : 0;
}

}  // namespace platform
