/*
 * Drives the network's offer-wall client through its static interface. prepareWall registers login
 * and dismiss callbacks and the user keyword, openWall asks the client to present the wall, and
 * the outcome of an opening arrives later through loginSelector. Points are read with a zero-point
 * consume call. Every failure is logged with the text of the client's last error code and reported
 * with one fixed failure text.
 */
#include "walls/AdwoWallAdapter.h"

#include <array>
#include <vector>

#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/AdwoOfferWall.h"
#include "walls/WallConfigureReading.h"

namespace ombrix {

namespace {

// The one text every reported wall failure carries; the detailed reason only reaches the log.
constexpr const char* failureText = "请求安沃积分墙失败";

// Entry n is the text for error code n, so the order of the entries matters.
constexpr std::array<const char*, 22> errorTexts = {
    "successful",
    "offer wall is disabled",
    "login connection failed",
    "offer wall has not been loginned",
    "offer wall is not initialized",
    "offer wall has been loginned",
    "unknown error",
    "invalid event flag",
    "app list request failed",
    "app list response failed",
    "app list parameter malformatted",
    "app list is being requested",
    "offer wall is not ready for show",
    "keywords malformatted",
    "current device has not enough space to save resource",
    "resource malformatted",
    "resource load failed",
    "you are have already loginned",
    "exceed max show count",
    "exceed max login count",
    "you have not enough points",
    "points consumption is not available",
};

}  // namespace

std::string AdwoWallAdapter::errorCodeText(int code) {
  // Negative or too-large codes, for example 22, get a generic text with the number instead of
  // reading past the table.
  if (code < 0 || static_cast<std::size_t>(code) >= errorTexts.size()) {
    return "unknown error code " + std::to_string(code);
  }
  return errorTexts[static_cast<std::size_t>(code)];
}

void AdwoWallAdapter::prepareWall() {
  const auto self = shared_from_this();
  // The callbacks hold only a weak reference, so registering them does not keep the adapter alive,
  // and once it is gone they do nothing. The cast is valid because the pointer came from this
  // AdwoWallAdapter.
  std::weak_ptr<OfferWallAdapter> weak = self;
  platform::AdwoOfferWall::setEventTarget(platform::AdwoOfferWall::EventLogin, self, [weak] {
    if (const auto adapter = std::static_pointer_cast<AdwoWallAdapter>(weak.lock())) adapter->loginSelector();
  });
  platform::AdwoOfferWall::setEventTarget(platform::AdwoOfferWall::EventDismiss, self, [weak] {
    if (const auto adapter = std::static_pointer_cast<AdwoWallAdapter>(weak.lock())) adapter->dismissSelector();
  });
  std::vector<std::string> keywords;
  // The user id, when present, is the only keyword; with none the client gets an empty list.
  if (const auto userId = wallUserId()) keywords.push_back(*userId);
  platform::AdwoOfferWall::setKeywords(std::move(keywords));
}

void AdwoWallAdapter::openWall() {
  const std::string publishId = wallKey(wallConfigure()).value_or("");
  // A true result only means the request was accepted, so nothing is reported here; loginSelector
  // reports the opening or the failure. A missing key is passed as an empty id.
  if (!platform::AdwoOfferWall::presentWall(presentingController(), publishId)) {
    platform::NSLog("Initialization error, because " + errorCodeText(platform::AdwoOfferWall::lastErrorCode()));
    reportWallFailed(failureText);
    return;
  }
  platform::NSLog("Initialization successfully!");
}

void AdwoWallAdapter::loginSelector() {
  const int code = platform::AdwoOfferWall::lastErrorCode();
  // The login event carries no status of its own, so the client's last error code decides: 0 is
  // success.
  if (code != 0) {
    platform::NSLog("Login failed, because " + errorCodeText(code));
    reportWallFailed(failureText);
    return;
  }
  platform::NSLog("Login successfully!");
  reportWallOpened();
}

void AdwoWallAdapter::dismissSelector() { platform::NSLog("I know, the wall is dismissed!"); }

void AdwoWallAdapter::queryWallPoints() {
  int points = 0;
  // Consuming zero points reads the balance into points without spending any.
  if (platform::AdwoOfferWall::consumePoints(0, points)) {
    platform::NSLog("Current points: " + std::to_string(points));
    reportPoints(points, wallNetworkType());
    return;
  }
  platform::NSLog("Fetch current points failed, because " + errorCodeText(platform::AdwoOfferWall::lastErrorCode()));
  reportPointsFailed(wallNetworkType());
}

}  // namespace ombrix
