// A process that quits while replies to the shared client are still arriving. It sends
// requests whose replies the server spreads over time, returns from main as soon as the
// first one was delivered, and has a static of its own that takes a while to go, as the
// app's statics may: meanwhile the client's worker goes on taking replies. Under
// AddressSanitizer, a worker that touches a static already destroyed ends the process with
// an error report.
//
// usage: quit_with_replies_in_flight SERVER_URL HOME REQUESTS
#include <chrono>
#include <string>
#include <thread>

#include "core/NQClient.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"

namespace {

// However busy the machine, the first reply comes well within this.
constexpr auto kFirstReplyWait = std::chrono::seconds(60);

struct SlowToGo {
  ~SlowToGo() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  platform::AppFolders::setHome(argv[2]);
  platform::SystemLog::setEchoToStandardError(false);
  platform::Settings settings = platform::Settings::current();
  settings.serverBaseUrl = argv[1];
  platform::Settings::setCurrent(settings);

  auto& client = ombrix::NQClient::shareClient();
  client.SetAcceptJsonDictionary();
  // Made after the shared client and before anything the first reply brings into being,
  // so destroyed after those and before the client.
  static SlowToGo slowToGo;

  int delivered = 0;
  const int requests = std::stoi(argv[3]);
  for (int i = 0; i < requests; ++i) {
    client.post(
        "reply", platform::Json{{"i", i}}, [&delivered](const platform::HttpReply&) { ++delivered; },
        [&delivered](const platform::Error&) { ++delivered; });
  }
  platform::RunLoop::main().runUntil([&delivered] { return delivered > 0; }, kFirstReplyWait);
  return delivered > 0 ? 0 : 3;
}
