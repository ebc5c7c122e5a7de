/*
 * Supplies the base adapter behaviour. Each network hook only logs that it is not offered. The
 * report helpers forward to whichever listener is still alive and drop the report otherwise.
 * initWithConfigure replaces the three listeners and the kept entry on every call.
 */
#include "platform/offerwall/OfferWallAdapter.h"

#include <string>
#include <utility>

#include "platform/foundation/SystemLog.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "OfferWall";

void logUnsupported(std::string_view hook) {
  SystemLog::log(logSender, std::string(hook) + " is not offered by this adapter");
}

}  // namespace

int OfferWallAdapter::wallNetworkType() {
  logUnsupported("wallNetworkType");
  return 0;
}

void OfferWallAdapter::initWithConfigure(const Json& configure, std::weak_ptr<OfferWallReportReceiver> client,
                                         std::weak_ptr<OfferWallPointListener> pointListener,
                                         std::weak_ptr<OfferWallListener> wallListener) {
  wallClient_ = std::move(client);
  pointListener_ = std::move(pointListener);
  wallListener_ = std::move(wallListener);
  // Copied, so the adapter keeps the entry after the caller's Json goes away.
  wallConfigure_ = configure;
}

void OfferWallAdapter::prepareWall() { logUnsupported("prepareWall"); }

void OfferWallAdapter::openWall() { logUnsupported("openWall"); }

void OfferWallAdapter::queryWallPoints() { logUnsupported("queryWallPoints"); }

void OfferWallAdapter::spendWallPoints(int points) {
  // The amount is logged, so an unsupported spend still shows what was asked.
  logUnsupported("spendWallPoints:" + std::to_string(points));
}

std::shared_ptr<ViewController> OfferWallAdapter::presentingController() const {
  const auto listener = wallListener();
  // Null both when the wall listener is gone and when it has no controller, so callers must check
  // for null before presenting.
  return listener ? listener->wallPresentingController() : nullptr;
}

void OfferWallAdapter::reportWallOpened() const {
  // Keep the entry alive through the call: the receiver may re-initialise this adapter.
  const Json configure = wallConfigure_;
  if (const auto client = wallClient()) client->reportWallOpened(configure);
}

void OfferWallAdapter::reportWallFailed(const std::string& reason) const {
  // Each report locks its listener afresh, so a listener released between calls stops receiving
  // reports without an error.
  if (const auto client = wallClient()) client->reportWallFailed(reason);
}

void OfferWallAdapter::reportPoints(int points, int networkType) const {
  if (const auto listener = pointListener()) listener->reportPoints(points, networkType);
}

void OfferWallAdapter::reportPointsFailed(int networkType) const {
  if (const auto listener = pointListener()) listener->reportPointsFailed(networkType);
}

void OfferWallAdapter::reportPointsSpent(int result) const {
  if (const auto listener = pointListener()) listener->reportPointsSpent(result);
}

}  // namespace platform
