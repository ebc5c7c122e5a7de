#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The hardware serial-number reader. The machine's own serial number when it lets us read
// it (the firmware's product serial, usually readable by root only); else an id made for
// this app from the machine id, so that the machine's id itself never leaves it. None
// where the machine gives neither, or while the setting `deviceIdentifiers` is off.
class SerialNumber {
 public:
  struct Sources {
    std::filesystem::path productSerial = "/sys/class/dmi/id/product_serial";
    std::filesystem::path machineId = "/etc/machine-id";
  };

  static std::optional<std::string> read();
  static std::optional<std::string> read(const Sources& sources);
};

}  // namespace platform
