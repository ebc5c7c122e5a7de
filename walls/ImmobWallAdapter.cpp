/*
 * Builds one wall view in prepareWall, with the user id as an attribute and this adapter as
 * delegate; openWall loads it, and the view's delegate calls report the opening, the failure or
 * the score. The view asks back for the controller it should present from.
 */
#include "walls/ImmobWallAdapter.h"

#include <string>

#include "platform/ui/ViewController.h"
#include "walls/WallConfigureReading.h"

namespace ombrix {

void ImmobWallAdapter::prepareWall() {
  adView_ = std::make_shared<platform::ImmobWallView>(wallKey(wallConfigure()));
  platform::Json attributes = platform::Json::object();
  // Without a user id the attributes stay an empty object.
  if (const auto userId = wallUserId()) attributes["accountname"] = *userId;
  adView_->setUserAttributes(attributes);
  adView_->setDelegate(std::weak_ptr<platform::ImmobWallViewDelegate>(self<ImmobWallAdapter>()));
}

void ImmobWallAdapter::openWall() {
  // Loading reports nothing; immobViewDidReceiveContent or immobViewDidFail does.
  if (adView_) adView_->load();
}

void ImmobWallAdapter::queryWallPoints() {
  if (adView_) adView_->queryScore(wallKey(wallConfigure()));
}

std::shared_ptr<platform::ViewController> ImmobWallAdapter::immobViewController(platform::ImmobWallView&) {
  return presentingController();
}

void ImmobWallAdapter::immobViewDidReceiveContent(platform::ImmobWallView& view) {
  // Holds the adapter for the rest of the call, since a listener may drop the last reference while
  // the opening is reported.
  const auto keepAlive = self<ImmobWallAdapter>();
  reportWallOpened();
  // Without a presenting controller the view is added nowhere, but display is still called.
  if (const auto controller = presentingController()) controller->view()->addSubview(view.shared_from_this());
  view.display();
}

void ImmobWallAdapter::immobViewDidFail(platform::ImmobWallView&, int errorCode) {
  // The failure text is just the error code in decimal.
  reportWallFailed(std::to_string(errorCode));
}

void ImmobWallAdapter::immobViewDidQueryScore(platform::ImmobWallView&, int score,
                                              const std::optional<std::string>& message) {
  (void)message;
  reportPoints(score, wallNetworkType());
}

}  // namespace ombrix
