#include "core/TextForm.h"

#include <cmath>
#include <cstdint>

namespace ombrix {

std::optional<std::string> textForm(const std::optional<platform::Json>& value) {
  if (!value) return std::nullopt;
  return textForm(*value);
}

std::optional<std::string> textForm(const platform::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return std::string(value.get<bool>() ? "1" : "0");
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    // A whole number that came as 1024.0 is still the id 1024; only whole values in the
    // exactly representable range are written without a fraction.
    if (std::trunc(number) == number && std::fabs(number) < 9.0e15) {
      return std::to_string(static_cast<std::int64_t>(number));
    }
    return value.dump();
  }
  return std::nullopt;
}

}  // namespace ombrix
