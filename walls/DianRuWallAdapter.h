#pragma once
#include "platform/offerwall/DianRuWall.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The DianRu network's adapter (type 268). The DianRu client asks it for the application
// key, the user id and the device class whenever it needs them.
class DianRuWallAdapter : public platform::OfferWallAdapter, public platform::DianRuWallDelegate {
 public:
  static int wallNetworkType() { return 268; }

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;
  void spendWallPoints(int points) override;

  std::optional<std::string> dianRuApplicationKey() override;
  std::optional<std::string> dianRuUserId() override;
  std::string dianRuDeviceClass() override;
  void dianRuScoreResult(int result) override;
  void dianRuSpendResult(int result) override;
};

}  // namespace ombrix
