/*
 * Adapts the network's wall to the offer-wall interface: prepareWall builds a wall controller with
 * this adapter as its delegate, and score queries go through that controller and come back through
 * the two delegate methods. The site credentials are read afresh from the configure data on every
 * use.
 */
#include "walls/AppDriverWallAdapter.h"

#include "walls/WallConfigureReading.h"

namespace ombrix {

namespace {

// Both flags go to the controller and to showWall; the two calls take them in opposite order.
constexpr bool sandbox = false;
constexpr bool reward = true;

}  // namespace

platform::AppDriverSite AppDriverWallAdapter::site() const {
  return platform::AppDriverSite{wallKey(wallConfigure(), "siteID"), wallKey(wallConfigure(), "siteKEY"),
                                 wallKey(wallConfigure(), "mediaID"), wallUserId()};
}

void AppDriverWallAdapter::prepareWall() {
  wallController_ = platform::AppDriverWall::makeWallController(
      site(), sandbox, reward, std::weak_ptr<platform::AppDriverWallControllerDelegate>(self<AppDriverWallAdapter>()));
}

void AppDriverWallAdapter::openWall() {
  platform::AppDriverWall::showWall(presentingController(), site(), reward, sandbox);
  reportWallOpened();
}

void AppDriverWallAdapter::queryWallPoints() {
  // Before prepareWall there is no controller and the query is dropped without any report.
  if (wallController_) wallController_->queryScore();
}

void AppDriverWallAdapter::appDriverScoreDidArrive(platform::AppDriverWallController&, double score) {
  const auto points = wholePoints(score);
  // A score that wholePoints cannot turn into points is reported as a failed query.
  if (!points) {
    reportPointsFailed(wallNetworkType());
    return;
  }
  reportPoints(*points, wallNetworkType());
}

void AppDriverWallAdapter::appDriverScoreQueryDidFail(platform::AppDriverWallController&, const platform::Error&) {
  reportPointsFailed(wallNetworkType());
}

}  // namespace ombrix
