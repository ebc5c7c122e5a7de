/*
 * Tests TipView's two kinds of notice on the key window: soft tips, which let taps through and
 * hide after two seconds, and blocking notices, which take taps and stay. Each test starts from a
 * reset shared Application with a fresh key window and a full-size screen view beneath any notice.
 * notices() lists the window's NoticeOverlay children in order, and tapReachesScreen hit-tests the
 * window's centre. Time moves only through RunLoop::main().advance, so scheduled hides fire at
 * exact simulated instants. The tests cover reusing a notice found by tag, several notices and
 * their hide timers interacting, notices on another view, and calls with no key window.
 */
#include "core/TipView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Window.h"

namespace ombrix {
namespace {

using platform::NoticeOverlay;
using platform::RunLoop;
using platform::seconds;

class TipViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the window is built, so no window or notice from an earlier test is
    // left over.
    platform::Application::sharedApplication().reset();
    window_ = platform::Window::make(platform::Application::mainScreenBounds());
    // A screen under the notices, to see whether taps reach it.
    screen_ = platform::View::make(window_->bounds());
    window_->addSubview(screen_);
    window_->makeKeyAndVisible();
  }
  void TearDown() override { platform::Application::sharedApplication().reset(); }

  // Only direct subviews of the window are listed, so a notice placed on another view is not
  // counted.
  std::vector<std::shared_ptr<NoticeOverlay>> notices() const {
    std::vector<std::shared_ptr<NoticeOverlay>> found;
    for (const auto& child : window_->subviews()) {
      if (auto notice = std::dynamic_pointer_cast<NoticeOverlay>(child)) found.push_back(notice);
    }
    return found;
  }

  // Whether a tap in the middle of the screen reaches the screen below the notices.
  bool tapReachesScreen() const {
    // The hit is screen_ only if no interactive notice covers the centre. A notice with user
    // interaction off is passed over.
    const auto hit = window_->hitTest(platform::Point{window_->bounds().midX(), window_->bounds().midY()});
    return hit == screen_;
  }

  static void advance(double secondsToPass) { RunLoop::main().advance(seconds(secondsToPass)); }

  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<platform::View> screen_;
};

// A soft tip has tag 891, text mode and a bold 14 font, takes no taps, is removed on hide, is
// shown animated and fills the window.
TEST_F(TipViewTest, SoftTipSettings) {
  TipView::showSoftTip("亲！你网络有问题");
  const auto shown = notices();
  ASSERT_EQ(shown.size(), 1u);
  const auto& notice = shown[0];
  EXPECT_EQ(notice->tag(), 891);
  EXPECT_EQ(notice->mode(), NoticeOverlay::Mode::Text);
  EXPECT_EQ(notice->labelText(), "亲！你网络有问题");
  EXPECT_EQ(notice->labelFont(), platform::Font::boldSystemFont(14));
  EXPECT_FALSE(notice->isUserInteractionEnabled());
  EXPECT_TRUE(notice->removeFromSuperViewOnHide());
  EXPECT_TRUE(notice->isShowing());
  EXPECT_TRUE(notice->lastShowAnimated());
  EXPECT_EQ(notice->frame(), window_->bounds());
  EXPECT_TRUE(tapReachesScreen());
}

// The hide fires at exactly 2.0 seconds: at 1.99 the notice is still there, and 0.01 later it is
// removed with an animation.
TEST_F(TipViewTest, SoftTipHidesAfterTwoSeconds) {
  TipView::showSoftTip("done");
  const auto notice = notices().at(0);
  advance(1.99);
  EXPECT_EQ(notices().size(), 1u);
  advance(0.01);
  EXPECT_TRUE(notices().empty());
  EXPECT_FALSE(notice->isShowing());
  EXPECT_TRUE(notice->lastHideAnimated());
  EXPECT_EQ(window_->viewWithTag(891), nullptr);
}

// The second tip at t=1 relabels the first notice. The first tip's hide still fires at t=2, and
// the second's at t=3 finds nothing to hide.
TEST_F(TipViewTest, SecondSoftTipReusesTheFirstAndItsHide) {
  TipView::showSoftTip("first");
  advance(1.0);
  TipView::showSoftTip("second");
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0]->labelText(), "second");
  // The first tip's hide still comes at its time.
  advance(0.99);
  EXPECT_EQ(notices().size(), 1u);
  advance(0.01);
  EXPECT_TRUE(notices().empty());
  // The second scheduled hide finds the notice gone and does no harm.
  advance(1.0);
  EXPECT_TRUE(notices().empty());
}

// A blocking notice uses the default font and takes taps. No hide is scheduled, so it is still
// there an hour later.
TEST_F(TipViewTest, BlockingNoticeSettingsAndItStays) {
  TipView::showBlockTip("保存中");
  const auto shown = notices();
  ASSERT_EQ(shown.size(), 1u);
  const auto& notice = shown[0];
  EXPECT_EQ(notice->tag(), 891);
  EXPECT_EQ(notice->mode(), NoticeOverlay::Mode::Text);
  EXPECT_EQ(notice->labelText(), "保存中");
  EXPECT_EQ(notice->labelFont(), NoticeOverlay::defaultLabelFont());
  EXPECT_TRUE(notice->isUserInteractionEnabled());
  EXPECT_TRUE(notice->removeFromSuperViewOnHide());
  EXPECT_TRUE(notice->lastShowAnimated());
  EXPECT_FALSE(tapReachesScreen());
  advance(3600);
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_FALSE(tapReachesScreen());
}

// The soft tip reuses the blocking notice and switches it to the soft settings. Its own 2-second
// hide, counted from t=5, removes the notice at t=7.
TEST_F(TipViewTest, SoftTipTakesOverABlockingNotice) {
  TipView::showBlockTip("保存中");
  advance(5);
  TipView::showSoftTip("保存成功");
  ASSERT_EQ(notices().size(), 1u);
  const auto notice = notices()[0];
  EXPECT_EQ(notice->labelText(), "保存成功");
  EXPECT_EQ(notice->labelFont(), platform::Font::boldSystemFont(14));
  EXPECT_TRUE(tapReachesScreen());
  advance(1.99);
  EXPECT_EQ(notices().size(), 1u);
  advance(0.01);
  EXPECT_TRUE(notices().empty());
}

// Timeline: a toast at t=0 and a blocking notice at t=1 give two notices. At t=1.5 the new toast
// reuses the blocking notice and the older toast goes. The older toast's hide at t=2 leaves the
// notice, and the new one's hide at t=3.5 removes it.
TEST_F(TipViewTest, ASoftTipTakesOverTheBlockingNoticeEvenWithAnEarlierToastStillUp) {
  // Saved, then edited and saved again within the first toast's two seconds.
  TipView::showSoftTip("保存成功");
  advance(1);
  TipView::showBlockTip("保存中");
  ASSERT_EQ(notices().size(), 2u);
  EXPECT_FALSE(tapReachesScreen());
  const auto blocking = notices()[1];
  advance(0.5);
  TipView::showSoftTip("保存成功");
  // One toast is seen: the blocking notice now shows it, and the older toast is gone.
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0], blocking);
  EXPECT_EQ(blocking->labelText(), "保存成功");
  EXPECT_EQ(blocking->labelFont(), platform::Font::boldSystemFont(14));
  EXPECT_TRUE(tapReachesScreen());
  advance(0.5);  // the older toast's own hide leaves the new one standing
  EXPECT_EQ(notices().size(), 1u);
  advance(1.5);
  EXPECT_TRUE(notices().empty());
  EXPECT_TRUE(tapReachesScreen());
}

// With two blocking notices, the soft tip relabels only the first. Its hide removes that one and
// leaves the second still blocking.
TEST_F(TipViewTest, TwoBlockingNoticesAndOneSoftTip) {
  TipView::showBlockTip("one");
  TipView::showBlockTip("two");
  const auto both = notices();
  ASSERT_EQ(both.size(), 2u);
  TipView::showSoftTip("tip");
  // The search by tag finds the first notice; the second keeps blocking.
  EXPECT_EQ(both[0]->labelText(), "tip");
  EXPECT_EQ(both[1]->labelText(), "two");
  EXPECT_FALSE(tapReachesScreen());
  advance(2.0);
  const auto left = notices();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], both[1]);
  EXPECT_FALSE(tapReachesScreen());
}

// hideAllFor returns how many notices it removed, here 2 and then 1. The tip's later scheduled
// hide then finds nothing.
TEST_F(TipViewTest, HideAllRemovesEveryNotice) {
  TipView::showBlockTip("解绑中");
  TipView::showBlockTip("another");
  EXPECT_EQ(NoticeOverlay::hideAllFor(window_, true), 2u);
  EXPECT_TRUE(notices().empty());
  EXPECT_TRUE(tapReachesScreen());

  TipView::showSoftTip("tip");
  EXPECT_EQ(NoticeOverlay::hideAllFor(window_, true), 1u);
  EXPECT_TRUE(notices().empty());
  advance(2.0);  // the tip's own hide finds it gone
  EXPECT_TRUE(notices().empty());
}

// A notice on a given view has tag 892, is reused by the second call, is shown without animation,
// fills that view and has no hide timer. A soft tip on the window does not touch it.
TEST_F(TipViewTest, NoticeOnAViewIsReused) {
  const auto view = platform::View::make(platform::Rect(0, 0, 200, 100));
  screen_->addSubview(view);
  TipView::showBlockTip("first", view);
  TipView::showBlockTip("second", view);
  ASSERT_EQ(view->subviews().size(), 1u);
  const auto notice = std::dynamic_pointer_cast<NoticeOverlay>(view->subviews()[0]);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->tag(), 892);
  EXPECT_EQ(notice->labelText(), "second");
  EXPECT_EQ(notice->mode(), NoticeOverlay::Mode::Text);
  EXPECT_EQ(notice->labelFont(), NoticeOverlay::defaultLabelFont());
  EXPECT_TRUE(notice->isUserInteractionEnabled());
  EXPECT_TRUE(notice->removeFromSuperViewOnHide());
  EXPECT_FALSE(notice->lastShowAnimated());
  EXPECT_EQ(notice->frame(), view->bounds());
  advance(3600);
  EXPECT_EQ(view->subviews().size(), 1u);
  // It does not count as a key-window notice.
  EXPECT_TRUE(notices().empty());
  TipView::showSoftTip("tip");
  EXPECT_EQ(notice->labelText(), "second");
}

// An absent text gives an absent label. The blocking call adds a second notice rather than reusing
// the tip.
TEST_F(TipViewTest, AbsentTextGivesAnEmptyLabel) {
  TipView::showSoftTip(std::nullopt);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_FALSE(notices()[0]->labelText());
  TipView::showBlockTip(std::nullopt);
  EXPECT_FALSE(notices()[1]->labelText());
}

// A plain view tagged 891 is not taken for a notice: a new notice is made, and hiding that notice
// leaves the plain view in place.
TEST_F(TipViewTest, AnotherViewWithTheTagIsNotANotice) {
  const auto plain = platform::View::make(platform::Rect(0, 0, 10, 10));
  plain->setTag(891);
  screen_->addSubview(plain);
  TipView::showSoftTip("tip");
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0]->labelText(), "tip");
  advance(2.0);
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(plain->superview(), screen_);
}

// With no key window nothing is shown, but each soft tip still schedules its hide: two timers
// wait, and both have fired after 2 seconds. The blocking calls add no timers.
TEST(TipViewWithoutWindowTest, NoticesWithoutAKeyWindowAreUnseenAndHarmless) {
  platform::Application::sharedApplication().reset();
  ASSERT_EQ(platform::Application::sharedApplication().keyWindow(), nullptr);
  TipView::showSoftTip("nobody sees this");
  TipView::showSoftTip("nor this");
  TipView::showBlockTip("nor this");
  TipView::showBlockTip("nor this", nullptr);
  // Only the two soft tips count here; the two blocking calls schedule nothing.
  EXPECT_EQ(RunLoop::main().pendingTimerCount(), 2u);
  RunLoop::main().advance(seconds(2.0));
  EXPECT_EQ(RunLoop::main().pendingTimerCount(), 0u);
}

}  // namespace
}  // namespace ombrix
