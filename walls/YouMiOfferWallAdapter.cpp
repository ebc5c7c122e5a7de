/*
 * Starts the YouMi client with the user id and the entry's AppKey and SecretKey. Each opening
 * passes two callbacks, which report the opening as succeeded when the wall shows and as failed
 * when it closes. The remaining points are read straight from the client.
 */
#include "walls/YouMiOfferWallAdapter.h"

#include "platform/foundation/SystemLog.h"
#include "platform/foundation/ValueDescription.h"
#include "platform/ui/AlertView.h"
#include "platform/offerwall/YouMiWall.h"
#include "walls/WallConfigureReading.h"

namespace ombrix {

void YouMiOfferWallAdapter::prepareWall() {
  // The user id is set before launch, with the app-store flag off, and the wall and the points
  // manager are enabled after launch.
  platform::YouMiWall::setUserId(wallUserId());
  platform::YouMiWall::setIsAppStore(false);
  platform::YouMiWall::launch(wallKey(wallConfigure(), "AppKey"), wallKey(wallConfigure(), "SecretKey"));
  platform::YouMiWall::enableWall();
  platform::YouMiWall::enablePointsManager();
}

void YouMiOfferWallAdapter::openWall() {
  // Both callbacks hold the adapter weakly, so one firing after the adapter is gone does nothing.
  std::weak_ptr<OfferWallAdapter> weak = shared_from_this();
  platform::YouMiWall::showOffers(
      true,
      [weak] {
        const auto adapter = std::static_pointer_cast<YouMiOfferWallAdapter>(weak.lock());
        if (!adapter) return;
        platform::NSLog("有米积分墙已显示");
        adapter->reportWallOpened();
      },
      [weak] {
        const auto adapter = std::static_pointer_cast<YouMiOfferWallAdapter>(weak.lock());
        if (!adapter) return;
        platform::NSLog("有米积分墙已退出");
        adapter->reportWallFailed("请求有米积分墙失败");
      });
}

void YouMiOfferWallAdapter::pointsGotted(const platform::Notification& notification) {
  std::optional<platform::Json> points;
  // When userInfo is not an object or lacks the fresh-points key, points stays empty and the alert
  // shows valueDescription of no value.
  if (notification.userInfo.is_object()) {
    if (const auto value = notification.userInfo.find(platform::YouMiWall::freshPointsKey);
        value != notification.userInfo.end()) {
      points = *value;
    }
  }
  const auto alert =
      platform::AlertView::make("通知", "获得" + platform::valueDescription(points) + "积分", {}, "好的");
  alert->show();
}

void YouMiOfferWallAdapter::queryWallPoints() {
  // There is no failure path: whatever the client returns is reported as the points.
  reportPoints(platform::YouMiWall::remainingPoints(), wallNetworkType());
}

}  // namespace ombrix
