/*
 * Tests NoticeOverlay on a UiTest key window, with advance() driving the clock. showAddedTo puts
 * the overlay over its parent as the last subview, filling the parent's bounds. hide can be
 * immediate or delayed and detaches the overlay only when asked. hideAllFor clears a view's own
 * overlays, and a scheduled hide keeps the overlay alive until it fires.
 */
#include <gtest/gtest.h>

#include "platform/ui/NoticeOverlay.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using NoticeOverlayTest = test::UiTest;

TEST_F(NoticeOverlayTest, ShowCoversTheViewAsItsLastChild) {
  auto window = makeKeyWindow();
  window->addSubview(View::make(Rect(0, 0, 10, 10)));
  auto overlay = NoticeOverlay::showAddedTo(window, true);
  // As the last subview, the overlay is drawn above its siblings and is hit-tested before them.
  EXPECT_EQ(window->subviews().back(), overlay);
  EXPECT_EQ(overlay->frame(), window->bounds());
  EXPECT_TRUE(overlay->isShowing());
  EXPECT_TRUE(overlay->lastShowAnimated());
  EXPECT_EQ(overlay->labelFont(), Font::boldSystemFont(16));
  EXPECT_EQ(overlay->mode(), NoticeOverlay::Mode::Indeterminate);
  // Indeterminate mode shows the activity indicator, and switching to Text mode hides it.
  EXPECT_FALSE(overlay->indicator()->isHidden());
  overlay->setMode(NoticeOverlay::Mode::Text);
  EXPECT_TRUE(overlay->indicator()->isHidden());
}

TEST_F(NoticeOverlayTest, WithoutAParentItHasNoSizeAndStillHidesOnTime) {
  auto overlay = NoticeOverlay::showAddedTo(nullptr, true);
  std::weak_ptr<NoticeOverlay> weak = overlay;
  // With no parent there are no bounds to fill, so the frame stays an empty Rect.
  EXPECT_EQ(overlay->frame(), Rect{});
  overlay->hide(true, 2.0);
  overlay.reset();
  ASSERT_FALSE(weak.expired());  // the scheduled hide keeps it
  advance(2.0);
  EXPECT_TRUE(weak.expired());
}

TEST_F(NoticeOverlayTest, TakesTouchesUnlessToldNotTo) {
  auto window = makeKeyWindow();
  auto button = View::make(Rect(0, 0, 100, 100));
  window->addSubview(button);
  auto overlay = NoticeOverlay::showAddedTo(window, false);
  // Because the overlay covers the button, the point (50, 50) hits the overlay until user
  // interaction is turned off, and then it falls through to the button.
  EXPECT_EQ(window->hitTest(Point{50, 50}), overlay);
  overlay->setUserInteractionEnabled(false);
  EXPECT_EQ(window->hitTest(Point{50, 50}), button);
}

// Hiding without the remove flag leaves the overlay attached to its parent but no longer showing.
TEST_F(NoticeOverlayTest, HideRemovesFromTheParentOnlyWhenAsked) {
  auto window = makeKeyWindow();
  auto kept = NoticeOverlay::showAddedTo(window, false);
  kept->hide(false);
  EXPECT_EQ(kept->superview(), window);
  EXPECT_FALSE(kept->isShowing());
  auto removed = NoticeOverlay::showAddedTo(window, false);
  removed->setRemoveFromSuperViewOnHide(true);
  removed->hide(true);
  EXPECT_EQ(removed->superview(), nullptr);
  EXPECT_TRUE(removed->lastHideAnimated());
}

// The first hide, asked for at t=0, fires at t=2 and is not pushed back by the second hide asked
// for at t=1. After 1 + 0.999 = 1.999 s the overlay is still there, and 0.001 s later it is gone.
// Label changes made in the meantime still apply.
TEST_F(NoticeOverlayTest, AnEarlierScheduledHideStaysInForce) {
  auto window = makeKeyWindow();
  auto overlay = NoticeOverlay::showAddedTo(window, true);
  overlay->setTag(891);
  overlay->setRemoveFromSuperViewOnHide(true);
  overlay->setLabelText("first");
  overlay->hide(true, 2.0);
  advance(1.0);
  overlay->setLabelText("second");
  overlay->hide(true, 2.0);
  advance(0.999);
  EXPECT_EQ(window->viewWithTag(891), overlay);
  EXPECT_EQ(overlay->labelText(), "second");
  advance(0.001);
  EXPECT_EQ(window->viewWithTag(891), nullptr);  // 2 s after the first hide was asked for
  advance(1.0);                                  // the second hide finds nothing to do
  EXPECT_EQ(window->viewWithTag(891), nullptr);
}

TEST_F(NoticeOverlayTest, HideAllRemovesEveryOverlayOfTheViewOnly) {
  auto window = makeKeyWindow();
  auto other = View::make(Rect(0, 0, 50, 50));
  window->addSubview(other);
  auto a = NoticeOverlay::showAddedTo(window, true);
  auto b = NoticeOverlay::showAddedTo(window, true);
  b->setRemoveFromSuperViewOnHide(true);
  auto nested = NoticeOverlay::showAddedTo(other, false);
  // Counts the two overlays directly on window, removing both even though only b asked to be
  // removed on hide. The overlay on "other" is a grandchild and is left alone.
  EXPECT_EQ(NoticeOverlay::hideAllFor(window, true), 2u);
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(nested->superview(), other);
  ASSERT_EQ(window->subviews().size(), 1u);
  // A null view has no overlays and gives 0.
  EXPECT_EQ(NoticeOverlay::hideAllFor(nullptr, true), 0u);
}

TEST_F(NoticeOverlayTest, AbsentTextLeavesTheLabelEmpty) {
  auto overlay = NoticeOverlay::showAddedTo(makeKeyWindow(), false);
  // A null label text stays absent rather than becoming an empty string.
  overlay->setLabelText(std::nullopt);
  EXPECT_FALSE(overlay->labelText().has_value());
}

}  // namespace
}  // namespace platform
