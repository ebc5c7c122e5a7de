#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform {

// The Wi-Fi network facts of the captive-network calls: which interfaces can join a Wi-Fi
// network, and the current network of one of them as a dictionary ("SSID", "BSSID", …).
// On this machine the supported interfaces are the wireless ones; their current network
// is not available without the wireless configuration service, so none is given.
class CaptiveNetwork {
 public:
  virtual ~CaptiveNetwork() = default;

  // The supported interfaces' names; none when the list cannot be had.
  virtual std::optional<std::vector<std::string>> supportedInterfaces() const;
  // The interface's current network; none when it is on none or the facts cannot be had.
  virtual std::optional<Json> currentNetworkInfo(const std::string& interfaceName) const;

  static std::shared_ptr<CaptiveNetwork> current();
  // nullptr goes back to the machine's.
  static void setCurrent(std::shared_ptr<CaptiveNetwork> network);
};

}  // namespace platform
