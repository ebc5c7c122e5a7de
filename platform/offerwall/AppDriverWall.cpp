/*
 * Serves a second offer wall network's client from one process-wide State. showWall records each
 * call, then shows a screen only for a site that gives all three ids. Controllers answer score
 * queries from the test controls; each answer is posted to the main run loop and delivered to the
 * delegate, with both controller and delegate held weakly.
 */
#include "platform/offerwall/AppDriverWall.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

namespace {

struct State {
  std::shared_ptr<NetworkWallScreen> screen;
  std::optional<AppDriverWall::ShowCall> lastShowCall;
  AppDriverWall::TestControls controls;
};

// Never destroyed: the network's client serves the process to its very end.
State& state() {
  static auto* value = new State;
  return *value;
}

// A site counts as complete only when siteId, siteKey and mediaId all test true; the user
// identifier is not needed.
bool complete(const AppDriverSite& site) { return site.siteId && site.siteKey && site.mediaId; }

}  // namespace

AppDriverWallController::AppDriverWallController(AppDriverSite site, bool sandbox, bool reward,
                                                 std::weak_ptr<AppDriverWallControllerDelegate> delegate)
    : site_(std::move(site)), sandbox_(sandbox), reward_(reward), delegate_(std::move(delegate)) {}

void AppDriverWallController::queryScore() {
  // shared_from_this needs the controller to be owned by a shared_ptr, as makeWallController makes
  // it.
  std::weak_ptr<AppDriverWallController> weak = shared_from_this();
  RunLoop::main().post([weak] {
    const auto wall = weak.lock();
    // A controller or delegate gone before the posted task runs gets no answer at all.
    if (!wall) return;
    const auto listener = wall->delegate_.lock();
    if (!listener) return;
    const auto& controls = state().controls;
    // An incomplete site fails the query with code 1 of the wall's error domain, just as a
    // test-forced failure does.
    if (controls.scoreQueryFails || !complete(wall->site_)) {
      listener->appDriverScoreQueryDidFail(*wall, Error{AppDriverWall::errorDomain, 1, "the score query failed"});
    } else {
      listener->appDriverScoreDidArrive(*wall, controls.score);
    }
  });
}

std::shared_ptr<AppDriverWallController> AppDriverWall::makeWallController(
    AppDriverSite site, bool sandbox, bool reward, std::weak_ptr<AppDriverWallControllerDelegate> delegate) {
  return std::make_shared<AppDriverWallController>(std::move(site), sandbox, reward, std::move(delegate));
}

void AppDriverWall::showWall(const std::shared_ptr<ViewController>& controller, const AppDriverSite& site,
                             bool reward, bool sandbox) {
  // Recorded before any check, so tests also see calls that were refused.
  state().lastShowCall = ShowCall{site, reward, sandbox};
  if (!complete(site)) {
    SystemLog::log("AppDriver", "the wall cannot be shown: the site is not fully given");
    return;
  }
  auto screen = std::make_shared<NetworkWallScreen>("AppDriver", site.userIdentifier);
  // A refused presentation leaves any previously stored screen in place.
  if (!screen->presentOver(controller, true)) {
    SystemLog::log("AppDriver", "the wall cannot be shown: no controller to show it over");
    return;
  }
  state().screen = std::move(screen);
}

std::shared_ptr<NetworkWallScreen> AppDriverWall::wallScreen() { return state().screen; }
const std::optional<AppDriverWall::ShowCall>& AppDriverWall::lastShowCall() { return state().lastShowCall; }

AppDriverWall::TestControls& AppDriverWall::testControls() { return state().controls; }

// Resets the screen, the recorded call and the test controls together.
void AppDriverWall::resetForTesting() { state() = State{}; }

}  // namespace platform
