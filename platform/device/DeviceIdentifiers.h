#pragma once
#include <optional>
#include <string>

namespace platform {

// The device's identifiers as UUID texts (36 characters, upper case, 8-4-4-4-12): the
// advertising identifier, the vendor identifier and the cross-application identifier.
// Each is made once and kept in the app home's Library/, so it stays the same from run to
// run. None is given while the setting `deviceIdentifiers` is off. Safe from any thread.
class DeviceIdentifiers {
 public:
  static std::optional<std::string> advertisingIdentifier();
  static std::optional<std::string> identifierForVendor();
  static std::optional<std::string> crossApplicationIdentifier();

  // A new random (version 4) UUID text.
  static std::string makeUUIDString();
  // 36 characters: upper-case hexadecimal digits in groups of 8-4-4-4-12 joined by "-".
  static bool isUUIDString(const std::string& text);

  // Tests: forgets what was read, so that the next call reads the file again.
  static void resetForTesting();
};

}  // namespace platform
