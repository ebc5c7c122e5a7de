// The app's entry: reads the command line and the settings, chooses and holds the app home,
// launches the application with its delegate, then hands the terminal (or a script) to the
// shell until the user quits or the system ends the process.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/HomeLock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Application.h"
#include "screens/AppDelegate.h"

namespace {

struct CommandLine {
  std::optional<std::string> config;
  std::optional<std::string> home;
  std::optional<std::string> script;
};

const char* usage =
    "usage: ombrix [--config FILE] [--home DIR] [--script FILE]\n"
    "  --config FILE   settings file (see README)\n"
    "  --home DIR      the app's home folder\n"
    "  --script FILE   run the shell commands of FILE instead of reading the terminal\n";

std::optional<CommandLine> parse(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--config" || argument == "--home" || argument == "--script") && i + 1 < argc) {
      (argument == "--config" ? line.config : argument == "--home" ? line.home : line.script) = argv[++i];
    } else if (argument == "--help" || argument == "-h") {
      std::cout << usage;
      std::exit(0);
    } else {
      std::cerr << "ombrix: unknown argument " << argument << "\n" << usage;
      return std::nullopt;
    }
  }
  return line;
}

// SIGINT and SIGTERM end the run loop from a thread of their own, so no app code runs in
// a signal handler.
std::thread watchForStopSignals() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  return std::thread([stopSignals] {
    int received = 0;
    sigwait(&stopSignals, &received);
    platform::RunLoop::main().post([] { platform::RunLoop::main().quit(); });
  });
}

}  // namespace

int main(int argc, char** argv) {
  const auto line = parse(argc, argv);
  if (!line) return 2;

  try {
    platform::Settings::setCurrent(
        platform::Settings::load(line->config ? std::optional<std::filesystem::path>(*line->config) : std::nullopt));
  } catch (const platform::SettingsError& error) {
    std::cerr << "ombrix: " << error.what() << "\n";
    return 2;
  }
  if (line->home) platform::AppFolders::setHome(*line->home);
  // Before anything is read or written there: a second app on a home in use goes at once and
  // leaves the first one's store, log and caches as they are.
  const auto home = platform::AppFolders::chosenHome();
  const auto held = platform::HomeLock::hold(home);
  if (held.outcome == platform::HomeLock::Outcome::inUse) {
    std::cerr << "ombrix: the home " << home.string()
              << " is in use by another Ombrix app; end that one, or give this one another home with --home DIR\n";
    return 2;
  }
  if (held.outcome == platform::HomeLock::Outcome::failed) {
    std::cerr << "ombrix: cannot use the home " << home.string() << ": " << held.reason << "\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);

  auto stopWatcher = watchForStopSignals();
  stopWatcher.detach();

  // The screen goes to the terminal; log lines there would tear it. They stay in the log
  // file, and on standard error when that is not the screen's terminal.
  if (::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1) platform::SystemLog::setEchoToStandardError(false);

  platform::RunLoop::main();  // bound to this thread from here on
  platform::NSLog("Ombrix starting: " + platform::Settings::current().describeForLog() + ", home " +
                  platform::AppFolders::home().string());
  platform::Application::sharedApplication().launch(std::make_shared<ombrix::AppDelegate>());

  platform::ShellOptions options;
  if (line->script) options.scriptFile = std::filesystem::path(*line->script);
  const int status = platform::runShell(options);
  platform::NSLog("Ombrix stopped");
  // The screens go while the platform's shared services they leave (notification centre,
  // observation) still exist: the application, then the timers and tasks that hold screens.
  platform::Application::sharedApplication().reset();
  platform::RunLoop::main().reset();
  return status;
}
