#pragma once
#include <string>
#include <string_view>

namespace platform {

// The system version the app runs under (the device's systemVersion text), from the
// setting `systemVersion`.
class SystemVersion {
 public:
  static std::string text();
  // The version text read as a decimal number, as the platform reads a text's leading
  // number: "6.1.3" reads as 6.1, "7.0.4" as 7.0, and a text without a leading number as 0.
  static double decimalValue(std::string_view text);
  // decimalValue(text()).
  static double current();
};

}  // namespace platform
