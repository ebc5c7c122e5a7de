/*
 * Tracks whether one host can be reached. A monitor thread runs the probe when monitoring starts,
 * then again after each period or recheck, and posts every result to the run loop. The posted task
 * writes into a shared State held only weakly, so a result that arrives after the watcher is gone
 * is dropped. State keeps the last probed result apart from the current one, so a forced status
 * hides probe results until it is cleared and then falls back to what was last probed. The default
 * probe resolves the host, lets the kernel pick a route with a UDP connect, and classifies the
 * local address by its interface's name.
 */
#include "platform/net/NetworkReachability.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>

#include "platform/net/HostResolver.h"

namespace platform {

const char* toString(NetworkReachabilityStatus status) {
  switch (status) {
    case NetworkReachabilityStatus::unknown:
      return "unknown";
    case NetworkReachabilityStatus::notReachable:
      return "not reachable";
    case NetworkReachabilityStatus::reachableViaWWAN:
      return "reachable via WWAN";
    case NetworkReachabilityStatus::reachableViaWiFi:
      return "reachable via Wi-Fi";
  }
  // Any value outside the four enumerators falls through the switch to "unknown".
  return "unknown";
}

struct NetworkReachability::State {
  NetworkReachabilityStatus current = NetworkReachabilityStatus::unknown;
  NetworkReachabilityStatus lastProbed = NetworkReachabilityStatus::unknown;
  bool forced = false;
  Listener listener;

  // Calls the listener only when the status differs from the current one, so repeated equal probes
  // stay silent.
  void set(NetworkReachabilityStatus status) {
    if (status == current) return;
    current = status;
    if (listener) {
      auto copy = listener;  // the listener may replace itself
      copy(status);
    }
  }
};

namespace {

// Compares only the IP address bytes of two IPv4 or IPv6 addresses and ignores ports; a null
// pointer, differing families or any other family never matches.
bool sameAddress(const sockaddr* a, const sockaddr* b) {
  if (a == nullptr || b == nullptr || a->sa_family != b->sa_family) return false;
  if (a->sa_family == AF_INET) {
    return std::memcmp(&reinterpret_cast<const sockaddr_in*>(a)->sin_addr,
                       &reinterpret_cast<const sockaddr_in*>(b)->sin_addr, sizeof(in_addr)) == 0;
  }
  if (a->sa_family == AF_INET6) {
    return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                       &reinterpret_cast<const sockaddr_in6*>(b)->sin6_addr, sizeof(in6_addr)) == 0;
  }
  return false;
}

// Finds the interface that owns the route's local address; a failed interface listing and an
// address found on no interface both give Wi-Fi.
NetworkReachabilityStatus classifyLocalAddress(const sockaddr* local) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachabilityStatus::reachableViaWiFi;
  auto status = NetworkReachabilityStatus::reachableViaWiFi;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (!sameAddress(entry->ifa_addr, local)) continue;
    const std::string_view name = entry->ifa_name != nullptr ? entry->ifa_name : "";
    // Loopback interfaces stay Wi-Fi whatever their name; any other whose name begins with a
    // cellular prefix, e.g. "rmnet0", becomes WWAN.
    if ((entry->ifa_flags & IFF_LOOPBACK) == 0) {
      for (std::string_view cellular : {"wwan", "rmnet", "ppp", "ccmni"}) {
        if (name.substr(0, cellular.size()) == cellular) status = NetworkReachabilityStatus::reachableViaWWAN;
      }
    }
    // Only the first interface with a matching address is looked at.
    break;
  }
  freeifaddrs(list);
  return status;
}

}  // namespace

NetworkReachabilityStatus NetworkReachability::probeHost(const std::string& host, std::stop_token stop) {
  // Each resolved address is tried in turn; when the resolver gives none, the loop is skipped and
  // the result is notReachable.
  const auto addresses = HostResolver::resolve(host, seconds(5.0), stop);
  for (const auto& address : addresses) {
    sockaddr_storage target = address.storage;
    // Any port will do for a route lookup; 0 is refused by connect on some kernels.
    if (target.ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(&target)->sin_port = htons(9);
    if (target.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&target)->sin6_port = htons(9);
    const int fd = ::socket(target.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    // A failed connect means the kernel has no route to this address, so the next one is tried.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), address.length) != 0) {
      ::close(fd);
      continue;
    }
    sockaddr_storage local{};
    socklen_t localLength = sizeof(local);
    const bool named = ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) == 0;
    ::close(fd);
    // A route exists but its local end could not be read, so the host counts as reachable via
    // Wi-Fi.
    if (!named) return NetworkReachabilityStatus::reachableViaWiFi;
    return classifyLocalAddress(reinterpret_cast<const sockaddr*>(&local));
  }
  // Reached when no address gave a socket with a route, including when resolution gave no address
  // at all.
  return NetworkReachabilityStatus::notReachable;
}

std::string NetworkReachability::hostOfUrl(const std::string& url) {
  CURLU* handle = curl_url();
  if (handle == nullptr) return {};
  std::string host;
  // CURLU_NON_SUPPORT_SCHEME lets addresses with a scheme libcurl does not handle still be parsed;
  // a parse failure leaves the host empty.
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* part = nullptr;
    if (curl_url_get(handle, CURLUPART_HOST, &part, 0) == CURLUE_OK && part != nullptr) {
      host = part;
      curl_free(part);
    }
  }
  curl_url_cleanup(handle);
  // IPv6 literals come bracketed.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

NetworkReachability::NetworkReachability(std::string host, Probe probe, Duration period, RunLoop& loop)
    : host_(std::move(host)),
      probe_(probe ? std::move(probe) : Probe(&NetworkReachability::probeHost)),
      period_(period),
      loop_(loop),
      state_(std::make_shared<State>()) {}

// Joins the monitor thread so it never runs on after the object is gone.
NetworkReachability::~NetworkReachability() { stopMonitoring(); }

void NetworkReachability::startMonitoring() {
  // Calling it while monitoring does nothing; a second thread is never started.
  if (monitor_.joinable()) return;
  monitor_ = std::jthread([this](std::stop_token stop) { monitor(stop); });
}

void NetworkReachability::stopMonitoring() {
  if (!monitor_.joinable()) return;
  // The stop request asks the probe to return through its token and ends the wait below, which
  // takes the same token; the thread is then joined and replaced by an empty one, so isMonitoring
  // reads false and monitoring can start again.
  monitor_.request_stop();
  wake_.notify_all();
  monitor_.join();
  monitor_ = std::jthread();
}

void NetworkReachability::recheck() {
  {
    std::lock_guard lock(wakeMutex_);
    // Set under the mutex so the monitor's wait predicate cannot miss it between checking and
    // sleeping.
    recheckRequested_ = true;
  }
  wake_.notify_all();
}

void NetworkReachability::monitor(std::stop_token stop) {
  // The posted tasks hold State weakly, so results that run after the watcher is destroyed do
  // nothing.
  const std::weak_ptr<State> weakState = state_;
  while (!stop.stop_requested()) {
    const auto status = probe_(host_, stop);
    // A probe that returns because of a stop posts nothing.
    if (stop.stop_requested()) break;
    loop_.post([weakState, status] {
      auto state = weakState.lock();
      if (!state) return;
      state->lastProbed = status;
      // While a status is forced, the probe result is still kept in lastProbed for
      // clearForcedStatus.
      if (!state->forced) state->set(status);
    });
    std::unique_lock lock(wakeMutex_);
    // Waits up to period_, returning early on a recheck or a stop; the flag is cleared after each
    // wake, so a recheck asked for during a probe brings just one extra probe right after it.
    wake_.wait_for(lock, stop, period_, [this] { return recheckRequested_; });
    recheckRequested_ = false;
  }
}

// Reads the status as last applied on the run loop: unknown until the first probe result is
// delivered or a status is forced.
NetworkReachabilityStatus NetworkReachability::status() const { return state_->current; }

bool NetworkReachability::isReachable() const {
  const auto current = status();
  return current == NetworkReachabilityStatus::reachableViaWWAN ||
         current == NetworkReachabilityStatus::reachableViaWiFi;
}

void NetworkReachability::setStatusChangeListener(Listener listener) { state_->listener = std::move(listener); }

void NetworkReachability::forceStatus(NetworkReachabilityStatus status) {
  // Marked forced before setting, so later probe results only update lastProbed.
  state_->forced = true;
  state_->set(status);
}

void NetworkReachability::clearForcedStatus() {
  // With no forced status there is nothing to restore; otherwise the last probed status, unknown
  // if no probe has reported yet, becomes current.
  if (!state_->forced) return;
  state_->forced = false;
  state_->set(state_->lastProbed);
}

bool NetworkReachability::isForced() const { return state_->forced; }

}  // namespace platform
