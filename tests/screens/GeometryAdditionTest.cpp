#include "screens/GeometryAddition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/View.h"

namespace ombrix {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::View;

// One setter applied to a view at (10, 20, 100, 50): the whole frame afterwards.
struct SetterCase {
  std::string name;
  std::function<void(View&)> set;
  Rect expected;
};

class GeometrySetterTest : public testing::TestWithParam<SetterCase> {};

TEST_P(GeometrySetterTest, ChangesOnlyThePartNamed) {
  View view(Rect(10, 20, 100, 50));
  GetParam().set(view);
  EXPECT_EQ(view.frame(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, GeometrySetterTest,
    testing::Values(SetterCase{"left", [](View& v) { setLeft(v, 7); }, Rect(7, 20, 100, 50)},
                    SetterCase{"top", [](View& v) { setTop(v, 70); }, Rect(10, 70, 100, 50)},
                    // The far edge moves the view and keeps its width.
                    SetterCase{"right", [](View& v) { setRight(v, 300); }, Rect(200, 20, 100, 50)},
                    // The lower edge moves the view and keeps its height.
                    SetterCase{"bottom", [](View& v) { setBottom(v, 480); }, Rect(10, 430, 100, 50)},
                    // The centre moves along one axis only.
                    SetterCase{"centerX", [](View& v) { setCenterX(v, 160); }, Rect(110, 20, 100, 50)},
                    SetterCase{"centerY", [](View& v) { setCenterY(v, 100); }, Rect(10, 75, 100, 50)},
                    SetterCase{"width", [](View& v) { setWidth(v, 320); }, Rect(10, 20, 320, 50)},
                    SetterCase{"height", [](View& v) { setHeight(v, 568); }, Rect(10, 20, 100, 568)},
                    SetterCase{"origin", [](View& v) { setOrigin(v, Point{1, 2}); }, Rect(1, 2, 100, 50)},
                    // The size keeps the origin.
                    SetterCase{"size", [](View& v) { setSize(v, Size{30, 40}); }, Rect(10, 20, 30, 40)}),
    [](const testing::TestParamInfo<SetterCase>& info) { return info.param.name; });

TEST(GeometryAdditionTest, GettersReadTheFrameAndCentre) {
  View view(Rect(10, 20, 100, 50));
  EXPECT_FLOAT_EQ(left(view), 10);
  EXPECT_FLOAT_EQ(top(view), 20);
  EXPECT_FLOAT_EQ(right(view), 110);
  EXPECT_FLOAT_EQ(bottom(view), 70);
  EXPECT_FLOAT_EQ(centerX(view), 60);
  EXPECT_FLOAT_EQ(centerY(view), 45);
  EXPECT_FLOAT_EQ(width(view), 100);
  EXPECT_FLOAT_EQ(height(view), 50);
  EXPECT_EQ(origin(view), (Point{10, 20}));
  EXPECT_EQ(size(view), (Size{100, 50}));
}

TEST(GeometryAdditionTest, SettingTheCentreKeepsTheOtherAxis) {
  View view(Rect(10, 20, 100, 50));
  setCenterX(view, 200);
  EXPECT_FLOAT_EQ(centerX(view), 200);
  EXPECT_FLOAT_EQ(centerY(view), 45);
}

TEST(GeometryAdditionTest, ATranslatedViewKeepsItsTranslation) {
  // The frame the setters read and write includes the translation, as the phone's does.
  View view(Rect(0, 0, 100, 50));
  view.setTransform(platform::AffineTransform::makeTranslation(0, 30));
  EXPECT_FLOAT_EQ(top(view), 30);
  setHeight(view, 80);
  EXPECT_FLOAT_EQ(top(view), 30);
  EXPECT_FLOAT_EQ(height(view), 80);
  EXPECT_EQ(view.transform(), platform::AffineTransform::makeTranslation(0, 30));
}

}  // namespace
}  // namespace ombrix
