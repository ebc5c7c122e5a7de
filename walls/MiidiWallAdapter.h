#pragma once
#include "platform/offerwall/MiidiWall.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The Miidi network's adapter (type 257). The user id goes to the network as its user
// parameter, set again at every opening.
class MiidiWallAdapter : public platform::OfferWallAdapter, public platform::MiidiWallDelegate {
 public:
  static int wallNetworkType() { return 257; }

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;
  void spendWallPoints(int points) override;

  void miidiWallStateDidArrive(bool on) override;
  void miidiWallStateRequestDidFail() override;
  void miidiOffersDidArrive() override;
  void miidiOffersDidFail(const platform::Error& error) override;
  void miidiPointsDidArrive(int points, const std::string& pointName) override;
  void miidiPointsRequestDidFail() override;
  void miidiSpendPointsDidSucceed(int totalPoints) override;
  void miidiSpendPointsDidFail() override;

 private:
  std::weak_ptr<platform::MiidiWallDelegate> asDelegate();
};

}  // namespace ombrix
