/*
 * Answers the captive-network questions from the network-interface folder: an interface counts as
 * supported when it has a wireless entry. The current-network query always gives none. A
 * process-wide instance sits in a service slot that tests can replace.
 */
#include "platform/device/CaptiveNetwork.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/device/ServiceSlot.h"

namespace platform {

namespace {

ServiceSlot<CaptiveNetwork>& slot() {
  static ServiceSlot<CaptiveNetwork> instance([] { return std::make_shared<CaptiveNetwork>(); });
  return instance;
}

}  // namespace

std::optional<std::vector<std::string>> CaptiveNetwork::supportedInterfaces() const {
  std::error_code error;
  std::vector<std::string> names;
  std::filesystem::directory_iterator it("/sys/class/net", error);
  // Only a folder that cannot be opened gives none; a failure later in the listing stops it and
  // keeps the names found so far.
  if (error) return std::nullopt;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    // A failed check on one interface only skips it and does not end the listing.
    std::error_code ignored;
    if (std::filesystem::exists(it->path() / "wireless", ignored)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// None for any interface name.
std::optional<Json> CaptiveNetwork::currentNetworkInfo(const std::string&) const { return std::nullopt; }

std::shared_ptr<CaptiveNetwork> CaptiveNetwork::current() { return slot().get(); }

void CaptiveNetwork::setCurrent(std::shared_ptr<CaptiveNetwork> network) { slot().set(std::move(network)); }

}  // namespace platform
