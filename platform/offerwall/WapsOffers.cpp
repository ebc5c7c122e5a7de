/*
 * Simulates the Waps network's client as process-wide state driven by static calls. connect
 * records the ids and finishes on a later main-run-loop turn, then posts success or failure
 * notifications. A showOffers call made while connecting is parked and shown once the connection
 * succeeds. Points are fetched asynchronously and posted as notifications. Test controls inside
 * the same state decide whether the connect and the points query fail, and how many points are
 * reported.
 */
#include "platform/offerwall/WapsOffers.h"

#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "Waps";

struct State {
  std::optional<std::string> appId;
  std::optional<std::string> channelId;
  std::optional<std::string> userId;
  bool connected = false;
  bool connecting = false;
  // The controller of an offer wall asked for while connecting: it is shown over it once
  // connected. Not owned: a controller that is gone by then gets no wall.
  std::optional<std::weak_ptr<ViewController>> waitingOffers;
  std::shared_ptr<NetworkWallScreen> screen;
  WapsOffers::TestControls controls;
};

// Never destroyed: the network's client serves the process to its very end.
State& state() {
  static auto* value = new State;
  return *value;
}

// The wall screen over `controller`, at once.
void showOffersNow(const std::shared_ptr<ViewController>& controller) {
  // The screen shows the user id stored by the last connect.
  auto screen = std::make_shared<NetworkWallScreen>("Waps", state().userId);
  // A screen that can't be presented is dropped, not kept.
  if (!screen->presentOver(controller, true)) {
    SystemLog::log(logSender, "the offers cannot be shown: no controller to show them over");
    return;
  }
  // Closing the wall announces it and then refreshes points, so listeners see the updated balance.
  screen->setOnClose([] {
    NotificationCenter::defaultCenter().post(WapsOffers::offersClosedNotification);
    WapsOffers::fetchPoints();
  });
  // Holds the screen in state so it outlives this call; a new wall replaces the previous screen.
  state().screen = std::move(screen);
}

}  // namespace

void WapsOffers::connect(std::optional<std::string> appId, std::optional<std::string> channelId,
                         std::optional<std::string> userId) {
  auto& s = state();
  s.appId = std::move(appId);
  s.channelId = std::move(channelId);
  s.userId = std::move(userId);
  // Until the posted task runs, showOffers parks its controller instead of refusing.
  s.connecting = true;
  RunLoop::main().post([] {
    auto& current = state();
    current.connecting = false;
    // Connecting needs an app id and no forced failure from the test controls.
    current.connected = current.appId.has_value() && !current.controls.connectFails;
    // The parked request is cleared whatever the outcome, so a failed connect drops it after
    // logging.
    const auto waiting = std::exchange(current.waitingOffers, std::nullopt);
    if (current.connected) {
      // The weak controller yields nullptr if it has gone by now.
      if (waiting) showOffersNow(waiting->lock());
      NotificationCenter::defaultCenter().post(connectSuccessNotification);
      fetchPoints();
      return;
    }
    if (waiting) SystemLog::log(logSender, "the offers cannot be shown: the connection failed");
    NotificationCenter::defaultCenter().post(connectFailedNotification);
  });
}

void WapsOffers::showOffers(const std::shared_ptr<ViewController>& controller) {
  auto& s = state();
  if (s.connecting) {
    // Only the latest controller is kept; an earlier parked request is replaced.
    s.waitingOffers = controller;
    return;
  }
  if (!s.connected) {
    SystemLog::log(logSender, "the offers cannot be shown before a successful connect");
    return;
  }
  showOffersNow(controller);
}

void WapsOffers::fetchPoints() {
  RunLoop::main().post([] {
    const auto& current = state();
    // Not being connected and a forced failure both give the failure notification.
    if (!current.connected || current.controls.pointsFail) {
      NotificationCenter::defaultCenter().post(pointsFailedNotification);
      return;
    }
    // The point value comes from the test controls.
    const Points points{current.controls.points, "points"};
    NotificationCenter::defaultCenter().post(pointsArrivedNotification, &points);
  });
}

bool WapsOffers::isConnected() { return state().connected; }
bool WapsOffers::isConnecting() { return state().connecting; }
const std::optional<std::string>& WapsOffers::appId() { return state().appId; }
const std::optional<std::string>& WapsOffers::channelId() { return state().channelId; }
const std::optional<std::string>& WapsOffers::userId() { return state().userId; }
std::shared_ptr<NetworkWallScreen> WapsOffers::wallScreen() { return state().screen; }

WapsOffers::TestControls& WapsOffers::testControls() { return state().controls; }

// Replaces the whole state, including test controls and any kept screen.
void WapsOffers::resetForTesting() { state() = State{}; }

}  // namespace platform
