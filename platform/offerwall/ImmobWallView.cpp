/*
 * Simulates the immob wall view. load counts the request and, on a later main-loop turn, tells the
 * delegate the content arrived or fails it with the test error code, or with 400 when there is no
 * ad unit. display presents a NetworkWallScreen at once over the delegate's controller, taking the
 * user id from the accountname attribute. queryScore answers later with the test score only for
 * the view's own ad unit.
 */
#include "platform/offerwall/ImmobWallView.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

namespace {

constexpr std::string_view logSender = "immob";

}  // namespace

ImmobWallView::ImmobWallView(std::optional<std::string> adUnitId) : adUnitId_(std::move(adUnitId)) {}

ImmobWallView::TestControls& ImmobWallView::testControls() {
  static TestControls controls;
  return controls;
}

void ImmobWallView::resetForTesting() { testControls() = TestControls{}; }

void ImmobWallView::load() {
  // Counted at call time, even when the view or the delegate is gone by the time the task runs.
  ++testControls().loads;
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().post([weak] {
    // weak_from_this yields a View pointer; casting back is valid because the pointer was taken
    // from this ImmobWallView.
    const auto view = std::static_pointer_cast<ImmobWallView>(weak.lock());
    if (!view) return;
    const auto delegate = view->delegate_.lock();
    if (!delegate) return;
    std::optional<int> code = testControls().loadErrorCode;
    if (!code && !view->adUnitId_) code = 400;  // no ad unit: nothing to load
    if (code) {
      delegate->immobViewDidFail(*view, *code);
    } else {
      delegate->immobViewDidReceiveContent(*view);
    }
  });
}

void ImmobWallView::display() {
  const auto delegate = delegate_.lock();
  const auto controller = delegate ? delegate->immobViewController(*this) : nullptr;
  std::optional<std::string> userId;
  // Only a string accountname is used; a missing or non-string one leaves the screen with no user
  // id.
  if (const auto name = userAttributes_.find("accountname"); name != userAttributes_.end() && name->is_string()) {
    userId = name->get<std::string>();
  }
  auto screen = std::make_shared<NetworkWallScreen>("immob", userId);
  if (!screen->presentOver(controller, true)) {
    SystemLog::log(logSender, "the wall cannot be shown: no controller to show it over");
    return;
  }
  wallScreen_ = std::move(screen);
}

void ImmobWallView::queryScore(const std::optional<std::string>& adUnitId) {
  std::weak_ptr<View> weak = weak_from_this();
  // known is fixed at call time, and an absent id never matches, even when the view's own ad unit
  // is absent too.
  RunLoop::main().post([weak, known = adUnitId.has_value() && adUnitId == adUnitId_] {
    const auto view = std::static_pointer_cast<ImmobWallView>(weak.lock());
    if (!view) return;
    if (const auto delegate = view->delegate_.lock()) {
      const auto& controls = testControls();
      if (known) {
        delegate->immobViewDidQueryScore(*view, controls.score, controls.scoreMessage);
      } else {
        delegate->immobViewDidQueryScore(*view, 0, std::string("unknown ad unit"));
      }
    }
  });
}

}  // namespace platform
