/*
 * These tests check the lookup helpers that pick parts out of a search bar's direct subviews.
 * backgroundView takes the first subview of any kind, textField the first text field, cancelBtn
 * the first button, and searchBarIcon the second image view. Most tests strip the bar's own parts
 * and add known children, so each lookup can be checked against a known position.
 */
#include "screens/SubComponent.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"

namespace ombrix {
namespace {

using platform::Button;
using platform::ImageView;
using platform::SearchBar;

TEST(SubComponentTest, FindsThePartsOfThePlatformsSearchBar) {
  auto bar = SearchBar::make(platform::Rect(0, 0, 320, 44));
  // The default bar has exactly three parts; asserting this first stops the test before
  // subviews()[2] is read out of range.
  ASSERT_EQ(bar->subviews().size(), 3u);
  EXPECT_EQ(backgroundView(*bar), bar->subviews()[0]);
  EXPECT_EQ(textField(*bar), bar->subviews()[1]);
  EXPECT_EQ(cancelBtn(*bar), bar->subviews()[2]);
  // Its only image view is the background: there is no second one.
  EXPECT_EQ(searchBarIcon(*bar), nullptr);
}

// The bar's own background is its first image view, so the added `icon` is the second and `third`
// must be passed over.
TEST(SubComponentTest, TheIconIsTheSecondImageView) {
  auto bar = SearchBar::make();
  auto icon = std::make_shared<ImageView>();
  auto third = std::make_shared<ImageView>();
  bar->addSubview(icon);
  bar->addSubview(third);
  EXPECT_EQ(searchBarIcon(*bar), icon);
}

TEST(SubComponentTest, OnlyDirectChildrenCount) {
  auto bar = SearchBar::make();
  // Take the bar's own parts away, and hide a field and a button one level down.
  const auto parts = bar->subviews();
  for (const auto& part : parts) part->removeFromSuperview();
  EXPECT_EQ(backgroundView(*bar), nullptr);

  auto holder = platform::View::make();
  holder->addSubview(std::make_shared<platform::TextField>());
  holder->addSubview(Button::make());
  holder->addSubview(std::make_shared<ImageView>());
  holder->addSubview(std::make_shared<ImageView>());
  // The holder's text field, button and image views are grandchildren of the bar, so only the
  // holder itself should be found, as the background.
  bar->addSubview(holder);
  EXPECT_EQ(backgroundView(*bar), holder);
  EXPECT_EQ(textField(*bar), nullptr);
  EXPECT_EQ(cancelBtn(*bar), nullptr);
  EXPECT_EQ(searchBarIcon(*bar), nullptr);
}

TEST(SubComponentTest, TheFirstOfEachKindIsTaken) {
  auto bar = SearchBar::make();
  const auto parts = bar->subviews();
  for (const auto& part : parts) part->removeFromSuperview();
  auto label = platform::Label::make();
  auto firstButton = Button::make();
  auto secondButton = Button::make();
  bar->addSubview(label);
  bar->addSubview(firstButton);
  bar->addSubview(secondButton);
  EXPECT_EQ(backgroundView(*bar), label);
  EXPECT_EQ(cancelBtn(*bar), firstButton);
}

}  // namespace
}  // namespace ombrix
