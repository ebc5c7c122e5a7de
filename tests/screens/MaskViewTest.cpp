/*
 * Checks the static MaskView calls. showMaskInView puts a mask tagged 890 over a host view in
 * several forms: a colour, a colour with a size, a content view, or a colour with a button. A tap
 * on a mask without a button removes the mask, runs the callback once and stops the touch there. A
 * mask is not added while any view tagged 890 is found from the host, and that includes the host
 * itself. removeMaskInView takes away every MaskView child of the host, tagged or not, without
 * running callbacks.
 */
#include "screens/MaskView.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::Color;
using platform::Rect;
using platform::View;

class MaskViewTest : public platform::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeKeyWindow();
    // The host sits 20 points down in the window, so its bounds (origin 0,0) differ from its
    // frame, and the tests can tell which one the mask copies.
    host = View::make(Rect(0, 20, 320, 400));
    window->addSubview(host);
  }

  // mask() finds only the tagged mask. masks() counts MaskView children by type, so it also sees
  // an untagged mask added by hand.
  std::shared_ptr<MaskView> mask() const { return std::dynamic_pointer_cast<MaskView>(host->viewWithTag(890)); }
  int masks() const {
    int count = 0;
    for (const auto& child : host->subviews()) count += std::dynamic_pointer_cast<MaskView>(child) ? 1 : 0;
    return count;
  }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<View> host;
  platform::Driver driver;
  int removed = 0;
  // Counts the callback runs; it captures the fixture, which outlives every mask it shows.
  std::function<void()> onRemove = [this] { ++removed; };
};

TEST_F(MaskViewTest, ColourFormCoversTheViewAndGoesOnATouch) {
  MaskView::showMaskInView(*host, Color::black(), onRemove);
  auto shown = mask();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->superview(), host);
  EXPECT_EQ(shown->frame(), host->bounds());
  EXPECT_EQ(shown->backgroundColor(), Color::black());
  EXPECT_TRUE(driver.tap(shown));
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(mask(), nullptr);
  EXPECT_EQ(shown->superview(), nullptr);
}

TEST_F(MaskViewTest, TheTouchGoesNoFurther) {
  auto under = platform::Button::make(platform::ButtonType::Custom, Rect(0, 0, 320, 400));
  int taps = 0;
  under->addTarget(platform::ControlEventTouchUpInside, [&taps](platform::Control&) { ++taps; });
  host->addSubview(under);
  MaskView::showMaskInView(*host, Color::clear(), onRemove);
  // The mask covers the whole host, so the first tap at the centre lands on it and not on the
  // button: removed becomes 1 and taps stays 0.
  EXPECT_TRUE(driver.tapAt(platform::Point{160, 200}));
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(taps, 0);
  // Gone: the next touch reaches the button.
  EXPECT_TRUE(driver.tapAt(platform::Point{160, 200}));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(removed, 1);
}

TEST_F(MaskViewTest, ASecondMaskIsNotShownAndTheFirstKeepsItsCallback) {
  MaskView::showMaskInView(*host, Color::black(), onRemove);
  int second = 0;
  // Each later call, in every other form, is ignored: there is still one mask, it is still black,
  // and a tap runs only the first callback.
  MaskView::showMaskInView(*host, Color::white(), [&second] { ++second; });
  MaskView::showMaskInView(*host, Color::white(), platform::Size{10, 10}, [&second] { ++second; });
  MaskView::showMaskInView(*host, View::make(), [&second] { ++second; });
  MaskView::showMaskInView(*host, Color::white(), platform::Button::make(), [&second] { ++second; });
  EXPECT_EQ(masks(), 1);
  EXPECT_EQ(mask()->backgroundColor(), Color::black());
  driver.tap(mask());
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(MaskViewTest, AnyViewTaggedInsideCountsAsAMask) {
  auto inner = View::make(Rect(0, 0, 10, 10));
  inner->setTag(890);
  host->addSubview(inner);
  // A tagged view already below the host, or the host itself carrying the tag, is enough to stop a
  // new mask from being added.
  MaskView::showMaskInView(*host, Color::black(), onRemove);
  EXPECT_EQ(masks(), 0);
  host->setTag(890);
  inner->removeFromSuperview();
  MaskView::showMaskInView(*host, Color::black(), onRemove);
  EXPECT_EQ(masks(), 0);
}

TEST_F(MaskViewTest, WithAButtonTouchesOnTheMaskDoNothing) {
  auto button = platform::Button::make(platform::ButtonType::Custom, Rect(100, 300, 120, 40));
  int taps = 0;
  button->addTarget(platform::ControlEventTouchUpInside, [&taps](platform::Control&) { ++taps; });
  MaskView::showMaskInView(*host, Color::black(), button, onRemove);
  auto shown = mask();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->iKnowBtn(), button);
  EXPECT_EQ(button->superview(), shown);
  // The button keeps its own frame, which is now measured inside the mask.
  EXPECT_EQ(button->frame(), Rect(100, 300, 120, 40));
  // A tap on the mask away from the button neither removes it nor runs the callback.
  driver.tapAt(platform::Point{20, 100});
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(mask(), shown);
  // The button itself takes its touches.
  EXPECT_TRUE(driver.tap(button));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(mask(), shown);
}

TEST_F(MaskViewTest, SizeFormKeepsTheOrigin) {
  host->setBounds(Rect(0, 0, 320, 400));
  MaskView::showMaskInView(*host, Color::gray(), platform::Size{200, 100}, onRemove);
  auto shown = mask();
  ASSERT_TRUE(shown);
  // The mask takes its origin from the host's bounds (0,0) and takes its size from the argument.
  EXPECT_EQ(shown->frame(), Rect(0, 0, 200, 100));
  EXPECT_EQ(shown->backgroundColor(), Color::gray());
}

TEST_F(MaskViewTest, ContentFormShowsTheContentAsLargeAsTheMask) {
  auto content = View::make(Rect(5, 5, 50, 50));
  MaskView::showMaskInView(*host, content, onRemove);
  auto shown = mask();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->backgroundColor().has_value());
  EXPECT_EQ(content->superview(), shown);
  // The content's own (5,5,50,50) rectangle is replaced by the mask's bounds. The content form
  // sets no background colour.
  EXPECT_EQ(content->bounds(), shown->bounds());
  // A touch on the content reaches the mask through the responder chain.
  driver.tap(content);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(mask(), nullptr);
}

TEST_F(MaskViewTest, RemoveMaskInViewSkipsTheCallbacks) {
  MaskView::showMaskInView(*host, Color::black(), onRemove);
  // A second mask put there by hand, without the tag.
  host->addSubview(std::make_shared<MaskView>(host->bounds()));
  auto plain = View::make();
  host->addSubview(plain);
  EXPECT_EQ(masks(), 2);
  // Both MaskView children go, including the untagged one. The plain view stays, and the callback
  // does not run.
  MaskView::removeMaskInView(*host);
  EXPECT_EQ(masks(), 0);
  EXPECT_EQ(plain->superview(), host);
  EXPECT_EQ(removed, 0);
}

TEST_F(MaskViewTest, ACallbackMayDropTheHostView) {
  std::weak_ptr<View> weakHost = host;
  // The callback drops the last strong reference to the host. The tap must still finish, and
  // afterwards both the host and the mask are freed.
  MaskView::showMaskInView(*host, Color::black(), [this] { host->removeFromSuperview(); host.reset(); });
  auto shown = mask();
  std::weak_ptr<MaskView> weakMask = shown;
  shown.reset();
  EXPECT_TRUE(driver.tapAt(platform::Point{160, 200}));
  EXPECT_TRUE(weakHost.expired());
  EXPECT_TRUE(weakMask.expired());
}

TEST_F(MaskViewTest, WithoutACallbackATouchOnlyRemoves) {
  // A null callback is allowed; the tap only removes the mask.
  MaskView::showMaskInView(*host, Color::black(), nullptr);
  driver.tap(mask());
  EXPECT_EQ(mask(), nullptr);
}

}  // namespace
}  // namespace ombrix
