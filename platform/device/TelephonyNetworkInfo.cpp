/*
 * Keeps the process-wide TelephonyNetworkInfo in a ServiceSlot. The machine's own instance is made
 * on first use and gives no carrier; another can be set in its place.
 */
#include "platform/device/TelephonyNetworkInfo.h"

#include "platform/device/ServiceSlot.h"

namespace platform {

namespace {

ServiceSlot<TelephonyNetworkInfo>& slot() {
  static ServiceSlot<TelephonyNetworkInfo> instance([] { return std::make_shared<TelephonyNetworkInfo>(); });
  return instance;
}

}  // namespace

std::shared_ptr<TelephonyNetworkInfo> TelephonyNetworkInfo::networkInfo() { return slot().get(); }

void TelephonyNetworkInfo::setNetworkInfo(std::shared_ptr<TelephonyNetworkInfo> info) { slot().set(std::move(info)); }

}  // namespace platform
