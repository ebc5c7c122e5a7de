/*
 * Implements the DianRu client as static operations over one process-wide State: the weak
 * delegate, whether start ran, the delegate's last answers, the shown screen and the test
 * controls. start stores the delegate and queries it on a later turn. showWall queries it again at
 * once, and it needs start to have run and an application key before it presents a
 * NetworkWallScreen. Point queries and spends run on a later main-loop turn; they read and lower
 * the test controls' points and report -1 on failure.
 */
#include "platform/offerwall/DianRuWall.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "DianRu";

struct State {
  std::weak_ptr<DianRuWallDelegate> delegate;
  bool started = false;
  DianRuWall::Asked asked;
  std::shared_ptr<NetworkWallScreen> screen;
  DianRuWall::TestControls controls;
};

// Never destroyed: the network's client serves the process to its very end.
State& state() {
  static auto* value = new State;
  return *value;
}

// Asks the delegate who the app and the user are; false when there is no delegate.
bool askDelegate() {
  // Every field of asked is overwritten together, so a delegate that now returns no key clears a
  // key it gave earlier.
  const auto delegate = state().delegate.lock();
  if (!delegate) return false;
  state().asked = DianRuWall::Asked{delegate->dianRuApplicationKey(), delegate->dianRuUserId(),
                                    delegate->dianRuDeviceClass()};
  return true;
}

}  // namespace

void DianRuWall::start(std::weak_ptr<DianRuWallDelegate> delegate) {
  state().delegate = std::move(delegate);
  state().started = true;
  // The first query waits for a later turn; a showWall call before then queries the delegate
  // anyway.
  RunLoop::main().post([] { askDelegate(); });
}

void DianRuWall::showWall(const std::shared_ptr<ViewController>& controller) {
  // Order matters: askDelegate runs only once started is true, and it refreshes asked before the
  // key is tested, so a key the delegate has dropped since start is caught.
  if (!state().started || !askDelegate() || !state().asked.applicationKey) {
    SystemLog::log(logSender, "the wall cannot be shown: the client has not been started with an application key");
    return;
  }
  auto screen = std::make_shared<NetworkWallScreen>("DianRu", state().asked.userId);
  if (!screen->presentOver(controller, true)) {
    SystemLog::log(logSender, "the wall cannot be shown: no controller to show it over");
    return;
  }
  // Kept only after a successful presentation, so wallScreen still returns the previous screen
  // when showing fails.
  state().screen = std::move(screen);
}

void DianRuWall::fetchRemainingPoints() {
  RunLoop::main().post([] {
    const auto delegate = state().delegate.lock();
    if (!delegate) return;
    const auto& controls = state().controls;
    // The points are read when the task runs, not when the fetch was asked, so a spend posted
    // earlier is already counted.
    delegate->dianRuScoreResult(controls.queryFails ? -1 : controls.points);
  });
}

void DianRuWall::spendPoints(int amount) {
  RunLoop::main().post([amount] {
    const auto delegate = state().delegate.lock();
    if (!delegate) return;
    auto& controls = state().controls;
    // Example: with 10 points, spending 4 reports 6 and leaves 6; spending 11 or -1 reports -1 and
    // leaves 10.
    if (controls.queryFails || amount < 0 || amount > controls.points) {
      delegate->dianRuSpendResult(-1);
      return;
    }
    controls.points -= amount;
    delegate->dianRuSpendResult(controls.points);
  });
}

std::shared_ptr<NetworkWallScreen> DianRuWall::wallScreen() { return state().screen; }
const DianRuWall::Asked& DianRuWall::lastAsked() { return state().asked; }

DianRuWall::TestControls& DianRuWall::testControls() { return state().controls; }

// Replaces the whole state, so the delegate, the started flag, the last answers and the kept
// screen are dropped along with the controls.
void DianRuWall::resetForTesting() { state() = State{}; }

}  // namespace platform
