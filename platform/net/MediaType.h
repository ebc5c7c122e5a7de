#pragma once
#include <string>
#include <string_view>

namespace platform {

// The media type of a Content-Type header value: its type/subtype in lower case, without
// parameters and surrounding blanks ("Application/JSON; charset=utf-8" -> "application/json").
// Empty when the header is empty.
std::string mediaTypeOf(std::string_view contentType);

}  // namespace platform
