#pragma once
#include <string>

#include "platform/foundation/Error.h"

namespace platform {

// The kinds of failure the HTTP client reports, as codes of its own error domain.
enum class HttpErrorCode : long long {
  badUrl = 1,                   // the address cannot be used (malformed, or not http/https)
  cannotFindHost = 2,           // name resolution failed
  cannotConnectToHost = 3,      // refused, unreachable
  timedOut = 4,                 // the request's time-out passed
  connectionLost = 5,           // the connection ended before a whole reply arrived
  badServerResponse = 6,        // an HTTP status outside 200 to 299
  unacceptableContentType = 7,  // the reply's media type is not one the client decodes
  cannotDecodeReply = 8,        // not JSON, not UTF-8, or nested too deeply
  replyTooLarge = 9,            // the reply passed the client's size bound
  transportFailure = 10,        // any other failure of the transfer
};

// The error domain of the HTTP client's own errors.
inline constexpr const char* kHttpErrorDomain = "HttpClientErrorDomain";

Error makeHttpError(HttpErrorCode code, std::string description);

// True when `error` is the HTTP client's error of kind `code`.
bool isHttpError(const Error& error, HttpErrorCode code);

}  // namespace platform
