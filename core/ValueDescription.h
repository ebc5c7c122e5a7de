#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace ombrix {

// A value as the platform's "%@" shows it: a text as itself, a number in its shortest
// form, a flag as 1 or 0, no value as "(null)", a JSON null as "<null>", a list as
// "(\n    a,\n    b\n)" and a dictionary as "{\n    key = value;\n}", nested ones indented
// further. Inside lists and dictionaries a text that is empty or holds anything but
// letters, digits, "_", "." and "/" is quoted.
std::string valueDescription(const std::optional<platform::Json>& value);

}  // namespace ombrix
