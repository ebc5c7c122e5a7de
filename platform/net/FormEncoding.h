#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform {

// Percent-encodes every byte but the unreserved characters (letters, digits, "-._~"), so
// the text survives as a form key or value in any server's decoder. UTF-8 stays UTF-8.
std::string percentEncode(std::string_view text);

// The text form of a parameter value: a text unchanged, a number in decimal (no fraction
// for whole numbers), a flag as "1" or "0", null as the empty text.
std::string formValueText(const Json& value);

// key=value pairs joined by "&", in the parameters' own order. Nested values follow the
// common convention: an object's entries as key[sub]=value, a list's items as key[]=value.
// Null or an empty object gives the empty text.
std::string formEncode(const Json& parameters);

// The inverse, as servers decode forms: "+" is a blank, "%XY" a byte; a broken escape
// stays as it is.
std::string formDecode(std::string_view text);

// The decoded key=value pairs of a form body or query, in their order; a pair without "="
// has an empty value, and empty pairs are skipped.
std::vector<std::pair<std::string, std::string>> formDecodePairs(std::string_view text);

// `url` with `query` appended after "?" (or "&" when the address already has a query).
std::string appendQuery(const std::string& url, const std::string& query);

}  // namespace platform
