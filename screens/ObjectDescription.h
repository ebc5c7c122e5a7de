#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace ombrix {

// A value as the "%@" of a format shows it: a text as it is, a number in decimal, a flag as
// "1" or "0", "(null)" for no value and "<null>" for a JSON null; a list or dictionary as
// its JSON text.
std::string objectDescription(const std::optional<platform::Json>& value);

}  // namespace ombrix
