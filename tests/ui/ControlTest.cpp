/*
 * Checks controls. Actions registered with addTarget run for matching events in the order they
 * were added, and the tokens addTarget returns remove them. Touches become TouchDown, then
 * TouchUpInside or TouchUpOutside depending on where they end. Also covers hit testing past
 * disabled controls, per-state button values that fall back to the normal state, and a button that
 * survives its own action removing its screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/ui/FixtureBundle.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using ControlTest = test::UiTest;

// Begins at point and ends at releaseAt, both in window coordinates; a release outside the control
// makes it an outside touch-up. A failed ASSERT_TRUE only returns from this helper, so the calling
// test carries on.
void tapAt(const std::shared_ptr<Window>& window, Point point, Point releaseAt) {
  auto hit = window->hitTest(point);
  ASSERT_TRUE(hit);
  hit->touchesBegan(Touch{point, hit.get()});
  hit->touchesEnded(Touch{releaseAt, hit.get()});
}

TEST_F(ControlTest, ActionsRunForTheirEventsInOrder) {
  auto button = Button::make(ButtonType::Custom, Rect(0, 0, 50, 50));
  std::vector<std::string> log;
  button->addTarget(ControlEventTouchUpInside, [&](Control&) { log.push_back("up1"); });
  // One action can cover several events, and the token names that action for removeAction.
  auto token = button->addTarget(ControlEventTouchUpInside | ControlEventValueChanged, [&](Control&) { log.push_back("both"); });
  button->addTarget(ControlEventValueChanged, [&](Control&) { log.push_back("value"); });
  button->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(log, (std::vector<std::string>{"up1", "both"}));
  log.clear();
  button->sendActionsForControlEvents(ControlEventValueChanged);
  // For ValueChanged, the action registered for both events runs first because it was added before
  // "value".
  EXPECT_EQ(log, (std::vector<std::string>{"both", "value"}));
  button->removeAction(token);
  log.clear();
  // One send naming two events runs each remaining action once, in the order they were added.
  button->sendActionsForControlEvents(ControlEventTouchUpInside | ControlEventValueChanged);
  EXPECT_EQ(log, (std::vector<std::string>{"up1", "value"}));
  EXPECT_EQ(button->actionCount(ControlEventTouchUpInside), 1u);
  button->removeActions(ControlEventValueChanged);
  // allControlEvents is the union of the events that still have actions, here TouchUpInside alone.
  EXPECT_EQ(button->allControlEvents(), static_cast<unsigned>(ControlEventTouchUpInside));
}

TEST_F(ControlTest, ActionsAddedOrRemovedDuringDispatchWaitOrAreSkipped) {
  auto button = Button::make();
  int later = 0, removedRan = 0;
  Control::ActionToken second = 0;
  // During dispatch this action adds a new action and removes the next one. The test expects the
  // new one to wait until the next send, and the removed one never to run.
  button->addTarget(ControlEventTouchUpInside, [&](Control& sender) {
    sender.addTarget(ControlEventTouchUpInside, [&](Control&) { ++later; });
    static_cast<Button&>(sender).removeAction(second);
  });
  second = button->addTarget(ControlEventTouchUpInside, [&](Control&) { ++removedRan; });
  button->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(removedRan, 0);
  button->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(later, 1);
}

TEST_F(ControlTest, ATapSendsTouchUpInsideAndAReleaseOutsideDoesNot) {
  auto window = makeKeyWindow();
  auto button = Button::make(ButtonType::Custom, Rect(10, 10, 50, 50));
  window->addSubview(button);
  int inside = 0, outside = 0, down = 0;
  button->addTarget(ControlEventTouchUpInside, [&](Control&) { ++inside; });
  button->addTarget(ControlEventTouchUpOutside, [&](Control&) { ++outside; });
  // Adds 1 if the control is already highlighted when TouchDown fires and 100 otherwise, so a
  // total of 2 shows that both taps highlighted it first.
  button->addTarget(ControlEventTouchDown, [&](Control& c) { down += c.isHighlighted() ? 1 : 100; });
  tapAt(window, Point{20, 20}, Point{20, 20});
  // The same press, released far outside the button.
  tapAt(window, Point{20, 20}, Point{200, 200});
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(down, 2);
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTest, ADisabledButtonTakesNoTouchAndLetsItFallThrough) {
  auto window = makeKeyWindow();
  auto below = Button::make(ButtonType::Custom, Rect(0, 0, 100, 100));
  auto above = Button::make(ButtonType::Custom, Rect(0, 0, 100, 100));
  window->addSubview(below);
  window->addSubview(above);
  EXPECT_EQ(window->hitTest(Point{5, 5}), above);
  above->setEnabled(false);
  // A disabled control is passed over by hitTest, so the touch reaches the button underneath.
  EXPECT_EQ(window->hitTest(Point{5, 5}), below);
}

TEST_F(ControlTest, ABareButtonStillTakesTouchesThroughItsParts) {
  auto window = makeKeyWindow();
  auto button = Button::make(ButtonType::Custom, Rect(0, 0, 100, 100));
  button->setTitle("确定");
  window->addSubview(button);
  EXPECT_EQ(window->hitTest(Point{50, 50}), button);  // the title label takes no touch
}

TEST_F(ControlTest, StateValuesFallBackToNormal) {
  test::FixtureBundle bundle;
  auto button = Button::make();
  auto off = Image::named("check_off");
  auto on = Image::named("check_on");
  ASSERT_TRUE(off && on);
  button->setBackgroundImage(off);
  button->setBackgroundImage(on, ControlStateHighlighted);
  button->setTitle("确定");
  EXPECT_EQ(button->currentBackgroundImage(), off);
  button->setHighlighted(true);
  EXPECT_EQ(button->currentBackgroundImage(), on);
  EXPECT_EQ(button->currentTitle(), "确定");
  button->setHighlighted(false);
  button->setSelected(true);
  EXPECT_EQ(button->currentBackgroundImage(), off);  // no selected image: the normal one
  button->setBackgroundImage(on, ControlStateSelected);
  EXPECT_EQ(button->currentBackgroundImage(), on);
  button->setEnabled(false);
  button->setSelected(false);
  // Once the button is disabled, the disabled title is used, and the title label shows it too.
  button->setTitle("等待", ControlStateDisabled);
  EXPECT_EQ(button->currentTitle(), "等待");
  EXPECT_EQ(button->titleLabel()->text(), "等待");
  // Setting no image for a state clears it: the state shows the normal one again.
  button->setImage(on);
  button->setImage(off, ControlStateDisabled);
  EXPECT_EQ(button->currentImage(), off);
  button->setImage(nullptr, ControlStateDisabled);
  EXPECT_EQ(button->currentImage(), on);
  // The test expects sizeToFit to settle on 30 by 20 for this content.
  button->sizeToFit();
  EXPECT_EQ(button->frame().size, (Size{30, 20}));
}

TEST_F(ControlTest, AButtonThatPopsItsOwnScreenSurvivesItsAction) {
  auto window = makeKeyWindow();
  auto root = std::make_shared<ViewController>();
  auto navigation = NavigationController::make(root);
  window->setRootViewController(navigation);
  std::weak_ptr<Button> weakButton;
  bool stillThere = false;
  {
    auto pushed = std::make_shared<ViewController>();
    auto button = Button::make(ButtonType::Custom, Rect(0, 0, 100, 100));
    // Once this scope ends, only the view hierarchy keeps the button alive; the weak pointer lets
    // the test check that.
    weakButton = button;
    pushed->view()->addSubview(button);
    std::weak_ptr<NavigationController> weakNavigation = navigation;
    button->addTarget(ControlEventTouchUpInside, [weakNavigation, &stillThere](Control& sender) {
      // Capturing the navigation controller weakly keeps the action from holding it alive.
      if (auto nav = weakNavigation.lock()) nav->popViewController(true);
      stillThere = sender.isEnabled();  // the sender must still be alive here
    });
    navigation->pushViewController(pushed, false);
  }
  auto button = weakButton.lock();
  ASSERT_TRUE(button);
  const Point centre = button->convertPointTo(Point{50, 50}, nullptr);
  // Dropping the local reference before the tap leaves the pushed screen as the button's only
  // owner. The test expects the sender to stay alive until its action returns, even though that
  // action pops the screen.
  button.reset();
  tapAt(window, centre, centre);
  EXPECT_TRUE(stillThere);
  // After the action returns, the button is gone and the pushed screen has been popped.
  EXPECT_TRUE(weakButton.expired());
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace platform
