/*
 * Builds and recognizes the HTTP client's errors: each code is stored as a long long under the
 * client's own domain.
 */
#include "platform/net/HttpError.h"

namespace platform {

Error makeHttpError(HttpErrorCode code, std::string description) {
  return Error{kHttpErrorDomain, static_cast<long long>(code), std::move(description)};
}

bool isHttpError(const Error& error, HttpErrorCode code) {
  return error.domain == kHttpErrorDomain && error.code == static_cast<long long>(code);
}

}  // namespace platform
