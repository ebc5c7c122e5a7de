#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

namespace platform {

// Turns a reply body into a JSON value, refusing what could harm the reader: bodies that
// are not UTF-8, nesting deeper than `maxDepth` (checked before parsing, so no parser or
// later recursive walk can exhaust the stack) and numbers that overflow a double.
// Integers beyond the 64-bit range arrive as doubles; readers convert them with a range check.
class JsonReplyDecoder {
 public:
  static constexpr std::size_t kDefaultMaxDepth = 512;

  struct Result {
    std::optional<Json> value;   // no value for an empty body
    std::optional<Error> error;  // set when the body cannot be decoded
  };

  static Result decode(std::string_view body, std::size_t maxDepth = kDefaultMaxDepth);

  // The deepest nesting of arrays and objects in `text`, brackets inside strings not
  // counted; stops counting once `limit` is passed.
  static std::size_t nestingDepth(std::string_view text, std::size_t limit);
  static bool isValidUtf8(std::string_view text);
};

}  // namespace platform
