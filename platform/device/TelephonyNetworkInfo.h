#pragma once
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The facts a cellular carrier gives of itself; a fact the carrier does not give is none.
struct Carrier {
  std::optional<std::string> carrierName;
  std::optional<std::string> mobileCountryCode;
  std::optional<std::string> mobileNetworkCode;
  std::optional<std::string> isoCountryCode;
  bool allowsVOIP = false;
};

// The telephony information (the phone's cellular provider of the subscriber). This machine
// has no cellular modem, so it gives no provider; tests put in one that does.
class TelephonyNetworkInfo {
 public:
  virtual ~TelephonyNetworkInfo() = default;

  virtual std::optional<Carrier> subscriberCellularProvider() const { return std::nullopt; }

  static std::shared_ptr<TelephonyNetworkInfo> networkInfo();
  // nullptr goes back to the machine's.
  static void setNetworkInfo(std::shared_ptr<TelephonyNetworkInfo> info);
};

}  // namespace platform
