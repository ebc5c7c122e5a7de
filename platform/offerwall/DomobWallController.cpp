/*
 * Simulates the Domob wall controller. Presenting tells the delegate at once that loading started.
 * On a later main-loop turn it either builds and presents a NetworkWallScreen or reports a failure
 * with code 1 in the Domob error domain. Points checks likewise answer on a later turn from the
 * shared test controls and fail with code 2. Posted tasks hold only weak references, so a
 * controller released in between does nothing.
 */
#include "platform/offerwall/DomobWallController.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

namespace {

Error domobError(long long code, std::string description) {
  return Error{DomobWallController::errorDomain, code, std::move(description)};
}

}  // namespace

DomobWallController::DomobWallController(std::optional<std::string> publisherId, std::optional<std::string> userId)
    : publisherId_(std::move(publisherId)), userId_(std::move(userId)) {}

DomobWallController::TestControls& DomobWallController::testControls() {
  static TestControls controls;
  return controls;
}

void DomobWallController::resetForTesting() { testControls() = TestControls{}; }

void DomobWallController::presentOver(const std::shared_ptr<ViewController>& controller) {
  // shared_from_this needs the controller to be owned by a shared_ptr already; otherwise it throws
  // before the start callback is sent.
  const auto self = shared_from_this();
  if (const auto listener = delegate()) listener->domobWallDidStartLoading(*this);
  std::weak_ptr<DomobWallController> weak = self;
  std::weak_ptr<ViewController> over = controller;
  RunLoop::main().post([weak, over] {
    const auto wall = weak.lock();
    if (!wall) return;
    // A test failure wins over the missing-publisher check, and both are decided before any screen
    // is made.
    std::optional<std::string> failure = testControls().loadingFailure;
    if (!failure && !wall->publisherId_) failure = "no publisher id";
    std::shared_ptr<NetworkWallScreen> screen;
    if (!failure) {
      screen = std::make_shared<NetworkWallScreen>("Domob", wall->userId_);
      if (!screen->presentOver(over.lock(), true)) failure = "no controller to show the wall over";
    }
    if (failure) {
      if (const auto listener = wall->delegate()) listener->domobWallDidFailLoading(*wall, domobError(1, *failure));
      return;
    }
    // The close callback captures the weak pointer rather than the wall, so the screen that stores
    // the callback does not keep the wall alive.
    screen->setOnClose([weak] {
      const auto closed = weak.lock();
      if (!closed) return;
      if (const auto listener = closed->delegate()) listener->domobWallDidClose(*closed);
    });
    // Stored before finish is reported, so the delegate can read wallScreen from inside its
    // callback.
    wall->wallScreen_ = std::move(screen);
    if (const auto listener = wall->delegate()) listener->domobWallDidFinishLoading(*wall);
  });
}

void DomobWallController::checkPointsOnline() {
  std::weak_ptr<DomobWallController> weak = shared_from_this();
  RunLoop::main().post([weak] {
    const auto wall = weak.lock();
    if (!wall) return;
    const auto listener = wall->delegate();
    // Without a delegate nothing is reported, and the check result is dropped.
    if (!listener) return;
    const auto& controls = testControls();
    if (controls.pointsCheckFails) {
      listener->domobWallDidFailCheckingPoints(*wall, domobError(2, "the points check failed"));
    } else {
      listener->domobWallDidCheckPoints(*wall, controls.totalPoints, controls.consumedPoints);
    }
  });
}

}  // namespace platform
