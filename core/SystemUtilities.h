#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ombrix {

// Device facts, as class operations. Keeps no state; safe from any thread.
class SystemUtilities {
 public:
  SystemUtilities() = delete;

  // The advertising identifier as a UUID text; none where the device offers none.
  static std::optional<std::string> getIOS7IDFA();
  // The vendor identifier as a UUID text; none where the device offers none.
  static std::optional<std::string> getIOS7IDFV();
  // The hardware address of the Wi-Fi interface "en0" ("00:1A:2B:3C:4D:5E"); none on any
  // failure, which is printed on standard output.
  static std::optional<std::string> macaddress();
  // The system log's entries of the sender `name` (every sender's when absent), each as the
  // date of reading and the message's keys and values.
  static std::vector<std::string> getAppLog(const std::optional<std::string>& name, bool verbose);
};

}  // namespace ombrix
