#include "platform/shell/Shell.h"

#include <unistd.h>

#include <deque>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/foundation/FileReader.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/ShellCommand.h"
#include "platform/shell/TerminalReader.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

std::optional<int> wholeNumber(const std::string& text) {
  const auto value = parseShellNumber(text);
  if (!value || *value != static_cast<double>(static_cast<long long>(*value)) || *value < -1e9 || *value > 1e9) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

}  // namespace

Shell::Shell(std::ostream& output, bool echo) : out_(output), echo_(echo) {}

std::string Shell::helpText() {
  return "commands:\n"
         "  tap WHAT              tap the view WHAT: a text, name=…, class=…, outlet=… (quote texts with blanks);\n"
         "                        the text of a web page's link follows the link\n"
         "  tap X Y               tap the point X, Y of the screen\n"
         "  type TEXT             type into the field being edited\n"
         "  type FIELD TEXT       tap the field FIELD, then type into it\n"
         "  return                press the return key\n"
         "  drag DX DY            (or swipe) drag the scroll view in the middle of the screen by DX, DY points and let go\n"
         "  drag WHAT DX DY       drag the scroll view WHAT (or the one it lies in)\n"
         "  pull [LIST [POINTS]]  pull a list down (70 points unless told) and let go\n"
         "  tab N | tab TITLE     select a tab by position (from 0) or by title\n"
         "  alert N               press button N (from 0) of the alert in front\n"
         "  wait SECONDS          let time pass\n"
         "  screen                show the screen\n"
         "  help                  show this\n"
         "  quit                  end\n"
         "The finger moves by DX, DY: dragging up (DY < 0) scrolls down, dragging left (DX < 0) turns a page on.\n";
}

void Shell::printScreen() {
  out_ << driver_.dumpScreen() << '\n';
  out_.flush();
}

void Shell::report(const DriverResult& result) {
  if (result.ok) {
    out_ << result.message << '\n';
  } else {
    fail(result.message);
  }
}

void Shell::fail(const std::string& message) {
  ++failures_;
  out_ << "! " << message << '\n';
}

Shell::Result Shell::execute(const std::string& line) {
  const auto parsed = ShellCommand::parse(line);
  if (!parsed.command && !parsed.error) return Result{};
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

Shell::Result Shell::run(const std::string& name, const std::vector<std::string>& args) {
  const auto usage = [this](const std::string& text) {
    fail("usage: " + text);
    return Result{false, false, 0};
  };
  const auto acted = [this](const DriverResult& result) {
    report(result);
    printScreen();
    return Result{result.ok, false, 0};
  };

  if (name == "quit" || name == "exit") return Result{true, true, 0};
  if (name == "help") {
    out_ << helpText();
    return Result{};
  }
  if (name == "screen") {
    if (!args.empty()) return usage("screen");
    printScreen();
    return Result{};
  }
  if (name == "tap") {
    if (args.size() == 1) return acted(driver_.tap(ViewQuery::parse(args[0])));
    if (args.size() == 2) {
      const auto x = parseShellNumber(args[0]);
      const auto y = parseShellNumber(args[1]);
      if (x && y) return acted(driver_.tapAt(Point{static_cast<Float>(*x), static_cast<Float>(*y)}));
    }
    return usage("tap WHAT | tap X Y");
  }
  if (name == "type") {
    if (args.size() == 1) return acted(driver_.type(args[0]));
    if (args.size() == 2) return acted(driver_.type(ViewQuery::parse(args[0]), args[1]));
    return usage("type TEXT | type FIELD TEXT (quote texts with blanks)");
  }
  if (name == "return") {
    if (!args.empty()) return usage("return");
    return acted(driver_.pressReturn());
  }
  if (name == "drag" || name == "swipe") {
    if (args.size() == 2 || args.size() == 3) {
      const std::size_t first = args.size() - 2;
      const auto dx = parseShellNumber(args[first]);
      const auto dy = parseShellNumber(args[first + 1]);
      if (dx && dy) {
        const Point by{static_cast<Float>(*dx), static_cast<Float>(*dy)};
        return acted(args.size() == 2 ? driver_.drag(by) : driver_.drag(ViewQuery::parse(args[0]), by));
      }
    }
    return usage("drag DX DY | drag WHAT DX DY");
  }
  if (name == "pull") {
    if (args.empty()) return acted(driver_.pull());
    if (args.size() == 1) return acted(driver_.pull(ViewQuery::parse(args[0])));
    if (args.size() == 2) {
      const auto distance = parseShellNumber(args[1]);
      if (distance && *distance >= 0 && *distance <= 10000) {
        return acted(driver_.pull(ViewQuery::parse(args[0]), static_cast<Float>(*distance)));
      }
    }
    return usage("pull [LIST [POINTS]]");
  }
  if (name == "tab") {
    if (args.size() != 1) return usage("tab N | tab TITLE");
    const auto index = wholeNumber(args[0]);
    if (index && *index >= 0) return acted(driver_.selectTab(static_cast<std::size_t>(*index)));
    return acted(driver_.selectTab(args[0]));
  }
  if (name == "alert") {
    const auto index = args.size() == 1 ? wholeNumber(args[0]) : std::nullopt;
    if (!index) return usage("alert N");
    return acted(driver_.pressAlertButton(*index));
  }
  if (name == "wait") {
    const auto value = args.size() == 1 ? parseShellNumber(args[0]) : std::nullopt;
    if (!value || *value < 0) return usage("wait SECONDS");
    if (*value > longestWait) {
      fail("wait at most " + std::to_string(static_cast<int>(longestWait)) + " seconds");
      return Result{false, false, 0};
    }
    out_ << "waited " << args[0] << " s\n";
    if (RunLoop::main().isManualClock()) {
      driver_.advance(*value);
      printScreen();
      return Result{};
    }
    return Result{true, false, *value};
  }
  fail("unknown command " + ViewDescription::quoted(name) + "; help lists the commands");
  return Result{false, false, 0};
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
    if (prompt_) output_ << "ombrix> " << std::flush;
  }
  bool finished() const { return finished_; }

 private:
  void schedule() {
    if (busy_ || scheduled_ || finished_) return;
    scheduled_ = true;
    auto self = shared_from_this();
    RunLoop::main().post([self] {
      self->scheduled_ = false;
      self->step();
    });
  }

  void step() {
    if (busy_ || finished_) return;
    if (lines_.empty()) {
      if (inputEnded_) finish();
      return;
    }
    const std::string line = std::move(lines_.front());
    lines_.pop_front();
    // A command may turn the run loop (a tap that sends a request, a drag that settles);
    // lines that arrive meanwhile wait for it to end, so they run in the order typed.
    busy_ = true;
    const auto result = shell_.execute(line);
    busy_ = false;
    if (result.quit) {
      finish();
      return;
    }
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
    if (lines_.empty()) showPrompt();
    schedule();
  }

  void finish() {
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
    const auto script = FileReader::read(*options.scriptFile, Shell::largestScript);
    if (!script) {
      std::cerr << "ombrix: cannot read the script " << options.scriptFile->string() << ": it is " << script.reason
                << "\n";
      return 2;
    }
    std::istringstream file(*script.bytes);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    fromTerminal = false;
  } else if (options.input) {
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

  const bool interactive = fromTerminal && ::isatty(STDIN_FILENO) == 1;
  auto session = std::make_shared<ShellSession>(out, options.echo.value_or(!interactive), interactive);
  session->shell().printScreen();
  session->showPrompt();

  std::unique_ptr<TerminalReader> reader;
  if (fromTerminal) {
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
    for (auto& line : lines) session->enqueue(std::move(line));
    session->endInput();
  }

  RunLoop::main().run();
  if (reader) reader->stop();
  const int failures = session->shell().failureCount();
  return (!fromTerminal && failures > 0) ? 1 : 0;
}

}  // namespace platform
