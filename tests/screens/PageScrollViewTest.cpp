/*
 * Checks PageScrollView, a strip made of a paging scroll view and a page control along its bottom.
 * The scroll view holds a placeholder image and the pages, one slot per strip width. setPages
 * replaces the pages, sets the content size, goes back to page 0 and tells the delegate. The
 * current page is the horizontal offset divided by the strip width, truncated and clamped to int.
 * Drags, dot taps and setCurrentPage all report the page to a delegate that the strip holds only
 * weakly. The strip is freed once its owners let go.
 */
#include "screens/PageScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::View;

// Records what a paged view tells its delegate.
class PageRecorder : public PageScrollViewDelegate {
 public:
  // Each reported page is kept in order, so tests compare the whole sequence and not just the last
  // value.
  void pageScrollViewDidChangeCurrentPage(PageScrollView&, int currentPage) override { pages.push_back(currentPage); }
  void pageScrollViewWillBeginDragging(PageScrollView&) override { ++drags; }
  std::vector<int> pages;
  int drags = 0;
};

// A 320 by 125 strip in a key window. The fixture owns the recorder because the strip keeps no
// strong hold on its delegate.
class PageScrollViewTest : public platform::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeKeyWindow();
    strip = PageScrollView::make(Rect(0, 0, 320, 125));
    window->addSubview(strip);
    recorder = std::make_shared<PageRecorder>();
    strip->setDelegate(recorder);
  }

  // Pages default to the strip's size; a smaller size is passed to test centring.
  static std::vector<std::shared_ptr<View>> makePages(int count, Size size = {320, 125}) {
    std::vector<std::shared_ptr<View>> pages;
    for (int i = 0; i < count; ++i) pages.push_back(View::make(Rect(0, 0, size.width, size.height)));
    return pages;
  }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<PageScrollView> strip;
  std::shared_ptr<PageRecorder> recorder;
};

TEST_F(PageScrollViewTest, MadeWithAPagingScrollViewThePlaceholderAndTheIndicatorAlongTheBottom) {
  EXPECT_EQ(strip->pageRegion(), Rect(0, 0, 320, 125));
  // The control region is the bottom 40 points: 125 - 40 = 85.
  EXPECT_EQ(strip->controlRegion(), Rect(0, 85, 320, 40));

  const auto& scroll = strip->scrollView();
  EXPECT_EQ(scroll->frame(), Rect(0, 0, 320, 125));
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
  EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
  // The strip is its own scroll view's delegate; that is how drags reach its page tracking.
  EXPECT_EQ(scroll->delegate().get(), static_cast<platform::ScrollViewDelegate*>(strip.get()));

  const auto& placeholder = strip->placeholderView();
  ASSERT_TRUE(placeholder->image());
  EXPECT_EQ(placeholder->image()->name(), "ad_sample");
  EXPECT_EQ(placeholder->frame(), Rect(0, 0, 320, 125));
  EXPECT_EQ(placeholder->superview(), scroll);

  EXPECT_EQ(strip->pageControl()->frame(), Rect(0, 85, 320, 40));
  // The scroll view comes first and the page control second, so the dots are drawn over the pages.
  ASSERT_EQ(strip->subviews().size(), 2u);
  EXPECT_EQ(strip->subviews()[0], scroll);
  EXPECT_EQ(strip->subviews()[1], strip->pageControl()) << "the dots lie above the pages";
}

TEST_F(PageScrollViewTest, NewPagesGoInTheirSlotsAndTheStripReturnsToTheFirst) {
  strip->setPages(makePages(3));
  // Offset 640 is the third page, so the test can show that new pages reset the offset to 0.
  strip->scrollView()->setContentOffset(Point{640, 0});
  recorder->pages.clear();

  auto pages = makePages(2);
  strip->setPages(pages);
  EXPECT_EQ(strip->getPages(), pages);
  EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{0, 0}));
  // The content width is the page count times the strip width, 2 × 320 = 640, and the height stays
  // 125.
  EXPECT_EQ(strip->scrollView()->contentSize(), (Size{640, 125}));
  EXPECT_EQ(strip->pageControl()->numberOfPages(), 2);
  EXPECT_EQ(strip->pageControl()->currentPage(), 0);
  EXPECT_EQ(pages[0]->frame(), Rect(0, 0, 320, 125));
  EXPECT_EQ(pages[1]->frame(), Rect(320, 0, 320, 125));
  EXPECT_EQ(pages[1]->superview(), strip->scrollView());
  // The return to page 0 is reported exactly once.
  EXPECT_EQ(recorder->pages, (std::vector<int>{0}));
  // Placeholder and the two new pages: the old ones are gone.
  EXPECT_EQ(strip->scrollView()->subviews().size(), 3u);
}

TEST_F(PageScrollViewTest, NoPagesLeaveOnlyThePlaceholder) {
  strip->setPages({});
  EXPECT_EQ(strip->pageControl()->numberOfPages(), 0);
  EXPECT_FALSE(strip->pageControl()->showsDots());
  // With no pages the content width is 0, and laying out again adds nothing beside the
  // placeholder.
  EXPECT_EQ(strip->scrollView()->contentSize(), (Size{0, 125}));
  ASSERT_EQ(strip->scrollView()->subviews().size(), 1u);
  EXPECT_EQ(strip->scrollView()->subviews()[0], strip->placeholderView());
  strip->layoutViews();
  EXPECT_EQ(strip->scrollView()->subviews().size(), 1u);
}

TEST_F(PageScrollViewTest, APageSmallerThanTheStripKeepsItsSizeCentredInItsSlot) {
  auto pages = makePages(2, Size{200, 100});
  strip->setPages(pages);
  // A 200 by 100 page is centred in its 320 by 125 slot: x = (320 - 200) / 2 = 60 and y = (125 -
  // 100) / 2 = 12.5. The second slot starts at 320, so its page sits at 380.
  EXPECT_EQ(pages[0]->frame(), Rect(60, 12.5f, 200, 100));
  EXPECT_EQ(pages[1]->frame(), Rect(380, 12.5f, 200, 100));
}

TEST_F(PageScrollViewTest, SettingThePageScrollsAnimatedAndTellsTheDelegateAtOnce) {
  strip->setPages(makePages(3));
  recorder->pages.clear();
  strip->setCurrentPage(2);
  // Page 2 gives offset 2 × 320 = 640. The delegate hears at once, not after the animation.
  EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{640, 0}));
  EXPECT_EQ(strip->pageControl()->currentPage(), 2);
  EXPECT_EQ(strip->getCurrentPage(), 2);
  EXPECT_EQ(recorder->pages, (std::vector<int>{2}));
}

TEST_F(PageScrollViewTest, TheCurrentPageIsTheOffsetInPageWidthsTruncated) {
  strip->setPages(makePages(3));
  struct Case {
    float x;
    int page;
  };
  // page = offset / 320, truncated toward zero. For example 639.5 / 320 ≈ 1.998 gives 1, and -100
  // / 320 = -0.3125 gives 0.
  for (const Case c : {Case{0, 0}, Case{319, 0}, Case{320, 1}, Case{639.5f, 1}, Case{640, 2}, Case{-100, 0}}) {
    SCOPED_TRACE(c.x);
    strip->scrollView()->setContentOffset(Point{c.x, 0});
    EXPECT_EQ(strip->getCurrentPage(), c.page);
  }
}

TEST_F(PageScrollViewTest, AStripWithoutWidthStandsOnTheFirstPage) {
  // With zero width the page is 0 whatever the offset, instead of a division by zero.
  auto flat = PageScrollView::make(Rect(0, 0, 0, 125));
  flat->scrollView()->setContentOffset(Point{50, 0});
  EXPECT_EQ(flat->getCurrentPage(), 0);
  flat->scrollView()->setContentOffset(Point{3e38f, 0});
  EXPECT_EQ(flat->getCurrentPage(), 0);
}

TEST_F(PageScrollViewTest, AnOffsetFarOutsideTheContentGivesABoundedPage) {
  strip->scrollView()->setContentOffset(Point{3e38f, 0});
  // Offsets far beyond the int range are clamped to int's maximum and minimum.
  EXPECT_EQ(strip->getCurrentPage(), std::numeric_limits<int>::max());
  strip->scrollView()->setContentOffset(Point{-3e38f, 0});
  EXPECT_EQ(strip->getCurrentPage(), std::numeric_limits<int>::min());
}

TEST_F(PageScrollViewTest, ASwipeSettlesOnAPageAndTheDotFollowsOnceAtRest) {
  strip->setPages(makePages(3));
  recorder->pages.clear();
  platform::Driver driver;
  // Each 150-point drag to the left settles one page on. The delegate hears the new page once the
  // scroll is at rest, and hears of each drag start once.
  ASSERT_TRUE(driver.drag(strip->scrollView(), Point{-150, 0}));
  EXPECT_EQ(recorder->drags, 1);
  EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{320, 0}));
  EXPECT_EQ(strip->pageControl()->currentPage(), 1);
  EXPECT_EQ(recorder->pages, (std::vector<int>{1}));

  ASSERT_TRUE(driver.drag(strip->scrollView(), Point{-150, 0}));
  EXPECT_EQ(strip->pageControl()->currentPage(), 2);
  EXPECT_EQ(recorder->pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(recorder->drags, 2);
}

TEST_F(PageScrollViewTest, ChoosingADotScrollsThereAndTheDelegateHearsAtOnce) {
  strip->setPages(makePages(3));
  recorder->pages.clear();
  platform::Driver driver;
  // A tap on the right half of the indicator goes one page on.
  ASSERT_TRUE(driver.tapAt(Point{300, 110}));
  EXPECT_EQ(strip->pageControl()->currentPage(), 1);
  EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{320, 0}));
  EXPECT_EQ(recorder->pages, (std::vector<int>{1}));
}

TEST_F(PageScrollViewTest, OnlyItsOwnIndicatorMovesThePages) {
  strip->setPages(makePages(3));
  recorder->pages.clear();
  auto stranger = platform::PageControl::make(Rect(0, 0, 100, 20));
  stranger->setNumberOfPages(3);
  stranger->setCurrentPage(2);
  // A change from any page control other than the strip's own is ignored: the offset stays 0 and
  // nothing is reported.
  strip->pageControlDidChange(*stranger);
  EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{0, 0}));
  EXPECT_TRUE(recorder->pages.empty());
}

TEST_F(PageScrollViewTest, HiddenIndicatorAndAGoneDelegate) {
  strip->setPageControlHidden(true);
  EXPECT_TRUE(strip->pageControl()->isHidden());
  strip->setPageControlHidden(false);
  EXPECT_FALSE(strip->pageControl()->isHidden());

  // Once the recorder is released the delegate reads as null, and later page changes have no one
  // to tell.
  recorder.reset();
  EXPECT_EQ(strip->getDelegate(), nullptr);
  strip->setPages(makePages(2));  // nobody to tell, nothing breaks
  strip->setCurrentPage(1);
  EXPECT_EQ(strip->pageControl()->currentPage(), 1);
}

TEST_F(PageScrollViewTest, TheStripGoesWhenItsOwnerLetsGo) {
  std::weak_ptr<PageScrollView> weak = strip;
  // The indicator is kept alive here so that it outlives the strip it belonged to.
  auto indicator = strip->pageControl();
  strip->setPages(makePages(2));
  strip->removeFromSuperview();
  strip.reset();
  EXPECT_TRUE(weak.expired());
  // Its indicator, still held elsewhere, reaches nothing.
  indicator->sendActionsForControlEvents(platform::ControlEventValueChanged);
}

}  // namespace
}  // namespace ombrix
