/*
 * Implements the Miidi client as static operations over one never-destroyed State holding the
 * publisher settings, the user parameter, the last shown screen and the test controls. Each
 * request posts a task to the main run loop and reports to the delegate passed with that call, not
 * to a stored one. showOffers needs both publisherId and appSecret from setPublisher, and it uses
 * the user parameter that is current when its task runs.
 */
#include "platform/offerwall/MiidiWall.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

namespace {

struct State {
  std::optional<std::string> publisherId;
  std::optional<std::string> appSecret;
  bool testMode = false;
  std::optional<std::string> userParameter;
  std::shared_ptr<NetworkWallScreen> screen;
  MiidiWall::TestControls controls;
};

// Never destroyed: the network's client serves the process to its very end.
State& state() {
  static auto* value = new State;
  return *value;
}

Error offersError(std::string description) { return Error{MiidiWall::errorDomain, 1, std::move(description)}; }

}  // namespace

void MiidiWall::setPublisher(std::optional<std::string> publisherId, std::optional<std::string> appSecret,
                             bool testMode) {
  state().publisherId = std::move(publisherId);
  state().appSecret = std::move(appSecret);
  state().testMode = testMode;
}

void MiidiWall::requestWallState(std::weak_ptr<MiidiWallDelegate> delegate) {
  RunLoop::main().post([delegate] {
    const auto listener = delegate.lock();
    if (!listener) return;
    // Copied before the calls, so a listener that changes the test controls does not alter this
    // answer.
    const auto answer = state().controls.wallState;
    if (answer) {
      listener->miidiWallStateDidArrive(*answer);
    } else {
      listener->miidiWallStateRequestDidFail();
    }
  });
}

void MiidiWall::setUserParameter(std::optional<std::string> userParameter) {
  state().userParameter = std::move(userParameter);
}

void MiidiWall::showOffers(const std::shared_ptr<ViewController>& controller,
                           std::weak_ptr<MiidiWallDelegate> delegate) {
  std::weak_ptr<ViewController> over = controller;
  RunLoop::main().post([over, delegate] {
    auto& s = state();
    std::optional<std::string> failure = s.controls.offersFailure;
    // A test failure takes precedence; after that, a missing publisher id or a missing secret
    // fails, while testMode plays no part.
    if (!failure && (!s.publisherId || !s.appSecret)) failure = "the publisher is not set";
    std::shared_ptr<NetworkWallScreen> screen;
    if (!failure) {
      screen = std::make_shared<NetworkWallScreen>("Miidi", s.userParameter);
      // over is weak, so a controller released before this turn counts as no controller.
      if (!screen->presentOver(over.lock(), true)) failure = "there is no screen to show the offers over";
    }
    const auto listener = delegate.lock();
    if (failure) {
      // On failure nothing is stored, so wallScreen keeps returning the previously shown screen.
      if (listener) listener->miidiOffersDidFail(offersError(*failure));
      return;
    }
    // The screen is stored and given its close callback whether or not the delegate is still
    // alive; the callback locks the delegate again when the screen closes.
    s.screen = screen;
    screen->setOnClose([delegate] {
      if (const auto closed = delegate.lock()) closed->miidiWallDidDismiss();
    });
    if (listener) {
      // Arrival is reported before show, and both come only after the screen is presented.
      listener->miidiOffersDidArrive();
      listener->miidiWallDidShow();
    }
  });
}

void MiidiWall::requestPoints(std::weak_ptr<MiidiWallDelegate> delegate) {
  RunLoop::main().post([delegate] {
    const auto listener = delegate.lock();
    if (!listener) return;
    const auto& controls = state().controls;
    if (controls.pointsRequestFails) {
      listener->miidiPointsRequestDidFail();
    } else {
      listener->miidiPointsDidArrive(controls.points, controls.pointName);
    }
  });
}

const std::optional<std::string>& MiidiWall::publisherId() { return state().publisherId; }
const std::optional<std::string>& MiidiWall::appSecret() { return state().appSecret; }
bool MiidiWall::testMode() { return state().testMode; }
const std::optional<std::string>& MiidiWall::userParameter() { return state().userParameter; }
std::shared_ptr<NetworkWallScreen> MiidiWall::wallScreen() { return state().screen; }

MiidiWall::TestControls& MiidiWall::testControls() { return state().controls; }

// Clears the publisher, the secret, test mode and the user parameter as well as the controls.
void MiidiWall::resetForTesting() { state() = State{}; }

}  // namespace platform
