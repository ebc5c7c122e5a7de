#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace platform {

// A successful reply as the HTTP client delivers it.
struct HttpReply {
  std::string url;          // the address the body came from: the one asked for, or where redirects led
  long statusCode = 0;      // 200 to 299
  std::string contentType;  // the Content-Type header as sent, parameters included
  std::string mediaType;    // its type/subtype in lower case, e.g. "application/json"
  std::string body;         // the raw bytes of the body
  std::optional<Json> json; // the decoded body while JSON decoding is on; none for an empty body
};

}  // namespace platform
