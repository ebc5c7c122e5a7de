/*
 * Covers bars: toolbar item layout and taps, custom view items, a search bar's child views, and
 * the navigation bar's appearance-wide background image and drawing hook. Taps are driven by hit
 * testing at a point in window coordinates and then sending touchesBegan and touchesEnded to the
 * view that was found.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Toolbar.h"
#include "tests/ui/FixtureBundle.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using BarsTest = test::UiTest;

TEST_F(BarsTest, FlexibleSpacesPushADoneButtonToTheRightEdge) {
  auto window = makeKeyWindow();
  auto toolbar = Toolbar::make(Rect(0, 0, 320, 30));
  toolbar->setBarStyle(BarStyle::BlackTranslucent);
  int done = 0;
  auto item = BarButtonItem::withTitle("完成", BarButtonItemStyle::Done, [&](BarButtonItem&) { ++done; });
  // The two flexible spaces take all the spare width, so the Done button lands near the right
  // edge, past x 250 but not beyond 320.
  toolbar->setItems({BarButtonItem::flexibleSpace(), BarButtonItem::flexibleSpace(), item});
  window->addSubview(toolbar);
  EXPECT_TRUE(toolbar->isTranslucent());
  // A flexible space gets no view of its own.
  EXPECT_EQ(toolbar->viewForItem(0), nullptr);
  auto button = toolbar->viewForItem(2);
  ASSERT_TRUE(button);
  EXPECT_GT(button->frame().origin.x, 250);
  EXPECT_LE(button->frame().maxX(), 320);
  // Converting to nullptr gives window coordinates, which is what hitTest expects.
  const Point centre = button->convertPointTo(Point{button->bounds().midX(), button->bounds().midY()}, nullptr);
  auto hit = window->hitTest(centre);
  ASSERT_EQ(hit, button);
  hit->touchesBegan(Touch{centre, hit.get()});
  hit->touchesEnded(Touch{centre, hit.get()});
  EXPECT_EQ(done, 1);
  item->setEnabled(false);
  // A disabled item ignores press, so the count stays at 1.
  item->press();
  EXPECT_EQ(done, 1);
  BarButtonItem::flexibleSpace()->press();  // a space does nothing
}

TEST_F(BarsTest, ACustomViewItemShowsItsView) {
  auto view = Button::make(ButtonType::Custom, Rect(0, 0, 22, 22));
  auto item = BarButtonItem::withCustomView(view);
  auto toolbar = Toolbar::make(Rect(0, 0, 320, 44));
  toolbar->setItems({item});
  EXPECT_EQ(view->superview(), toolbar);
  EXPECT_EQ(view->frame().size, (Size{22, 22}));
}

TEST_F(BarsTest, ASearchBarsChildrenAreBackgroundFieldAndCancelButton) {
  auto bar = SearchBar::make(Rect(0, 0, 320, 44));
  // The children are expected in this order: background image, text field, cancel button.
  ASSERT_EQ(bar->subviews().size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<ImageView>(bar->subviews()[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<TextField>(bar->subviews()[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<Button>(bar->subviews()[2]));
  EXPECT_FALSE(bar->showsCancelButton());
  bar->setText("abc");
  EXPECT_EQ(bar->text(), "abc");
}

TEST_F(BarsTest, TheAppearanceImageServesEveryBarWithoutItsOwn) {
  test::FixtureBundle bundle;
  auto image = Image::named("check_on");
  NavigationBar::setAppearanceBackgroundImage(image);
  auto bar = std::make_shared<NavigationBar>();
  EXPECT_EQ(bar->effectiveBackgroundImage(), image);
  auto own = Image::named("check_off");
  bar->setBackgroundImage(own);
  EXPECT_EQ(bar->effectiveBackgroundImage(), own);
  // An image set without naming metrics is not returned when the landscape phone metrics are asked
  // for.
  EXPECT_EQ(NavigationBar::appearanceBackgroundImage(BarMetrics::LandscapePhone), nullptr);
}

TEST_F(BarsTest, TheDrawingHookDrawsEveryBarButThoseThatDrawThemselves) {
  class SelfDrawn : public NavigationBar {
   public:
    bool drawsItself() const override { return true; }
  };
  int hooked = 0;
  // The hook is called for each bar that does not draw itself. The colour it sets must show on the
  // navigation controller's bar afterwards, and the rect it receives is the bar's bounds.
  NavigationBar::setDrawHook([&](NavigationBar& bar, Rect rect) {
    ++hooked;
    bar.setTintColor(Color::rgba(0.85f, 0, 0, 1));
    bar.drawImage(nullptr);
    bar.setClipsToBounds(false);
    EXPECT_EQ(rect, bar.bounds());
  });
  auto window = makeKeyWindow();
  auto navigation = NavigationController::make(std::make_shared<ViewController>());
  window->setRootViewController(navigation);
  EXPECT_GE(hooked, 1);
  EXPECT_EQ(navigation->navigationBar()->tintColor(), Color::rgba(0.85f, 0, 0, 1));
  const int before = hooked;
  auto selfDrawn = std::make_shared<SelfDrawn>();
  window->addSubview(selfDrawn);
  // A bar whose drawsItself returns true is drawn once by itself and is never passed to the hook.
  EXPECT_EQ(hooked, before);
  EXPECT_EQ(selfDrawn->drawCount(), 1);
}

}  // namespace
}  // namespace platform
