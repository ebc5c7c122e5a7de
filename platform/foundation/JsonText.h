#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace platform {

// The one way the app turns a JSON text into a value, whatever the text's source: replies,
// interface files, archives, the defaults store, the offer-wall configuration, settings,
// tips. Nesting deeper than `maximumDepth` is refused on the text, before the parser sees
// it: copying, comparing, writing out or destroying a value walks it recursively, so a
// deeper value could exhaust the stack or make one save grow with the square of its depth.
class JsonText {
 public:
  // Far beyond anything the app keeps or the server sends, shallow enough for any walk.
  static constexpr std::size_t maximumDepth = 512;

  // The value of `text`, or nothing when the text is not JSON (not UTF-8 among the ways
  // it can fail) or nests too deep; `problem` (when given) then says which, for a log line
  // after "the text is": "nested deeper than 512 levels", "not valid UTF-8 text", "not
  // valid JSON".
  static std::optional<Json> parse(std::string_view text, std::string* problem = nullptr);

  // The deepest nesting of arrays and objects in `text`, brackets inside strings not
  // counted; stops counting once `limit` is passed.
  static std::size_t nestingDepth(std::string_view text, std::size_t limit);
};

}  // namespace platform
