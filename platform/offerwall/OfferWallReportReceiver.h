#pragma once
#include <string>

#include "platform/foundation/Json.h"

namespace platform {

// Hears how an adapter's opening of its wall went.
class OfferWallReportReceiver {
 public:
  virtual ~OfferWallReportReceiver() = default;
  // The wall of `configure` (the adapter's copy of its entry) is open.
  virtual void reportWallOpened(const Json& configure) = 0;
  virtual void reportWallFailed(const std::string& reason) = 0;
};

}  // namespace platform
