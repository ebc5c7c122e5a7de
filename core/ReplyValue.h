#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace ombrix {

// Reading the fields of a server reply. A JSON null counts as an absent field everywhere;
// a reply that is not a dictionary has no fields.

// The field's value, or none when it is absent or null.
// The field itself, without a copy: null when absent, JSON null or not in an object.
const platform::Json* findReplyField(const platform::Json& reply, const std::string& key);
std::optional<platform::Json> replyField(const platform::Json& reply, const std::string& key);

// The integer value of a field: a number with any fraction dropped (toward zero); a text
// by its leading decimal integer (leading white space and a sign allowed, no digits
// giving 0); a flag as 1 or 0; anything else, an absent field or null as 0. Values beyond
// the 32-bit range are clamped to it, never converted unchecked.
int integerValue(const platform::Json& reply, const std::string& key);
int integerValue(const platform::Json& value);
// The leading decimal integer of a text, clamped to the 32-bit range.
int leadingInteger(std::string_view text);
// The same, clamped to the 64-bit range.
long long leadingLongLong(std::string_view text);

// The text form of a field: a text unchanged, a number as its decimal text; none for an
// absent field, null, a list or a dictionary.
std::optional<std::string> textValue(const platform::Json& reply, const std::string& key);

// The field when it is a text, else none (for fields compared as they are, such as a
// binding status "Y").
std::optional<std::string> exactText(const platform::Json& reply, const std::string& key);

}  // namespace ombrix
