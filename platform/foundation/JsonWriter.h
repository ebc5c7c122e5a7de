#pragma once
#include <cstddef>
#include <string>

#include "platform/foundation/Json.h"

namespace platform {

// Writes a value as a text a person can read: two spaces a level, as nlohmann's dump(2)
// writes it, but only as far as `indentedLevels` deep; a list or dictionary below that is
// written compact on the line of its key. Indenting every level would make a deep value's
// text grow with the square of its depth: each of its lines carries the blanks of all the
// levels above it. Texts that are not UTF-8 are written with U+FFFD in place of the bad
// bytes, as every save of the platform does.
class JsonWriter {
 public:
  static std::string indented(const Json& value, std::size_t indentedLevels);
};

}  // namespace platform
