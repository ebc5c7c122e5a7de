/*
 * Gives an error's display text, its own description else a generic domain-and-code text.
 */
#include "platform/foundation/Error.h"

namespace platform {

std::string Error::localizedDescription() const {
  if (description) return *description;
  return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

}  // namespace platform
