#pragma once
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace platform {

// Writes a value as a file the app reads back later, in a text a person can read: two
// spaces a level, as nlohmann's dump(2) writes it, but only as far as a stored document's
// own levels go; a list or dictionary below that is written compact on the line of its key.
// Indenting every level would make a deep value's text grow with the square of its depth:
// each of its lines carries the blanks of all the levels above it. Texts that are not UTF-8
// are written with U+FFFD in place of the bad bytes, as every save of the platform does,
// unless `invalidUtf8` is `strict`: then such a text throws the JSON library's type error.
class JsonWriter {
 public:
  using InvalidUtf8 = Json::error_handler_t;

  // The text, with a line break at its end. A file that a load would refuse, and so move
  // aside with everything in it, is refused here instead, with the reason.
  struct Document {
    enum class Refusal { none, tooLarge, tooDeep };
    std::string text;
    Refusal refusal = Refusal::none;

    // Why a document refused as too large was refused: "`subject` would take N bytes, more
    // than the M `reader` reads".
    std::string sizeRefusal(std::string_view subject, std::string_view reader) const;
  };
  static Document document(const Json& value, InvalidUtf8 invalidUtf8 = InvalidUtf8::replace);
};

}  // namespace platform
