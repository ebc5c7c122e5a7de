/*
 * Reports the YJF wall to its delegate through weak references, so a delegate that has gone gets
 * nothing. Closing calls yjfWallDidClose. The first appearance posts one yjfWallDidOpen to the
 * main run loop with the test-forced status if there is one, else 1 when the client has initial
 * data and 0 otherwise.
 */
#include "platform/offerwall/YjfWallScreen.h"

#include "platform/foundation/RunLoop.h"
#include "platform/offerwall/YjfClient.h"

namespace platform {

YjfWallScreen::YjfWallScreen(std::weak_ptr<YjfWallScreenDelegate> delegate)
    : NetworkWallScreen("YJF", YjfClient::userSettings().coopInfo), delegate_(std::move(delegate)) {
  setOnClose([delegate = delegate_] {
    if (const auto listener = delegate.lock()) listener->yjfWallDidClose();
  });
}

void YjfWallScreen::viewDidAppear(bool animated) {
  NetworkWallScreen::viewDidAppear(animated);
  // Only the first appearance reports; a wall shown again after being covered says nothing more.
  if (openReported_) return;
  openReported_ = true;
  std::weak_ptr<ViewController> weak = shared_from_this();
  RunLoop::main().post([weak] {
    const auto screen = std::static_pointer_cast<YjfWallScreen>(weak.lock());
    if (!screen) return;
    const auto listener = screen->delegate_.lock();
    if (!listener) return;
    const auto forced = YjfClient::testControls().openStatus;
    listener->yjfWallDidOpen(forced ? *forced : (YjfClient::hasInitialData() ? 1 : 0));
  });
}

}  // namespace platform
