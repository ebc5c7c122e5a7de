/*
 * Owns one wall controller created in prepareWall and acts as its delegate: openWall asks the
 * controller to present, the opening is reported only when loading finishes, and points checks
 * come back through the delegate callbacks. Before prepareWall, openWall and queryWallPoints do
 * nothing.
 */
#include "walls/DomobWallAdapter.h"

#include "platform/foundation/SystemLog.h"
#include "walls/WallConfigureReading.h"

namespace ombrix {

DomobWallAdapter::~DomobWallAdapter() {
  // The controller may outlive the adapter in a pending callback; it must not call back.
  if (wallController_) wallController_->setDelegate({});
}

void DomobWallAdapter::initWithConfigure(const platform::Json& configure,
                                         std::weak_ptr<platform::OfferWallReportReceiver> client,
                                         std::weak_ptr<platform::OfferWallPointListener> pointListener,
                                         std::weak_ptr<platform::OfferWallListener> wallListener) {
  // Adds nothing to the base class's handling of the configure data and listeners.
  OfferWallAdapter::initWithConfigure(configure, std::move(client), std::move(pointListener), std::move(wallListener));
}

void DomobWallAdapter::prepareWall() {
  // Each call makes a new controller, replacing any earlier one.
  wallController_ = std::make_shared<platform::DomobWallController>(wallKey(wallConfigure()), wallUserId());
  wallController_->setDelegate(std::weak_ptr<platform::DomobWallControllerDelegate>(self<DomobWallAdapter>()));
}

void DomobWallAdapter::openWall() {
  // Nothing is reported here; domobWallDidFinishLoading or domobWallDidFailLoading reports the
  // outcome.
  if (wallController_) wallController_->presentOver(presentingController());
}

void DomobWallAdapter::queryWallPoints() {
  if (wallController_) wallController_->checkPointsOnline();
}

void DomobWallAdapter::domobWallDidFinishLoading(platform::DomobWallController&) { reportWallOpened(); }

void DomobWallAdapter::domobWallDidFailLoading(platform::DomobWallController&, const platform::Error& error) {
  // The detailed error goes only to the log; listeners get a fixed text.
  platform::NSLog("domob wall error-->" + errorText(error));
  reportWallFailed("domob wall error");
}

void DomobWallAdapter::domobWallDidCheckPoints(platform::DomobWallController&, int totalPoints, int consumedPoints) {
  (void)consumedPoints;
  // Only the total is passed on; the consumed count is dropped.
  reportPoints(totalPoints, wallNetworkType());
}

void DomobWallAdapter::domobWallDidFailCheckingPoints(platform::DomobWallController&, const platform::Error&) {
  reportPointsFailed(wallNetworkType());
}

}  // namespace ombrix
