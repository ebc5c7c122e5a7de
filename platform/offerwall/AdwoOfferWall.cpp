/*
 * Acts as an offer wall network's client whose answers come from test controls. Every call shares
 * one process-wide State holding the event targets, keywords, last error code, shown screen and
 * test controls. presentWall shows a screen and posts a login step to the main run loop, where the
 * test-chosen login code becomes the last error and event 1 fires; closing the screen fires event
 * 2. Points are spent from the test controls' balance.
 */
#include "platform/offerwall/AdwoOfferWall.h"

#include <map>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "Adwo";

struct Target {
  std::weak_ptr<void> object;
  std::function<void()> operation;
};

struct State {
  std::map<int, Target> targets;
  std::vector<std::string> keywords;
  int lastError = AdwoOfferWall::Successful;
  std::shared_ptr<NetworkWallScreen> screen;
  AdwoOfferWall::TestControls controls;
};

// Never destroyed: the network's client serves the process to its very end.
State& state() {
  static auto* value = new State;
  return *value;
}

void fire(int event) {
  const auto found = state().targets.find(event);
  if (found == state().targets.end()) return;
  const Target target = found->second;  // the operation may set a new target
  // An event fires only while its target object is alive and an operation is set; an event with no
  // target does nothing.
  const auto object = target.object.lock();
  if (object && target.operation) target.operation();
}

}  // namespace

bool AdwoOfferWall::setEventTarget(int event, std::weak_ptr<void> object, std::function<void()> operation) {
  // Only the login and dismiss events are accepted; setting one again replaces its target.
  if (event != EventLogin && event != EventDismiss) {
    state().lastError = InvalidEventFlag;
    return false;
  }
  state().targets[event] = Target{std::move(object), std::move(operation)};
  return true;
}

void AdwoOfferWall::setKeywords(std::vector<std::string> keywords) { state().keywords = std::move(keywords); }

const std::vector<std::string>& AdwoOfferWall::keywords() { return state().keywords; }

bool AdwoOfferWall::presentWall(const std::shared_ptr<ViewController>& controller, const std::string& publishId) {
  auto& s = state();
  if (s.controls.refusePresentCode) {
    s.lastError = *s.controls.refusePresentCode;
    return false;
  }
  // Only the id's length is checked, not its characters.
  if (publishId.size() != 32) {
    s.lastError = NotInitialized;
    return false;
  }
  auto screen = std::make_shared<NetworkWallScreen>(
      "Adwo", s.keywords.empty() ? std::nullopt : std::optional<std::string>(s.keywords.front()));
  if (!screen->presentOver(controller, true)) {
    s.lastError = NotReadyForShow;
    return false;
  }
  s.lastError = Successful;
  s.screen = screen;
  // The posted task holds the screen weakly, so a screen no longer held when it runs gets no login
  // step and no event 1.
  std::weak_ptr<ViewController> weak = screen;
  // A closing fires event 2; the failed-login path below removes this handler before closing the
  // wall itself.
  screen->setOnClose([] { fire(EventDismiss); });
  RunLoop::main().post([weak] {
    const auto shown = weak.lock();
    if (!shown) return;
    auto& current = state();
    current.lastError = current.controls.loginErrorCode;
    if (current.lastError != Successful) {
      // A wall that could not log in goes away unseen; it was never dismissed by the user.
      auto wall = std::static_pointer_cast<NetworkWallScreen>(shown);
      wall->setOnClose(nullptr);
      wall->close();
      SystemLog::log(logSender, "login failed with code " + std::to_string(current.lastError));
    }
    // Event 1 fires after a successful login and after a failed one alike; the last error tells
    // them apart.
    fire(EventLogin);
  });
  return true;
}

int AdwoOfferWall::lastErrorCode() { return state().lastError; }

bool AdwoOfferWall::consumePoints(int amount, int& currentPoints) {
  auto& s = state();
  if (s.controls.refuseConsumeCode) {
    s.lastError = *s.controls.refuseConsumeCode;
    return false;
  }
  // Negative amounts are refused; zero passes every check and just reads the balance.
  if (amount < 0) {
    s.lastError = ConsumptionNotAvailable;
    return false;
  }
  // The balance never goes below zero: an amount above it leaves the balance unchanged.
  if (amount > s.controls.points) {
    s.lastError = NotEnoughPoints;
    return false;
  }
  s.controls.points -= amount;
  currentPoints = s.controls.points;
  s.lastError = Successful;
  return true;
}

std::shared_ptr<NetworkWallScreen> AdwoOfferWall::wallScreen() { return state().screen; }

AdwoOfferWall::TestControls& AdwoOfferWall::testControls() { return state().controls; }

// Replacing the whole State drops targets, keywords, the screen and every test setting at once.
void AdwoOfferWall::resetForTesting() { state() = State{}; }

}  // namespace platform
