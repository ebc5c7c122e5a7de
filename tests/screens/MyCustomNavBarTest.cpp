/*
 * Checks the custom navigation bar drawing. The free drawRect sets the bar's tint to rgba(0.85, 0,
 * 0, 1), draws the "header_bg" image and turns clipping off. installCustomNavBarDrawing installs a
 * NavigationBar draw hook, so plain bars are drawn the same way through their own drawRect. Bars
 * whose drawsItself returns true are left alone.
 */
#include "screens/MyCustomNavBar.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::NavigationBar;
using platform::Rect;

class MyCustomNavBarTest : public platform::test::UiTest {};

// A bar class that draws itself, as the aggregation client's does.
class SelfDrawingBar : public NavigationBar {
 public:
  using NavigationBar::NavigationBar;
  // Returning true makes the installed hook skip this bar, so it gets no image and no tint.
  bool drawsItself() const override { return true; }
};

TEST_F(MyCustomNavBarTest, DrawsTheTintTheImageAndNoClipping) {
  NavigationBar bar(Rect(0, 0, 320, 44));
  // Clipping is switched on first, so the test can show that the drawing turns it off.
  bar.setClipsToBounds(true);
  drawRect(bar, bar.bounds());
  ASSERT_TRUE(bar.tintColor().has_value());
  EXPECT_EQ(*bar.tintColor(), platform::Color::rgba(0.85f, 0, 0, 1));
  ASSERT_TRUE(bar.drawnImage());
  EXPECT_EQ(bar.drawnImage()->name(), "header_bg");
  EXPECT_FALSE(bar.clipsToBounds());
}

TEST_F(MyCustomNavBarTest, TheImageIsPartOfTheAppPackage) {
  auto image = platform::Image::named("header_bg");
  ASSERT_TRUE(image);
  // The image is 320 by 44, the same size as the bars drawn in these tests.
  EXPECT_EQ(image->size(), (platform::Size{320, 44}));
}

TEST_F(MyCustomNavBarTest, InstalledItDrawsEveryBarButThoseThatDrawThemselves) {
  installCustomNavBarDrawing();
  // Calling it twice is allowed; the bars below are drawn as with a single install.
  installCustomNavBarDrawing();
  ASSERT_TRUE(NavigationBar::hasDrawHook());

  NavigationBar plain(Rect(0, 0, 320, 44));
  plain.drawRect(plain.bounds());
  ASSERT_TRUE(plain.drawnImage());
  EXPECT_EQ(plain.drawnImage()->name(), "header_bg");
  EXPECT_FALSE(plain.clipsToBounds());

  SelfDrawingBar own(Rect(0, 0, 320, 44));
  own.drawRect(own.bounds());
  EXPECT_FALSE(own.drawnImage());
  EXPECT_FALSE(own.tintColor().has_value());
}

}  // namespace
}  // namespace ombrix
