#pragma once
#include <memory>

#include "platform/offerwall/OfferWallAdapter.h"
#include "platform/offerwall/YjfWallScreen.h"

namespace ombrix {

// The YJF network's adapter (type 269). Every opening presents a new YJF wall screen, kept
// until the next opening; the screen tells whether it got its offers.
class YjfWallAdapter : public platform::OfferWallAdapter, public platform::YjfWallScreenDelegate {
 public:
  static int wallNetworkType() { return 269; }

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;

  const std::shared_ptr<platform::YjfWallScreen>& wallScreen() const { return wallScreen_; }

  void yjfWallDidOpen(int status) override;
  void yjfWallDidClose() override;

 private:
  std::shared_ptr<platform::YjfWallScreen> wallScreen_;
};

}  // namespace ombrix
