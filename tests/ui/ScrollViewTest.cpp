/*
 * Checks ScrollView's offset handling, the range of offsets given by content size and insets,
 * scrollRectToVisible and dragging with and without bouncing. It also checks that paging settles
 * on a page. RecordingScrollDelegate logs each delegate call's name next to the offset at that
 * moment, so tests compare the order of reports. Animated scrolls report their end on the main
 * RunLoop clock, so those tests advance that clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"

namespace platform {
namespace {

// Writes down every delegate call with the offset at that moment.
class RecordingScrollDelegate : public ScrollViewDelegate {
 public:
  void scrollViewDidScroll(ScrollView& view) override { record("scroll", view); }
  void scrollViewWillBeginDragging(ScrollView& view) override { record("begin", view); }
  void scrollViewDidEndDragging(ScrollView& view, bool decelerate) override {
    // One callback yields two names, so a test can tell whether the drag ended into deceleration.
    record(decelerate ? "end+decelerate" : "end", view);
  }
  void scrollViewWillBeginDecelerating(ScrollView& view) override { record("decelerate", view); }
  void scrollViewDidEndDecelerating(ScrollView& view) override { record("rest", view); }
  void scrollViewDidEndScrollingAnimation(ScrollView& view) override { record("animation-end", view); }

  std::vector<std::string> events;
  std::vector<Point> offsets;

 private:
  // Both vectors grow together, so offsets[i] is the offset when events[i] was reported.
  void record(const std::string& event, ScrollView& view) {
    events.push_back(event);
    offsets.push_back(view.contentOffset());
  }
};

class ScrollViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // A 100-high view over 460 of content gives the offsets 0 to 360 that most tests here rely on.
    view = ScrollView::make(Rect(0, 0, 320, 100));
    view->setContentSize(Size{320, 460});
    delegate = std::make_shared<RecordingScrollDelegate>();
    view->setDelegate(delegate);
  }

  std::shared_ptr<ScrollView> view;
  std::shared_ptr<RecordingScrollDelegate> delegate;
};

TEST_F(ScrollViewTest, ContentOffsetIsTheBoundsOriginAndReportsEveryChange) {
  view->setContentOffset(Point{0, 40});
  EXPECT_EQ(view->bounds().origin, (Point{0, 40}));
  EXPECT_EQ(view->frame(), Rect(0, 0, 320, 100));
  view->setContentOffset(Point{0, 40});  // no change, no report
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"scroll"}));
}

TEST_F(ScrollViewTest, AnimatedScrollLandsAtOnceAndReportsItsEndOnTheClock) {
  // The offset lands right away and reports "scroll" at once. "animation-end" comes only after the
  // main run loop has advanced by animationDuration.
  view->setContentOffset(Point{0, 120}, true);
  EXPECT_EQ(view->contentOffset(), (Point{0, 120}));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"scroll"}));
  RunLoop::main().advance(seconds(ScrollView::animationDuration));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"scroll", "animation-end"}));
}

TEST_F(ScrollViewTest, AnimationEndOfAViewGoneIsDropped) {
  view->setContentOffset(Point{0, 120}, true);
  // The fixture keeps the delegate alive but drops the view before the clock runs, so the timed
  // report has no view to speak of.
  view.reset();
  RunLoop::main().advance(seconds(1.0));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"scroll"}));
}

TEST_F(ScrollViewTest, ContentInsetChangesLeaveTheOffsetAlone) {
  view->setContentOffset(Point{0, 300});
  // A 216-point bottom inset and its removal must not pull the offset back into range.
  view->setContentInset(EdgeInsets{0, 0, 216, 0});
  view->setContentInset(EdgeInsets{});
  EXPECT_EQ(view->contentOffset(), (Point{0, 300}));
}

TEST_F(ScrollViewTest, RangeOfOffsetsFollowsContentAndInsets) {
  EXPECT_EQ(view->minimumContentOffset(), (Point{0, 0}));
  // 460 of content minus the 100-point view gives 360.
  EXPECT_EQ(view->maximumContentOffset(), (Point{0, 360}));
  view->setContentInset(EdgeInsets{60, 0, 40, 0});
  // With top 60 and bottom 40, the minimum is -60 and the maximum is 460 + 40 - 100 = 400.
  EXPECT_EQ(view->minimumContentOffset(), (Point{0, -60}));
  EXPECT_EQ(view->maximumContentOffset(), (Point{0, 400}));
  view->setContentSize(Size{320, 10});  // content and insets smaller than the view
  // 10 + 40 - 100 = -50, which still lies below the -60 top. So it stands.
  EXPECT_EQ(view->maximumContentOffset(), (Point{0, -50}));
  view->setContentSize(Size{320, 0});  // never above the top resting place
  // 0 + 40 - 100 = -60, equal to the minimum.
  EXPECT_EQ(view->maximumContentOffset(), (Point{0, -60}));
}

// height is the view's frame height, start the offset before the call, rect the content rect to
// reveal, and expected the offset after it.
struct VisibleCase {
  const char* name;
  Float height;
  Point start;
  Rect rect;
  EdgeInsets insets;
  Point expected;
};

class ScrollRectToVisibleTest : public ScrollViewTest, public testing::WithParamInterface<VisibleCase> {};

TEST_P(ScrollRectToVisibleTest, ScrollsAsLittleAsNeeded) {
  const VisibleCase& c = GetParam();
  // Only the frame height varies between cases, and the content stays 320 by 460.
  view->setFrame(Rect(0, 0, 320, c.height));
  view->setContentInset(c.insets);
  view->setContentOffset(c.start);
  view->scrollRectToVisible(c.rect, false);
  EXPECT_EQ(view->contentOffset(), c.expected) << c.name;
}

// Sample traces: "below" has the rect's bottom at 230 minus a 100 view, giving 130. "past the
// content" wants 490 - 100 = 390, clamped to the maximum 360. "above the keyboard" leaves 300 -
// 216 = 84 visible, so 450 - 84 = 366. When the keyboard leaves no visible height, or the rect is
// taller than the view, the rect's top is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollRectToVisibleTest,
    testing::Values(VisibleCase{"already visible", 100, {0, 0}, Rect(10, 20, 100, 30), {}, {0, 0}},
                    VisibleCase{"below: bottom edge aligned", 100, {0, 0}, Rect(10, 200, 100, 30), {}, {0, 130}},
                    VisibleCase{"above: top edge aligned", 100, {0, 300}, Rect(10, 100, 100, 30), {}, {0, 100}},
                    VisibleCase{"past the content: clamped", 100, {0, 0}, Rect(10, 450, 100, 40), {}, {0, 360}},
                    VisibleCase{"taller than the view: top shown", 100, {0, 0}, Rect(0, 200, 10, 150), {}, {0, 200}},
                    VisibleCase{"above the keyboard", 300, {0, 0}, Rect(10, 420, 100, 30), EdgeInsets{0, 0, 216, 0},
                                {0, 366}},
                    VisibleCase{"keyboard taller than the view", 100, {0, 0}, Rect(10, 420, 100, 30),
                                EdgeInsets{0, 0, 216, 0}, {0, 420}},
                    VisibleCase{"empty rect at the origin", 100, {0, 50}, Rect(0, 0, 0, 0), {}, {0, 0}}),
    [](const testing::TestParamInfo<VisibleCase>& info) {
      // Google Test takes only letters, digits and underscores in parameter names, so "already
      // visible" becomes "already_visible".
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(ScrollViewTest, DragReportsInOrderAndRestsInsideTheContent) {
  view->beginDragging();
  EXPECT_TRUE(view->isDragging());
  // The offset moves against the finger: a +50 drag from offset 0 gives -50.
  view->dragBy(Point{0, 50});  // finger down: pulled past the top
  EXPECT_EQ(view->contentOffset(), (Point{0, -50}));
  // Ending with deceleration settles back to 0 and reports each step in the order checked below.
  view->endDragging(true);
  EXPECT_FALSE(view->isDragging());
  EXPECT_EQ(view->contentOffset(), (Point{0, 0}));
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"begin", "scroll", "end+decelerate", "decelerate", "scroll", "rest"}));
}

TEST_F(ScrollViewTest, WithoutBouncesTheDragStopsAtTheEdge) {
  view->setBounces(false);
  view->beginDragging();
  view->dragBy(Point{0, 50});
  EXPECT_EQ(view->contentOffset(), (Point{0, 0}));
  // A 500-point drag upward would give 500, but without bouncing it stops at the maximum 360.
  view->dragBy(Point{0, -500});
  EXPECT_EQ(view->contentOffset(), (Point{0, 360}));
  view->endDragging(false);
  EXPECT_EQ(delegate->events.back(), "end");
}

TEST_F(ScrollViewTest, AnAxisThatCannotScrollDoesNotMove) {
  view->beginDragging();
  // The content is exactly as wide as the view, so the -40 on x is ignored while y goes to 30.
  view->dragBy(Point{-40, -30});
  EXPECT_EQ(view->contentOffset(), (Point{0, 30}));
  view->setScrollEnabled(false);
  // With scrolling turned off, the drag leaves the offset at 30.
  view->dragBy(Point{0, -30});
  EXPECT_EQ(view->contentOffset(), (Point{0, 30}));
}

TEST_F(ScrollViewTest, ContentThatFitsBouncesOnlyWhenAskedTo) {
  // 50 of content fits in the 100-point view, so there is no range. A pull stays at 0 until
  // alwaysBounceVertical is set.
  view->setContentSize(Size{320, 50});
  view->beginDragging();
  view->dragBy(Point{0, 70});
  EXPECT_EQ(view->contentOffset(), (Point{0, 0}));
  view->endDragging(false);
  view->setAlwaysBounceVertical(true);
  view->beginDragging();
  view->dragBy(Point{0, 70});
  EXPECT_EQ(view->contentOffset(), (Point{0, -70}));
}

struct PagingCase {
  const char* name;
  float startPage;
  float fingerX;
  bool flick;
  float expectedX;
};

class PagingTest : public testing::TestWithParam<PagingCase> {};

// Pages are 320 wide and there are three of them, so rest offsets are 0, 320 and 640.
TEST_P(PagingTest, SettlesOnAPage) {
  const PagingCase& c = GetParam();
  auto view = ScrollView::make(Rect(0, 0, 320, 125));
  view->setPagingEnabled(true);
  view->setContentSize(Size{320 * 3, 125});
  view->setContentOffset(Point{c.startPage * 320, 0});
  view->beginDragging();
  view->dragBy(Point{c.fingerX, 0});
  view->endDragging(c.flick);
  EXPECT_EQ(view->contentOffset(), (Point{c.expectedX, 0})) << c.name;
}

// Traces: holding after -40 leaves 40, under half a page, so back to 0. -200 leaves 200, past 160,
// so 320. A far flick of -700 still moves one page. From page 2, -100 gives 740, settled at the
// last page 640.
INSTANTIATE_TEST_SUITE_P(Cases, PagingTest,
                         testing::Values(PagingCase{"flick left a little: next page", 0, -40, true, 320},
                                         PagingCase{"hold after a little: back", 0, -40, false, 0},
                                         PagingCase{"hold past half: next", 0, -200, false, 320},
                                         PagingCase{"flick right from the second", 1, 30, true, 0},
                                         PagingCase{"flick far: one page at most", 0, -700, true, 320},
                                         PagingCase{"past the last page: last", 2, -100, true, 640},
                                         PagingCase{"before the first: first", 0, 100, true, 0},
                                         PagingCase{"exactly on a page", 0, -320, false, 320}));

}  // namespace
}  // namespace platform
