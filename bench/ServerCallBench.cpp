// Server calls as the app makes them (NetAction request -> reply handled on the main run
// loop) against the stand-in app server on loopback: one call at a time, beside bare
// libcurl posting the same form and headers to the same server; and 1,000 calls started
// at once, watched for the longest the main run loop goes without its timers' turn.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GoalReport.h"
#include "TemporaryHome.h"
#include "core/NetAction.h"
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
    platform::SystemLog::setEchoToStandardError(false);
    server = std::make_unique<appserver::AppServer>(appserver::AccountBook::Config{}, 0);
    server->setLog(nullptr);
    platform::Settings settings = platform::Settings::current();
    settings.serverBaseUrl = server->baseUrl();
    platform::Settings::setCurrent(settings);
  }
  ~Stage() { server.reset(); }

  ombrix::bench::TemporaryHome home;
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

// Bare libcurl: one easy handle posting the update check's form with the app's headers.
class BarePost {
 public:
  BarePost() {
    const auto version = platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion");
    form_ = platform::formEncode(Json{{"version", version ? *version : Json("")}, {"type", "ios"}});
    url_ = stage().server->baseUrl() + "/isUpdate";
    headers_ = curl_slist_append(headers_, "Accept: application/json");
    headers_ = curl_slist_append(headers_, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    headers_ = curl_slist_append(headers_, "Expect:");
    easy_ = curl_easy_init();
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, form_.c_str());
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(form_.size()));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &BarePost::keep);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
  }
  ~BarePost() {
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
  }
  BarePost(const BarePost&) = delete;
  BarePost& operator=(const BarePost&) = delete;

  bool post() {
    body_.clear();
    return curl_easy_perform(easy_) == CURLE_OK;
  }

 private:
  static size_t keep(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
  }

  std::string form_;
  std::string url_;
  std::string body_;
  curl_slist* headers_ = nullptr;
  CURL* easy_ = nullptr;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// One call through the app's request path and one bare libcurl post, in turn (each going
// first every other time), so that both meet the same load of the machine; the figure is
// the ratio of their median times.
void oneCallBesideBareLibcurl(benchmark::State& state) {
  stage();
  auto& loop = RunLoop::main();
  BarePost bare;
  std::vector<double> appTimes;
  std::vector<double> bareTimes;
  bool failed = false;
  const auto timed = [](auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const auto appCall = [&] {
    int done = 0;
    startUpdateCheck(done, failed);
    loop.runUntil([&done] { return done > 0; }, std::chrono::seconds(30));
  };
  const auto barePost = [&] { failed = !bare.post() || failed; };
  for (auto _ : state) {
    if (appTimes.size() % 2 == 0) {
      appTimes.push_back(timed(appCall));
      bareTimes.push_back(timed(barePost));
    } else {
      bareTimes.push_back(timed(barePost));
      appTimes.push_back(timed(appCall));
    }
  }
  const double app = median(appTimes);
  const double base = median(bareTimes);
  state.counters["app_call_us"] = app * 1e6;
  state.counters["bare_libcurl_us"] = base * 1e6;
  state.counters["ratio"] = base > 0 ? app / base : 0;
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(oneCallBesideBareLibcurl)->UseRealTime()->Iterations(2000);

[[maybe_unused]] const bool sequentialGoal = ombrix::bench::addGoal({
    "one server call, sequential (median, vs bare libcurl)",
    "oneCallBesideBareLibcurl/iterations:2000/real_time",
    "",
    1.2,
    ombrix::bench::Measure::counter,
    "ratio",
    "x",
});

// The CPU time of the calling thread.
std::chrono::duration<double, std::milli> threadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// 1,000 calls started by one task of the main run loop, until every reply was handled. A
// timer ticks every millisecond meanwhile: the longest the loop kept it waiting is the
// longest turn. The goal reads the loop thread's CPU time between two ticks, the work of the
// turns in between; the wall time between them is shown too, which on a busy machine also
// holds the time the thread waited for a processor.
void thousandCallsAtOnce(benchmark::State& state) {
  stage();
  constexpr int kCalls = 1000;
  constexpr auto kTick = std::chrono::milliseconds(1);
  auto& loop = RunLoop::main();
  double longestMs = 0;
  double longestCpuMs = 0;
  double startingMs = 0;
  bool failed = false;
  for (auto _ : state) {
    int done = 0;
    auto lastTick = std::chrono::steady_clock::now();
    auto lastTickCpu = threadCpuTime();
    std::chrono::duration<double, std::milli> longest{};
    std::chrono::duration<double, std::milli> longestCpu{};
    auto ticker = loop.scheduleTimer(kTick, true, [&](platform::Timer&) {
      const auto now = std::chrono::steady_clock::now();
      const auto nowCpu = threadCpuTime();
      longest = std::max<std::chrono::duration<double, std::milli>>(longest, now - lastTick - kTick);
      longestCpu = std::max(longestCpu, nowCpu - lastTickCpu);
      lastTick = now;
      lastTickCpu = nowCpu;
    });
    loop.post([&] {
      const auto start = threadCpuTime();
      for (int i = 0; i < kCalls; ++i) startUpdateCheck(done, failed);
      startingMs = std::max(startingMs, (threadCpuTime() - start).count());
    });
    loop.runUntil([&done] { return done == kCalls; }, std::chrono::seconds(120));
    ticker->invalidate();
    failed = failed || done != kCalls;
    longestMs = std::max(longestMs, longest.count());
    longestCpuMs = std::max(longestCpuMs, longestCpu.count());
  }
  state.counters["longest_turn_ms"] = longestMs;
  state.counters["longest_turn_cpu_ms"] = longestCpuMs;
  state.counters["starting_cpu_ms"] = startingMs;
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(thousandCallsAtOnce)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

[[maybe_unused]] const bool thousandGoal = ombrix::bench::addGoal({
    "1,000 calls started at once: longest main-loop turn (CPU)",
    "thousandCallsAtOnce/iterations:5/real_time",
    "",
    16.0,
    ombrix::bench::Measure::counter,
    "longest_turn_cpu_ms",
    "ms",
});

}  // namespace
