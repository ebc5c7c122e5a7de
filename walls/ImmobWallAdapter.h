#pragma once
#include <memory>

#include "platform/offerwall/ImmobWallView.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The immob network's adapter (type 246): one immob wall view, made when the adapter is
// prepared, loads and displays every opening.
class ImmobWallAdapter : public platform::OfferWallAdapter, public platform::ImmobWallViewDelegate {
 public:
  static int wallNetworkType() { return 246; }

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;

  const std::shared_ptr<platform::ImmobWallView>& adView() const { return adView_; }

  std::shared_ptr<platform::ViewController> immobViewController(platform::ImmobWallView&) override;
  void immobViewDidReceiveContent(platform::ImmobWallView&) override;
  void immobViewDidFail(platform::ImmobWallView&, int errorCode) override;
  void immobViewDidQueryScore(platform::ImmobWallView&, int score, const std::optional<std::string>& message) override;

 private:
  std::shared_ptr<platform::ImmobWallView> adView_;
};

}  // namespace ombrix
