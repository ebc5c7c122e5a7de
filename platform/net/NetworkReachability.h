#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

enum class NetworkReachabilityStatus {
  unknown = -1,  // no report yet
  notReachable = 0,
  reachableViaWWAN = 1,
  reachableViaWiFi = 2,
};

const char* toString(NetworkReachabilityStatus status);

// Watches whether one host can be reached. A background thread checks at once when
// monitoring starts and again every `period` (network changes are seen at the next check);
// each changed result is reported on the run loop, where `status` and the listener live.
// Tests force a state with `forceStatus`, which holds until `clearForcedStatus`.
class NetworkReachability {
 public:
  // Decides the state for a host; runs on the monitor's thread and should return soon once
  // `stop` is requested.
  using Probe = std::function<NetworkReachabilityStatus(const std::string& host, std::stop_token stop)>;
  using Listener = std::function<void(NetworkReachabilityStatus)>;

  static Duration defaultPeriod() { return seconds(10.0); }

  // An empty probe means `probeHost`.
  explicit NetworkReachability(std::string host, Probe probe = {}, Duration period = defaultPeriod(),
                               RunLoop& loop = RunLoop::main());
  ~NetworkReachability();
  NetworkReachability(const NetworkReachability&) = delete;
  NetworkReachability& operator=(const NetworkReachability&) = delete;

  const std::string& host() const { return host_; }

  void startMonitoring();
  // Stops the checks; the last known state stays.
  void stopMonitoring();
  bool isMonitoring() const { return monitor_.joinable(); }
  // Asks the monitor for a check now instead of at the end of the period.
  void recheck();

  // Main thread.
  NetworkReachabilityStatus status() const;
  bool isReachable() const;
  void setStatusChangeListener(Listener listener);
  void forceStatus(NetworkReachabilityStatus status);
  void clearForcedStatus();
  bool isForced() const;

  // The default probe: resolves the host (at most 5 seconds), then asks the kernel for a
  // route to one of its addresses (a UDP socket's connect sends nothing). A route through a
  // cellular interface ("wwan", "rmnet", "ppp", "ccmni") is WWAN; any other, loopback
  // included, counts as Wi-Fi.
  static NetworkReachabilityStatus probeHost(const std::string& host, std::stop_token stop);
  // The host part of an address ("http://a.example:8080/x" -> "a.example"); empty when the
  // address has none.
  static std::string hostOfUrl(const std::string& url);

 private:
  struct State;
  void monitor(std::stop_token stop);

  std::string host_;
  Probe probe_;
  Duration period_;
  RunLoop& loop_;
  std::shared_ptr<State> state_;

  std::mutex wakeMutex_;
  std::condition_variable_any wake_;
  bool recheckRequested_ = false;
  std::jthread monitor_;
};

}  // namespace platform
