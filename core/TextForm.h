#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace ombrix {

// The text a request sends for a kept value: a text unchanged, a number as its decimal
// text (the server may send ids and levels as numbers, and they are kept as given).
// Booleans read as the platform shows a boolean number ("1" or "0"). No value, a JSON
// null, a list or a dictionary give no text, so the field is left out.
std::optional<std::string> textForm(const std::optional<platform::Json>& value);
std::optional<std::string> textForm(const platform::Json& value);

}  // namespace ombrix
