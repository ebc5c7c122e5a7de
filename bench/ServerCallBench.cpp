// Server calls as the app makes them (NetAction request -> reply handled on the main run
// loop) against the stand-in app server on loopback: one call at a time, beside bare
// libcurl posting the same form and headers to the same server; and 1,000 calls started
// at once, watched for the longest the main run loop goes without its timers' turn.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GoalReport.h"
#include "core/NetAction.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/net/FormEncoding.h"
#include "tools/AppServer.h"

namespace {

using platform::Json;
using platform::RunLoop;

// The stand-in server on a free port, and the app's settings and home pointing at it;
// made once, before the app's shared client, so that it goes after that client.
struct Stage {
  Stage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ombrix-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) home = pattern;
    platform::AppFolders::setHome(home);
    platform::SystemLog::setEchoToStandardError(false);
    server = std::make_unique<appserver::AppServer>(appserver::AccountBook::Config{}, 0);
    server->setLog(nullptr);
    platform::Settings settings = platform::Settings::current();
    settings.serverBaseUrl = server->baseUrl();
    platform::Settings::setCurrent(settings);
  }
  ~Stage() {
    server.reset();
    std::error_code ignored;
    if (!home.empty()) std::filesystem::remove_all(home, ignored);
  }

  std::filesystem::path home;
  std::unique_ptr<appserver::AppServer> server;
};

Stage& stage() {
  static Stage made;
  return made;
}

// The update check: a request the app sends as it starts, with a small reply.
void startUpdateCheck(int& done, bool& failed) {
  ombrix::NetAction::updateVersion(Json::object(), [&done, &failed](std::optional<Json>, std::optional<platform::Error> error) {
    ++done;
    failed = failed || error.has_value();
  });
}

void appServerCall(benchmark::State& state) {
  stage();
  auto& loop = RunLoop::main();
  bool failed = false;
  for (auto _ : state) {
    int done = 0;
    startUpdateCheck(done, failed);
    loop.runUntil([&done] { return done > 0; }, std::chrono::seconds(30));
  }
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(appServerCall)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

size_t keepBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void bareLibcurlPost(benchmark::State& state) {
  auto& server = *stage().server;
  const auto version = platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion");
  const std::string form = platform::formEncode(Json{{"version", version ? *version : Json("")}, {"type", "ios"}});
  const std::string url = server.baseUrl() + "/isUpdate";
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Accept: application/json");
  headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
  headers = curl_slist_append(headers, "Expect:");
  std::string body;
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keepBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  bool failed = false;
  for (auto _ : state) {
    body.clear();
    failed = failed || curl_easy_perform(easy) != CURLE_OK;
  }
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  if (failed) state.SkipWithError("a post failed");
}
BENCHMARK(bareLibcurlPost)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

[[maybe_unused]] const bool sequentialGoal = ombrix::bench::addGoal({
    "one server call, sequential (vs bare libcurl)",
    "appServerCall/repeats:5/real_time",
    "bareLibcurlPost/repeats:5/real_time",
    1.2,
    ombrix::bench::Measure::realTime,
    "",
    "",
});

// 1,000 calls started by one task of the main run loop, until every reply was handled. A
// timer ticks every millisecond meanwhile: the longest gap between two ticks, less the
// tick, is the longest the loop kept its timers (and so its input) waiting.
void thousandCallsAtOnce(benchmark::State& state) {
  stage();
  constexpr int kCalls = 1000;
  constexpr auto kTick = std::chrono::milliseconds(1);
  auto& loop = RunLoop::main();
  double longestMs = 0;
  bool failed = false;
  for (auto _ : state) {
    int done = 0;
    auto lastTick = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longest{};
    auto ticker = loop.scheduleTimer(kTick, true, [&](platform::Timer&) {
      const auto now = std::chrono::steady_clock::now();
      longest = std::max(longest, now - lastTick);
      lastTick = now;
    });
    loop.post([&] {
      for (int i = 0; i < kCalls; ++i) startUpdateCheck(done, failed);
    });
    loop.runUntil([&done] { return done == kCalls; }, std::chrono::seconds(120));
    ticker->invalidate();
    failed = failed || done != kCalls;
    longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest - kTick).count());
  }
  state.counters["longest_turn_ms"] = longestMs;
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(thousandCallsAtOnce)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

[[maybe_unused]] const bool thousandGoal = ombrix::bench::addGoal({
    "1,000 calls started at once: longest main-loop turn",
    "thousandCallsAtOnce/iterations:5/real_time",
    "",
    16.0,
    ombrix::bench::Measure::counter,
    "longest_turn_ms",
    "ms",
});

}  // namespace
