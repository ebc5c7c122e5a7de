#pragma once
#include <optional>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

namespace platform {

// Turns a reply body into a JSON value, refusing what could harm the reader: bodies that
// are not UTF-8, nesting deeper than the one limit of JSON texts (JsonText) and numbers
// that overflow a double.
// Integers beyond the 64-bit range arrive as doubles; readers convert them with a range check.
class JsonReplyDecoder {
 public:
  struct Result {
    std::optional<Json> value;   // no value for an empty body
    std::optional<Error> error;  // set when the body cannot be decoded
  };

  static Result decode(std::string_view body);
};

}  // namespace platform
