#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/foundation/Json.h"

namespace platform {

// A value as the platform's "%@" prints it, the one form wherever a value is written out:
// a text as itself, a number in its shortest form, a flag as 1 or 0, no value as "(null)",
// a JSON null as "<null>", a list as "(\n    a,\n    b\n)" and a dictionary as
// "{\n    key = value;\n}", nested ones indented further, and data as `dataDescription`.
// Inside lists and dictionaries a text that is empty or holds anything but letters,
// digits, "_", "." and "/" is quoted.
std::string valueDescription(const Json& value);
std::string valueDescription(const std::optional<Json>& value);

// Bytes as the platform prints data: "<0a1b2c3d 4e5f…>", lowercase hex in groups of four
// bytes separated by blanks.
std::string dataDescription(std::span<const std::uint8_t> bytes);

}  // namespace platform
