#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/offerwall/OfferWallListener.h"

namespace platform {

// Why a wall could not be shown: an adapter's text, or the client's own error value.
using OfferWallFailure = std::variant<std::string, Error>;

// What an OfferWallClient tells its owner. Every call comes on the main run loop.
class OfferWallDelegate : public OfferWallListener {
 public:
  // A configuration with at least one entry has been read; sent at most once per client.
  virtual void wallConfigurationDidArrive() {}
  // The usable entries, in configuration order (priority mode).
  virtual void wallListDidArrive(const std::vector<Json>& configures) { (void)configures; }
  virtual void wallOpenDidFail(const OfferWallFailure& reason) { (void)reason; }
  virtual void wallDidOpen(const Json& configure) { (void)configure; }
  virtual void wallConnectDidSucceed(const Json& object) { (void)object; }

  std::shared_ptr<ViewController> wallPresentingController() override { return nullptr; }
};

}  // namespace platform
