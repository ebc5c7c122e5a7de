/*
 * Drives the offer-wall aggregation client for the app. The list callback given at start or
 * refresh is kept, and the client reports the ordered wall entries back through wallListDidArrive.
 * Those entries are stored so a later showAdWall can open the one at configureIndex. An opening
 * needs a server-issued tid, records the requested type, and goes ahead only for type 1 with an
 * index inside the stored list. Open results come back through wallDidOpen and wallOpenDidFail to
 * the result block kept by the three-argument showAdWall. The client is made on first need, after
 * the network adapters are registered, and is replaced on refresh.
 */
#include "walls/OXAdWallManager.h"

#include <string>
#include <utility>
#include <variant>

#include "core/TipView.h"
#include "core/UserInfo.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/OfferWallClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabBarController.h"
#include "walls/OfferWallAdapterRegistration.h"
#include "walls/TabBarControllerHolder.h"

namespace ombrix {

namespace {

// The offer wall proper; other wall types are recorded and not opened.
constexpr int offerWallType = 1;

// A text reason is passed on as it is; an error becomes an object with its domain and code, plus
// its description only when it has one, e.g. {"domain": d, "code": c}.
platform::Json failureValue(const platform::OfferWallFailure& reason) {
  if (const auto* text = std::get_if<std::string>(&reason)) return *text;
  const auto& error = std::get<platform::Error>(reason);
  platform::Json value{{"domain", error.domain}, {"code", error.code}};
  if (error.description) value["description"] = *error.description;
  return value;
}

}  // namespace

std::shared_ptr<OXAdWallManager> OXAdWallManager::managerAdWall() {
  // Never destroyed: the manager and its client live to the very end of the process.
  static const auto* manager = new std::shared_ptr<OXAdWallManager>(std::make_shared<OXAdWallManager>());
  return *manager;
}

OXAdWallManager::OXAdWallManager() = default;

OXAdWallManager::~OXAdWallManager() = default;

// Registration runs before every client is made, but after the first call it does nothing. The
// client gets the manager as a weak delegate, so a manager not owned by a shared pointer hands it
// an empty reference.
std::shared_ptr<platform::OfferWallClient> OXAdWallManager::makeClient() {
  registerOfferWallAdapters();
  return std::make_shared<platform::OfferWallClient>(weak_from_this(), platform::Settings::current().appKey);
}

void OXAdWallManager::setOfferWallClient(std::shared_ptr<platform::OfferWallClient> client) {
  offerWallClient_ = std::move(client);
}

void OXAdWallManager::initOfferWallResult(AdWallListBlock block) {
  setWallListBlock(std::move(block));
  setCurrentWalltype(offerWallType);
  // An existing client is kept, so repeated calls only swap the list callback.
  if (!offerWallClient_) setOfferWallClient(makeClient());
}

void OXAdWallManager::refreshAllWall(AdWallListBlock block) {
  setWallListBlock(std::move(block));
  // Replacing the client drops the previous one, which stops at once.
  setOfferWallClient(makeClient());
}

void OXAdWallManager::showAdWall(int type) {
  // Without a tid the user sees a tip and nothing is recorded: the current type and the callbacks
  // stay as they were.
  if (!UserInfo::shareUserInfo().tid()) {
    TipView::showSoftTip("应用初始化失败，重启应用再试");
    return;
  }
  openWall(type);
}

void OXAdWallManager::showAdWall(int type, AdWallOpenResultBlock result, CloseBlock hasClose) {
  if (!UserInfo::shareUserInfo().tid()) {
    TipView::showSoftTip("应用初始化失败，重启应用再试");
    return;
  }
  setShowAdWallResultBlock(std::move(result));
  setCloseBlock(std::move(hasClose));
  openWall(type);
}

void OXAdWallManager::openWall(int type) {
  setCurrentWalltype(type);
  if (type != offerWallType) return;
  // A negative index wraps to a huge unsigned value, e.g. -1 becomes 4294967295, so it fails the
  // range check below just as an index past the list does.
  const auto index = static_cast<std::uint32_t>(configureIndex_);
  // Before the first list arrives the count is 0, so nothing opens.
  const std::size_t count = wallConfigures_ ? wallConfigures_->size() : 0;
  if (index >= count) return;
  if (offerWallClient_) offerWallClient_->openWallForConfigure(&(*wallConfigures_)[index]);
}

void OXAdWallManager::savePoint() {
  if (offerWallClient_) offerWallClient_->savePoints();
}

std::shared_ptr<platform::ViewController> OXAdWallManager::wallPresentingController() {
  const auto holder =
      std::dynamic_pointer_cast<TabBarControllerHolder>(platform::Application::sharedApplication().delegate());
  if (!holder) return nullptr;
  return holder->tabBarController();
}

void OXAdWallManager::wallConfigurationDidArrive() {
  // The configuration has arrived, so the network activity indicator is hidden before the walls
  // are shown.
  platform::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
  if (offerWallClient_) offerWallClient_->showWalls();
}

void OXAdWallManager::wallListDidArrive(const std::vector<WallConfigure>& configures) {
  // The callback sees the previous list in wallConfigures; it may also replace itself.
  const std::vector<WallConfigure> list = configures;
  if (const auto block = wallListBlock_) block(list);
  setWallConfigures(list);
}

void OXAdWallManager::wallOpenDidFail(const platform::OfferWallFailure& reason) {
  if (const auto block = showAdWallResultBlock_) block(platform::Json{{"error", failureValue(reason)}}, true);
}

void OXAdWallManager::wallDidOpen(const WallConfigure& configure) {
  (void)configure;
  // The opened entry is not passed on; the callback only learns that an opening succeeded.
  if (const auto block = showAdWallResultBlock_) block(std::nullopt, false);
}

void OXAdWallManager::wallConnectDidSucceed(const platform::Json& object) {
  (void)object;
  platform::NSLog("connection success");
}

}  // namespace ombrix
