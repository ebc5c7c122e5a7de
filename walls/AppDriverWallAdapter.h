#pragma once
#include <memory>

#include "platform/offerwall/AppDriverWall.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The AppDriver network's adapter (type 264). Reports an opening as soon as it has asked
// the network to show its wall; the wall controller it keeps answers the score queries.
class AppDriverWallAdapter : public platform::OfferWallAdapter, public platform::AppDriverWallControllerDelegate {
 public:
  static int wallNetworkType() { return 264; }

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;

  const std::shared_ptr<platform::AppDriverWallController>& wallController() const { return wallController_; }

  void appDriverScoreDidArrive(platform::AppDriverWallController&, double score) override;
  void appDriverScoreQueryDidFail(platform::AppDriverWallController&, const platform::Error&) override;

 private:
  platform::AppDriverSite site() const;

  std::shared_ptr<platform::AppDriverWallController> wallController_;
};

}  // namespace ombrix
