/*
 * Lists the connected accessories by scanning a USB devices folder, keeping entries that have a
 * vendor id, dropping hubs and reading each device's product and manufacturer texts. A
 * process-wide instance sits in a service slot that tests can replace.
 */
#include "platform/device/AccessoryManager.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "platform/device/ServiceSlot.h"
#include "platform/foundation/FileReader.h"

namespace platform {

namespace {

ServiceSlot<AccessoryManager>& slot() {
  static ServiceSlot<AccessoryManager> instance([] { return std::make_shared<AccessoryManager>(); });
  return instance;
}

// USB class code 09 is the hub class, as the device folder writes it in two hex digits.
constexpr const char* kHubClass = "09";

}  // namespace

AccessoryManager::AccessoryManager(std::filesystem::path usbDevices) : usbDevices_(std::move(usbDevices)) {}

std::vector<Accessory> AccessoryManager::connectedAccessories() const {
  std::vector<std::filesystem::path> devices;
  std::error_code error;
  // The same error code serves the listing and the exists check, so any failure ends the scan with
  // the devices found so far; a missing folder gives an empty list.
  for (std::filesystem::directory_iterator it(usbDevices_, error), end; !error && it != end; it.increment(error)) {
    // Devices carry a vendor id; their interfaces ("1-1:1.0") do not.
    if (std::filesystem::exists(it->path() / "idVendor", error)) devices.push_back(it->path());
  }
  // Sorted by path, so the order does not depend on the order the folder is listed in.
  std::sort(devices.begin(), devices.end());
  std::vector<Accessory> accessories;
  for (const auto& device : devices) {
    // A device with no class file reads as no value, which is not the hub class, so it is kept.
    if (FileReader::firstLine(device / "bDeviceClass") == kHubClass) continue;
    accessories.push_back(
        {FileReader::firstLine(device / "product").value_or(""), FileReader::firstLine(device / "manufacturer").value_or("")});
  }
  return accessories;
}

std::shared_ptr<AccessoryManager> AccessoryManager::sharedAccessoryManager() { return slot().get(); }

void AccessoryManager::setSharedAccessoryManager(std::shared_ptr<AccessoryManager> manager) {
  slot().set(std::move(manager));
}

}  // namespace platform
