/*
 * Bridges the Waps client, which answers through notifications, to the aggregation client's
 * adapter interface. prepareWall connects with the entry's key and the user id, then observes five
 * notifications and routes each to a member handler through a weak reference. An opening is
 * reported at once, held in openingsWaiting_ until the connection settles, or failed. Points
 * answers pass through only while ifReturnResult_ shows that a query of this adapter is pending.
 */
#include "walls/WapsWallAdapter.h"

#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/WapsOffers.h"
#include "walls/WallConfigureReading.h"

namespace ombrix {

namespace {

using Handler = void (WapsWallAdapter::*)(const platform::Notification&);

// Logged when the client cannot connect, and the reason given for an opening it could not show.
constexpr const char* connectFailedText = "连接失败";

}  // namespace

// Observers are registered under this pointer, so removing them here stops notifications from
// reaching a destroyed adapter.
WapsWallAdapter::~WapsWallAdapter() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void WapsWallAdapter::prepareWall() {
  // Set before connecting so that points notifications the client sends on its own are dropped
  // until queryWallPoints asks.
  ifReturnResult_ = true;
  platform::WapsOffers::connect(wallKey(wallConfigure()), "Kestrin", wallUserId());
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<OfferWallAdapter> weak = shared_from_this();
  const std::pair<const char*, Handler> observations[] = {
      {platform::WapsOffers::connectSuccessNotification, &WapsWallAdapter::onConnectSuccess},
      {platform::WapsOffers::connectFailedNotification, &WapsWallAdapter::onConnectFailed},
      {platform::WapsOffers::pointsArrivedNotification, &WapsWallAdapter::onPointsArrived},
      {platform::WapsOffers::pointsFailedNotification, &WapsWallAdapter::onPointsFailed},
      {platform::WapsOffers::offersClosedNotification, &WapsWallAdapter::onOfferClosed},
  };
  for (const auto& observation : observations) {
    const Handler handler = observation.second;
    // The handler captures a weak reference, so a notification arriving after the adapter is gone
    // does nothing. The cast holds because the reference came from this object.
    center.addObserver(this, observation.first, nullptr, [weak, handler](const platform::Notification& notification) {
      if (const auto adapter = std::static_pointer_cast<WapsWallAdapter>(weak.lock())) {
        ((*adapter).*handler)(notification);
      }
    });
  }
}

void WapsWallAdapter::openWall() {
  // The wall is asked for in every state; only the report depends on the connection.
  platform::WapsOffers::showOffers(presentingController());
  if (platform::WapsOffers::isConnected()) {
    reportWallOpened();
  } else if (platform::WapsOffers::isConnecting()) {
    // The client shows the wall once connected; the opening is reported then.
    ++openingsWaiting_;
  } else {
    reportWallFailed(connectFailedText);
  }
}

void WapsWallAdapter::queryWallPoints() {
  // Cleared so the next arrived or failed notification answers this query; either one sets it
  // again, so later ones are ignored.
  ifReturnResult_ = false;
  platform::WapsOffers::fetchPoints();
}

void WapsWallAdapter::onConnectSuccess(const platform::Notification&) {
  platform::NSLog("连接成功");
  // Each held opening is reported once, e.g. two openings asked for while connecting give two
  // reports, and the count returns to 0.
  for (; openingsWaiting_ > 0; --openingsWaiting_) reportWallOpened();
}

void WapsWallAdapter::onConnectFailed(const platform::Notification&) {
  platform::NSLog(connectFailedText);
  for (; openingsWaiting_ > 0; --openingsWaiting_) reportWallFailed(connectFailedText);
}

void WapsWallAdapter::onPointsArrived(const platform::Notification& notification) {
  if (ifReturnResult_) return;
  ifReturnResult_ = true;
  const auto* points = static_cast<const platform::WapsOffers::Points*>(notification.object);
  // A points notification that carries no object is reported as a failed query.
  if (points == nullptr) {
    reportPointsFailed(wallNetworkType());
    return;
  }
  reportPoints(points->points, wallNetworkType());
}

void WapsWallAdapter::onPointsFailed(const platform::Notification&) {
  if (ifReturnResult_) return;
  ifReturnResult_ = true;
  reportPointsFailed(wallNetworkType());
}

void WapsWallAdapter::onOfferClosed(const platform::Notification&) {}

}  // namespace ombrix
