#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A connected accessory; a text the accessory does not give is empty.
struct Accessory {
  std::string name;
  std::string manufacturer;
};

// The connected accessories (the phone's external-accessory manager). On this machine the
// accessories are the USB devices plugged in, hubs left out, in the order of their bus
// addresses, each with the product and manufacturer texts the device gives.
class AccessoryManager {
 public:
  explicit AccessoryManager(std::filesystem::path usbDevices = "/sys/bus/usb/devices");
  virtual ~AccessoryManager() = default;

  virtual std::vector<Accessory> connectedAccessories() const;

  static std::shared_ptr<AccessoryManager> sharedAccessoryManager();
  // nullptr goes back to the machine's.
  static void setSharedAccessoryManager(std::shared_ptr<AccessoryManager> manager);

 private:
  std::filesystem::path usbDevices_;
};

}  // namespace platform
