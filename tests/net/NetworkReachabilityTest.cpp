/*
 * Exercises NetworkReachability with a scripted probe instead of a real network check, so each
 * test picks the probe's answer and counts its calls. Monitoring runs the probe on the monitor's
 * own thread and hands status changes to the listener through RunLoop::main(), so every test
 * drives that loop with runUntil or pump before it checks. The tests cover the unknown starting
 * state, reporting only changes, an immediate recheck, a forced status laid over probing, silence
 * after destruction, the static probeHost and hostOfUrl helpers, and the monitor an HttpClient
 * keeps on its base host.
 */
#include "platform/net/NetworkReachability.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"

namespace platform {
namespace {

using Status = NetworkReachabilityStatus;
// The bound of a wait that ends once its condition holds: generous, as it costs nothing when
// the test passes and a busy machine is slow.
constexpr auto kStatusWait = std::chrono::seconds(60);

// A probe whose answer the test sets, counting its calls.
struct ScriptedProbe {
  // Guards answer and lastHost, because the monitor's thread calls the probe while the test thread
  // changes the answer with set().
  std::mutex mutex;
  Status answer = Status::reachableViaWiFi;
  // Atomic so runUntil conditions on the test thread can poll the count without taking the mutex.
  std::atomic<int> calls{0};
  std::string lastHost;

  NetworkReachability::Probe probe() {
    // Captures this, so the ScriptedProbe must outlive the NetworkReachability holding this
    // function; each test declares the probe first so that it is destroyed last.
    return [this](const std::string& host, std::stop_token) {
      std::lock_guard lock(mutex);
      lastHost = host;
      ++calls;
      return answer;
    };
  }
  void set(Status status) {
    std::lock_guard lock(mutex);
    answer = status;
  }
};

TEST(NetworkReachabilityTest, UnknownUntilTheFirstReport) {
  ScriptedProbe probe;
  NetworkReachability reachability("api.example.com", probe.probe());
  EXPECT_EQ(reachability.status(), Status::unknown);
  EXPECT_FALSE(reachability.isReachable());
  std::vector<Status> reports;
  reachability.setStatusChangeListener([&](Status s) { reports.push_back(s); });
  reachability.startMonitoring();
  EXPECT_EQ(reachability.status(), Status::unknown);  // reports arrive through the run loop
  // The listener was set before startMonitoring, so this first report, turning unknown into the
  // scripted reachableViaWiFi, is recorded.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !reports.empty(); }, kStatusWait));
  EXPECT_EQ(reachability.status(), Status::reachableViaWiFi);
  EXPECT_TRUE(reachability.isReachable());
  EXPECT_EQ(reports, std::vector<Status>{Status::reachableViaWiFi});
  EXPECT_EQ(probe.lastHost, "api.example.com");
}

TEST(NetworkReachabilityTest, ChangesAreReportedOnce) {
  ScriptedProbe probe;
  // A 5 ms period lets the probe run many times within a single wait.
  NetworkReachability reachability("h", probe.probe(), std::chrono::milliseconds(5));
  std::vector<Status> reports;
  reachability.setStatusChangeListener([&](Status s) { reports.push_back(s); });
  reachability.startMonitoring();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return probe.calls > 5; }, kStatusWait));
  // Drains reports that were queued after the condition became true, so an extra report of the
  // unchanged status would show up in the check below: more than five identical answers must still
  // give exactly one report.
  RunLoop::main().pump();
  EXPECT_EQ(reports, std::vector<Status>{Status::reachableViaWiFi});

  probe.set(Status::notReachable);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return reports.size() == 2; }, kStatusWait));
  EXPECT_EQ(reachability.status(), Status::notReachable);
  probe.set(Status::reachableViaWWAN);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return reports.size() == 3; }, kStatusWait));
  EXPECT_EQ(reports.back(), Status::reachableViaWWAN);
  EXPECT_TRUE(reachability.isReachable());
}

TEST(NetworkReachabilityTest, RecheckDoesNotWaitForThePeriod) {
  ScriptedProbe probe;
  // With a one-hour period the periodic probe cannot run again during the test, so the switch to
  // notReachable can only come from recheck().
  NetworkReachability reachability("h", probe.probe(), std::chrono::hours(1));
  reachability.startMonitoring();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return reachability.status() == Status::reachableViaWiFi; }, kStatusWait));
  probe.set(Status::notReachable);
  reachability.recheck();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return reachability.status() == Status::notReachable; }, kStatusWait));
  reachability.stopMonitoring();
  EXPECT_FALSE(reachability.isMonitoring());
  // Stopping keeps the last known status rather than returning to unknown.
  EXPECT_EQ(reachability.status(), Status::notReachable);
}

TEST(NetworkReachabilityTest, AForcedStateHoldsUntilCleared) {
  ScriptedProbe probe;
  NetworkReachability reachability("h", probe.probe(), std::chrono::milliseconds(5));
  std::vector<Status> reports;
  reachability.setStatusChangeListener([&](Status s) { reports.push_back(s); });
  // Forcing before monitoring starts reports the forced status at once, and status() keeps
  // answering it while the probes go on underneath.
  reachability.forceStatus(Status::notReachable);
  EXPECT_TRUE(reachability.isForced());
  EXPECT_EQ(reachability.status(), Status::notReachable);
  reachability.startMonitoring();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return probe.calls > 3; }, kStatusWait));
  RunLoop::main().pump();
  EXPECT_EQ(reachability.status(), Status::notReachable);
  reachability.clearForcedStatus();
  EXPECT_FALSE(reachability.isForced());
  // Clearing falls back to the last probed answer, reachableViaWiFi here, and reports that change;
  // the probes' own answers during the forced period were never reported, so exactly two reports
  // exist.
  EXPECT_EQ(reachability.status(), Status::reachableViaWiFi);
  EXPECT_EQ(reports, (std::vector<Status>{Status::notReachable, Status::reachableViaWiFi}));
  // Forcing the unknown state models the moment before the first report.
  reachability.forceStatus(Status::unknown);
  EXPECT_EQ(reachability.status(), Status::unknown);
}

TEST(NetworkReachabilityTest, NoReportAfterDestruction) {
  ScriptedProbe probe;
  int reports = 0;
  {
    // A 1 ms period keeps probes and posted reports in flight at the moment the object is
    // destroyed.
    NetworkReachability reachability("h", probe.probe(), std::chrono::milliseconds(1));
    reachability.setStatusChangeListener([&](Status) { ++reports; });
    reachability.startMonitoring();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return probe.calls > 2; }, kStatusWait));
    RunLoop::main().pump();
  }
  // Counts only reports delivered while the object lived; whatever it posted but had not run yet
  // must be dropped.
  const int before = reports;
  // The monitor's thread has ended with it: everything it posted runs now.
  RunLoop::main().pump();
  EXPECT_EQ(reports, before);
}

TEST(NetworkReachabilityTest, TheLoopbackHostIsReachable) {
  EXPECT_EQ(NetworkReachability::probeHost("127.0.0.1", {}), Status::reachableViaWiFi);
  EXPECT_EQ(NetworkReachability::probeHost("::1", {}), Status::reachableViaWiFi);
  EXPECT_EQ(NetworkReachability::probeHost("localhost", {}), Status::reachableViaWiFi);
  // An empty host is not treated as local and answers notReachable.
  EXPECT_EQ(NetworkReachability::probeHost("", {}), Status::notReachable);
}

TEST(NetworkReachabilityTest, AnHttpClientWatchesItsBaseHost) {
  HttpClient client("http://127.0.0.1:9");
  // The client begins monitoring from its constructor, using the host taken from its base URL, and
  // the status stays unknown until the run loop delivers the first report.
  EXPECT_EQ(client.networkReachabilityStatus(), Status::unknown);
  EXPECT_TRUE(client.reachability().isMonitoring());
  EXPECT_EQ(client.reachability().host(), "127.0.0.1");
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return client.networkReachabilityStatus() == Status::reachableViaWiFi; }, kStatusWait));
}

// Ports, paths, queries and user info are stripped and IPv6 brackets removed; text that is not a
// URL, and empty text, give an empty host.
TEST(NetworkReachabilityTest, HostOfUrl) {
  const struct {
    std::string url;
    std::string host;
  } cases[] = {
      {"http://api.example.com", "api.example.com"},
      {"http://api.example.com:8080/x?y=1", "api.example.com"},
      {"https://user@h.example/", "h.example"},
      {"http://127.0.0.1:18080", "127.0.0.1"},
      {"http://[::1]:80/", "::1"},
      {"not a url", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NetworkReachability::hostOfUrl(c.url), c.host) << c.url;
}

}  // namespace
}  // namespace platform
