// ombrix-server: the stand-in app server for the demo and the end-to-end tests. Listens on
// 127.0.0.1 only, on the port of the app's server address unless told another, with the
// digest salt of the same settings (file and environment) the app reads.
#include <signal.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/Settings.h"
#include "tools/AppServer.h"

namespace {

// Printed for --help and again after an unknown argument.
const char* usage =
    "usage: ombrix-server [--config FILE] [--port N] [--update 0|1|2] [--starting-diamonds N]\n"
    "  --config FILE          the app's settings file (digest salt, server address)\n"
    "  --port N               port on 127.0.0.1 (0: any free port); default: the server address's port\n"
    "  --update 0|1|2         the update check's answer: 0 must update, 1 may update, 2 nothing (default)\n"
    "  --starting-diamonds N  diamonds a new account starts with (default 1500)\n";

// Accepts only an entire decimal number in [lowest, highest]. from_chars rejects a leading blank
// or plus sign and the end check rejects trailing text, so "80x", and "-1" with a lowest of 0,
// both give no value.
std::optional<int> wholeNumber(const std::string& text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) return std::nullopt;
  return value;
}

// The port of "http://host:port/…"; 80 when the address names none.
std::optional<int> portOf(const std::string& url) {
  const auto scheme = url.find("://");
  const std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
  const std::string host = rest.substr(0, rest.find('/'));
  const auto colon = host.rfind(':');
  // A ']' after the last colon means that colon sits inside a bracketed IPv6 address with no port,
  // as in "[::1]"; "[::1]:9000" still gives 9000. A written port of 0 gives no value.
  if (colon == std::string::npos || host.find(']', colon) != std::string::npos) return 80;
  return wholeNumber(host.substr(colon + 1), 1, 65535);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> config;
  std::optional<int> port;
  int update = 2;
  int startingDiamonds = 1500;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option given as the last argument has no value and so falls through to the
    // unknown-argument branch.
    const bool hasValue = i + 1 < argc;
    if (argument == "--help" || argument == "-h") {
      std::cout << usage;
      return 0;
    } else if (argument == "--config" && hasValue) {
      config = argv[++i];
    } else if (argument == "--port" && hasValue) {
      port = wholeNumber(argv[++i], 0, 65535);
      if (!port) {
        std::cerr << "ombrix-server: --port takes a number from 0 to 65535\n";
        return 2;
      }
    } else if (argument == "--update" && hasValue) {
      const auto value = wholeNumber(argv[++i], 0, 2);
      if (!value) {
        std::cerr << "ombrix-server: --update takes 0, 1 or 2\n";
        return 2;
      }
      update = *value;
    } else if (argument == "--starting-diamonds" && hasValue) {
      const auto value = wholeNumber(argv[++i], 0, 100000000);
      if (!value) {
        std::cerr << "ombrix-server: --starting-diamonds takes a number from 0 to 100000000\n";
        return 2;
      }
      startingDiamonds = *value;
    } else {
      std::cerr << "ombrix-server: unknown argument " << argument << "\n" << usage;
      return 2;
    }
  }

  platform::Settings settings;
  try {
    // Any settings error ends the run with status 2, the same status as a bad argument.
    settings = platform::Settings::load(config ? std::optional<std::filesystem::path>(*config) : std::nullopt);
  } catch (const platform::SettingsError& error) {
    std::cerr << "ombrix-server: " << error.what() << "\n";
    return 2;
  }
  // An explicit --port, including 0, always wins over the port in the server address.
  if (!port) port = portOf(settings.serverBaseUrl);
  if (!port) {
    std::cerr << "ombrix-server: the server address " << settings.serverBaseUrl << " has no usable port; use --port\n";
    return 2;
  }

  // Stop signals end the server from a thread of their own.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // This comes before the server is made so that threads started afterwards inherit the block; the
  // signals then stay pending until the waiting thread below takes them with sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a socket the peer has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  appserver::AccountBook::Config bookConfig;
  bookConfig.salt = settings.digestSalt;
  bookConfig.update = update;
  bookConfig.startingDiamonds = startingDiamonds;
  // Held in an optional so it can be built inside the try block yet used after it; a failure to
  // build exits with status 1.
  std::optional<appserver::AppServer> server;
  try {
    server.emplace(bookConfig, *port);
  } catch (const std::exception& error) {
    std::cerr << "ombrix-server: " << error.what() << "\n";
    return 1;
  }
  std::cout << "ombrix-server listening on " << server->baseUrl() << std::endl;

  // The thread captures server by reference; server lives in main, which stays in wait() until
  // this thread has called stop().
  std::thread([stopSignals, &server] {
    int received = 0;
    sigwait(&stopSignals, &received);
    server->stop();
  }).detach();
  server->wait();
  std::cerr << "ombrix-server: stopped" << std::endl;
  return 0;
}
