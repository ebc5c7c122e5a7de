/*
 * Keeps the YouMi client's settings and its latest wall screen in one State that is never
 * destroyed. launch stores the app id and secret, and isLaunched holds only when both were given.
 * showOffers needs that and enableWall; when either is missing, or the key window will not take
 * the screen, it posts `dismissed` to the main run loop. Otherwise the screen runs `dismissed`
 * when it closes and `shown` on a later turn.
 */
#include "platform/offerwall/YouMiWall.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/NetworkWallScreen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

struct State {
  std::optional<std::string> userId;
  bool isAppStore = true;
  std::optional<std::string> appId;
  std::optional<std::string> appSecret;
  bool wallEnabled = false;
  bool pointsManagerEnabled = false;
  std::shared_ptr<NetworkWallScreen> screen;
  YouMiWall::TestControls controls;
};

// Never destroyed: the network's client serves the process to its very end.
State& state() {
  static auto* value = new State;
  return *value;
}

}  // namespace

void YouMiWall::setUserId(std::optional<std::string> userId) { state().userId = std::move(userId); }
void YouMiWall::setIsAppStore(bool isAppStore) { state().isAppStore = isAppStore; }

void YouMiWall::launch(std::optional<std::string> appId, std::optional<std::string> appSecret) {
  state().appId = std::move(appId);
  state().appSecret = std::move(appSecret);
}

void YouMiWall::enableWall() { state().wallEnabled = true; }
void YouMiWall::enablePointsManager() { state().pointsManagerEnabled = true; }

void YouMiWall::showOffers(bool rewarded, std::function<void()> shown, std::function<void()> dismissed) {
  (void)rewarded;
  auto& s = state();
  std::shared_ptr<NetworkWallScreen> screen;
  if (isLaunched() && s.wallEnabled) {
    screen = std::make_shared<NetworkWallScreen>("YouMi", s.userId);
    // A screen the key window refuses is dropped, so the failure branch below treats it like a
    // client that is not launched.
    if (!screen->showInWindow(Application::sharedApplication().keyWindow())) screen.reset();
  }
  if (!screen) {
    SystemLog::log("YouMi", "the offers cannot be shown: the client is not launched, or there is no front window");
    // Posted rather than called, so the caller gets `dismissed` only after showOffers has
    // returned, as it gets `shown` on the success path.
    RunLoop::main().post([dismissed = std::move(dismissed)] {
      if (dismissed) dismissed();
    });
    return;
  }
  screen->setOnClose(std::move(dismissed));
  // Replaces any earlier screen; wallScreen hands this one out.
  s.screen = screen;
  std::weak_ptr<ViewController> weak = screen;
  RunLoop::main().post([weak, shown = std::move(shown)] {
    const auto onScreen = std::static_pointer_cast<NetworkWallScreen>(weak.lock());
    // `shown` runs only if the screen still exists and is still showing on that turn, so a wall
    // closed before then never reports itself shown.
    if (onScreen && onScreen->isShowing() && shown) shown();
  });
}

int YouMiWall::remainingPoints() { return state().controls.points; }

const std::optional<std::string>& YouMiWall::userId() { return state().userId; }
bool YouMiWall::isAppStore() { return state().isAppStore; }
bool YouMiWall::isLaunched() { return state().appId.has_value() && state().appSecret.has_value(); }
bool YouMiWall::isWallEnabled() { return state().wallEnabled; }
bool YouMiWall::isPointsManagerEnabled() { return state().pointsManagerEnabled; }
std::shared_ptr<NetworkWallScreen> YouMiWall::wallScreen() { return state().screen; }

YouMiWall::TestControls& YouMiWall::testControls() { return state().controls; }

void YouMiWall::resetForTesting() { state() = State{}; }

}  // namespace platform
