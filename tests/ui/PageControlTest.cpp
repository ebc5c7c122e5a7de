/*
 * Tests PageControl's clamping of the page count and current page, whether it shows dots, and taps
 * on either half of the control, which step the page and send value-changed only on a real change.
 */
#include <gtest/gtest.h>

#include "platform/ui/PageControl.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using test::UiTest;
using PageControlTest = UiTest;

// The current page is clamped to the range 0 to pages - 1: 7 becomes 2 and -1 becomes 0. Shrinking
// to 2 pages pulls page 2 back to 1, and a negative count becomes 0. Dots show for one page unless
// hidesForSinglePage is set.
TEST_F(PageControlTest, PagesAndTheCurrentPageStayConsistent) {
  auto dots = PageControl::make(Rect(0, 85, 320, 40));
  EXPECT_EQ(dots->numberOfPages(), 0);
  EXPECT_FALSE(dots->showsDots());
  dots->setNumberOfPages(3);
  dots->setCurrentPage(2);
  EXPECT_EQ(dots->currentPage(), 2);
  dots->setCurrentPage(7);
  EXPECT_EQ(dots->currentPage(), 2);
  dots->setCurrentPage(-1);
  EXPECT_EQ(dots->currentPage(), 0);
  dots->setCurrentPage(2);
  dots->setNumberOfPages(2);
  EXPECT_EQ(dots->currentPage(), 1);
  dots->setNumberOfPages(-4);
  EXPECT_EQ(dots->numberOfPages(), 0);
  EXPECT_EQ(dots->currentPage(), 0);
  dots->setNumberOfPages(1);
  EXPECT_TRUE(dots->showsDots());
  dots->setHidesForSinglePage(true);
  EXPECT_FALSE(dots->showsDots());
}

// Taps right of the middle step forward and taps left of it step back. Starting at 0, the taps go
// to 1, then 2, then stay at 2 with nothing sent, then go back to 1, so three changes are
// recorded.
TEST_F(PageControlTest, TapsOnEitherHalfStepAndSendValueChanged) {
  auto window = makeKeyWindow();
  auto dots = PageControl::make(Rect(0, 85, 320, 40));
  window->addSubview(dots);
  dots->setNumberOfPages(3);
  std::vector<int> changes;
  dots->addTarget(ControlEventValueChanged, [&](Control& sender) {
    changes.push_back(static_cast<PageControl&>(sender).currentPage());
  });
  const auto tap = [&](Point point) {
    auto hit = window->hitTest(point);
    ASSERT_EQ(hit, dots);
    Touch touch{point, hit.get(), 1};
    hit->touchesBegan(touch);
    hit->touchesEnded(touch);
  };
  tap(Point{300, 100});
  tap(Point{300, 100});
  tap(Point{300, 100});  // already on the last page: nothing sent
  tap(Point{10, 100});
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(dots->currentPage(), 1);
}

}  // namespace
}  // namespace platform
