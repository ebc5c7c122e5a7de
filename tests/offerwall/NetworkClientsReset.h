#pragma once
// The nine networks' client stand-ins back to their first state and the registry's adapters
// forgotten: the ground of every test that opens offer walls, whichever layer it tests.
#include "platform/offerwall/AdwoOfferWall.h"
#include "platform/offerwall/AppDriverWall.h"
#include "platform/offerwall/DianRuWall.h"
#include "platform/offerwall/DomobWallController.h"
#include "platform/offerwall/ImmobWallView.h"
#include "platform/offerwall/MiidiWall.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/WapsOffers.h"
#include "platform/offerwall/YjfClient.h"
#include "platform/offerwall/YouMiWall.h"

namespace offerwall_test {

inline void resetNetworkClients() {
  platform::OfferWallAdapterRegistry::shared().forgetAdaptersForTesting();
  platform::AdwoOfferWall::resetForTesting();
  platform::AppDriverWall::resetForTesting();
  platform::DianRuWall::resetForTesting();
  platform::DomobWallController::resetForTesting();
  platform::ImmobWallView::resetForTesting();
  platform::MiidiWall::resetForTesting();
  platform::WapsOffers::resetForTesting();
  platform::YjfClient::resetForTesting();
  platform::YouMiWall::resetForTesting();
}

}  // namespace offerwall_test
