/*
 * Checks that ScreenWalk gathers the views on screen in the key window and on the keyboard, each
 * with its frame in screen points, the part left visible by clipping, its depth and whether it
 * gets a line of its own. It also checks that ViewDescription's text serves the screen dump and
 * the driver's text queries alike. Badge is a view class the toolkit knows nothing of, so
 * everything shown about it comes from its own describe(). Each test builds its views under the
 * key window made in SetUp before walking the application.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScreenWalk.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewDescription.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using test::UiTest;

// A view class of a kind the toolkit does not know: what it shows comes from its own
// description alone.
class Badge : public View {
 public:
  using View::View;
  // The class name opens the description line, as in the expected "Badge ..." string of the first
  // test.
  std::string className() const override { return "Badge"; }
  void describe(ViewDescription& description) const override {
    // With count "3" this adds the text "3 new". That text is quoted in the line and is the only
    // entry in texts().
    description.addText(count_ + " new");
    // A word prints bare after the quoted texts, as "lit" does, and texts() does not return it.
    if (lit_) description.addWord("lit");
  }
  void setCount(std::string count) { count_ = std::move(count); }
  void setLit(bool lit) { lit_ = lit; }
  // Lets the test see that the driver's tap reached this view and not some other one.
  void touchesEnded(const Touch&) override { ++taps; }
  int taps = 0;

 private:
  // Until setCount is called the description reads "0 new".
  std::string count_ = "0";
  bool lit_ = false;
};

class ScreenWalkTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeKeyWindow();
  }
  // Finds the item for the view itself, skipping the items for which isPart() holds. It returns
  // nullptr when the walk left the view out. The pointer points into the given vector, so it is
  // good only while that vector lives.
  static const ScreenItem* itemOf(const std::vector<ScreenItem>& items, const std::shared_ptr<View>& view) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const ScreenItem& i) { return i.view == view && !i.isPart(); });
    return found == items.end() ? nullptr : &*found;
  }
  std::shared_ptr<Window> window;
};

TEST_F(ScreenWalkTest, AViewClassDescribesItselfOnceForTheScreenAndForTouches) {
  auto badge = std::make_shared<Badge>(Rect(250, 100, 60, 30));
  badge->setCount("3");
  badge->setLit(true);
  badge->setAccessibilityLabel("mail");
  badge->setTag(7);
  window->addSubview(badge);

  // The expected order is class name, quoted texts, bare words, then name= from the accessibility
  // label and tag= from the tag.
  EXPECT_EQ(ViewDescription::of(*badge).line(), "Badge \"3 new\" lit name=\"mail\" tag=7");
  EXPECT_EQ(ViewDescription::of(*badge).texts(), std::vector<std::string>{"3 new"}) << "found by its text, not by its name";
  Driver driver;
  // The two leading spaces place the badge one level under the window in the dump.
  EXPECT_NE(driver.dumpScreen().find("  Badge \"3 new\" lit name=\"mail\" tag=7"), std::string::npos) << driver.dumpScreen();
  EXPECT_EQ(driver.find(ViewQuery::text("3 new")), badge);
  // A query for only part of the text, "new", still reaches the badge and taps it.
  ASSERT_TRUE(driver.tap(ViewQuery::text("new")));
  EXPECT_EQ(badge->taps, 1);
}

TEST_F(ScreenWalkTest, ClippingAndHidingDecideWhatIsOnScreen) {
  // A clipping box with a label half outside it.
  auto box = View::make(Rect(0, 100, 100, 50));
  box->setClipsToBounds(true);
  // The label's frame is relative to the box at y 100, so on screen it sits at (50, 100). The box
  // is 100 wide, so only x 50 to 100 shows.
  auto half = Label::make(Rect(50, 0, 100, 20));
  half->setText("half");
  box->addSubview(half);
  // A clipping box below the screen hides all it holds; one that does not clip does not.
  auto below = View::make(Rect(0, 900, 320, 50));
  below->setClipsToBounds(true);
  // -850 inside a parent at y 900 puts the label at y 50, which is on screen. The parent clips to
  // its own bounds, though, and those lie below the screen.
  auto sunk = Label::make(Rect(0, -850, 320, 20));
  below->addSubview(sunk);
  auto open = View::make(Rect(0, 900, 320, 50));
  open->setAccessibilityLabel("open");
  // -800 inside a parent at y 900 puts the label at y 100, fully visible, because this parent does
  // not clip.
  auto reaching = Label::make(Rect(0, -800, 320, 20));
  reaching->setText("reaching");
  open->addSubview(reaching);
  auto hidden = Label::make(Rect(0, 300, 320, 20));
  hidden->setHidden(true);
  auto button = Button::make(ButtonType::Custom, Rect(0, 400, 100, 40));
  button->setTitle("ok");
  for (const auto& view : {box, below, open, std::static_pointer_cast<View>(hidden), std::static_pointer_cast<View>(button)}) {
    window->addSubview(view);
  }

  const ScreenWalk walk(Application::sharedApplication());
  const auto* halfItem = itemOf(walk.inWindows(), half);
  ASSERT_NE(halfItem, nullptr);
  EXPECT_EQ(halfItem->frame, Rect(50, 100, 100, 20));
  EXPECT_EQ(halfItem->visible, Rect(50, 100, 50, 20)) << "what the box lets show";
  EXPECT_EQ(halfItem->depth, 1) << "under the window; the plain box has no line";
  EXPECT_TRUE(halfItem->listed);
  EXPECT_EQ(itemOf(walk.inWindows(), box)->listed, false) << "a plain container";
  EXPECT_EQ(itemOf(walk.inWindows(), below), nullptr);
  EXPECT_EQ(itemOf(walk.inWindows(), sunk), nullptr) << "inside a clipping view off the screen";
  EXPECT_EQ(itemOf(walk.inWindows(), open), nullptr) << "off the screen";
  ASSERT_NE(itemOf(walk.inWindows(), reaching), nullptr) << "reaches onto the screen from a parent that does not clip";
  EXPECT_EQ(itemOf(walk.inWindows(), reaching)->visible, Rect(0, 100, 320, 20));
  EXPECT_EQ(itemOf(walk.inWindows(), hidden), nullptr);
  ASSERT_NE(itemOf(walk.inWindows(), button->titleLabel()), nullptr) << "a touch can still find the title label";
  EXPECT_FALSE(itemOf(walk.inWindows(), button->titleLabel())->listed) << "the button's line tells its title";
  // No view is first responder, so no keyboard is up and nothing rides on it.
  EXPECT_TRUE(walk.onKeyboard().empty());

  const std::string screen = ScreenText::screen(Application::sharedApplication());
  EXPECT_NE(screen.find("  Label \"half\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("  Label \"reaching\""), std::string::npos) << screen;
  // The off-screen view's accessibility label must not appear in the text either.
  EXPECT_EQ(screen.find("open"), std::string::npos) << screen;
  // The title label is in the walk but not listed, so it gets no line of its own.
  EXPECT_EQ(screen.find("Label \"ok\""), std::string::npos) << screen;
}

TEST_F(ScreenWalkTest, WhatRidesOnTheKeyboardLiesOnItsTop) {
  auto field = TextField::make(Rect(20, 100, 280, 30));
  auto bar = View::make(Rect(0, 0, 320, 44));
  bar->setAccessibilityLabel("keyboard bar");
  auto done = Button::make(ButtonType::Custom, Rect(250, 7, 60, 30));
  done->setTitle("完成");
  bar->addSubview(done);
  field->setInputAccessoryView(bar);
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());

  const ScreenWalk walk(Application::sharedApplication());
  // The bar is 44 high and sits right on the keyboard's top. Its y is the screen height minus the
  // keyboard height minus 44.
  const Float top = Application::mainScreenBounds().size.height - Keyboard::height - 44;
  ASSERT_FALSE(walk.onKeyboard().empty());
  EXPECT_EQ(walk.onKeyboard().front().view, bar) << "first, before what it holds";
  EXPECT_EQ(walk.onKeyboard().front().frame, Rect(0, top, 320, 44));
  const auto* doneItem = itemOf(walk.onKeyboard(), done);
  ASSERT_NE(doneItem, nullptr);
  // The button keeps its offset (250, 7) inside the bar, moved down to the bar's top.
  EXPECT_EQ(doneItem->frame, Rect(250, top + 7, 60, 30));
  EXPECT_EQ(doneItem->detachedRoot, bar);
  EXPECT_EQ(itemOf(walk.inWindows(), done), nullptr);
  // all() holds as many items as the two lists together, and its last item is the keyboard's last.
  EXPECT_EQ(walk.all().size(), walk.inWindows().size() + walk.onKeyboard().size());
  EXPECT_EQ(walk.all().back().view, walk.onKeyboard().back().view) << "on top of everything";
}

}  // namespace
}  // namespace platform
