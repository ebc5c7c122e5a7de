// The app's entry: reads the command line and the settings, chooses the app home, then
// runs the main run loop until the user or the system ends the process.
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"

namespace {

struct CommandLine {
  std::optional<std::string> config;
  std::optional<std::string> home;
};

const char* usage = "usage: ombrix [--config FILE] [--home DIR]\n";

std::optional<CommandLine> parse(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--config" || argument == "--home") && i + 1 < argc) {
      (argument == "--config" ? line.config : line.home) = argv[++i];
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
  signal(SIGPIPE, SIG_IGN);

  auto stopWatcher = watchForStopSignals();
  stopWatcher.detach();

  auto& loop = platform::RunLoop::main();
  platform::NSLog("Ombrix starting: " + platform::Settings::current().describeForLog() + ", home " +
                  platform::AppFolders::home().string());
  loop.run();
  platform::NSLog("Ombrix stopped");
  return 0;
}
