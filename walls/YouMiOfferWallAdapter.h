#pragma once
#include "platform/foundation/NotificationCenter.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The YouMi network's adapter (type 224). Its wall shows in the application's front
// window; each opening reports twice: success when the wall shows, failure when it closes.
class YouMiOfferWallAdapter : public platform::OfferWallAdapter {
 public:
  static int wallNetworkType() { return 224; }

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;

  // Shows the network's fresh-points notice in an alert. Nothing registers it.
  void pointsGotted(const platform::Notification& notification);
};

}  // namespace ombrix
