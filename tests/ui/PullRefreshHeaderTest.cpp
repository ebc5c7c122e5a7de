/*
 * Tests PullRefreshHeader sitting above a table's content. PullingScreen serves as both the
 * header's delegate and the table's delegate and data source. It forwards scrolls and drag ends to
 * the header, counts triggers, and can mark loading. It schedules the finish 3 seconds later on
 * the main RunLoop. pull() drags in steps of at most 10 points. The tests cover the thresholds: an
 * offset below -65 during a drag moves to Pulling, and letting go at -65 or beyond starts Loading,
 * which holds the table open with a top inset of 60.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/PullRefreshHeader.h"
#include "platform/ui/TableView.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using test::UiTest;

// Stands where a list screen stands: the header's delegate and the table's delegate,
// forwarding the scroll events, marking loading at the trigger and ending it 3 seconds later.
class PullingScreen : public PullRefreshHeaderDelegate, public TableViewDataSource, public TableViewDelegate,
                      public std::enable_shared_from_this<PullingScreen> {
 public:
  std::shared_ptr<PullRefreshHeader> header;
  std::shared_ptr<TableView> table;
  bool reloading = false;
  bool markLoading = true;
  int triggers = 0;
  // A fixed time point so the expected last-updated text can be built from the same value.
  std::chrono::system_clock::time_point date = std::chrono::system_clock::from_time_t(1386990300);

  void refreshHeaderDidTriggerRefresh(PullRefreshHeader&) override {
    ++triggers;
    if (markLoading) reloading = true;
    // The scheduled block holds a shared pointer, keeping the screen alive until it runs.
    // shared_from_this needs the screen to be owned by a shared_ptr, which SetUp makes sure of.
    auto self = shared_from_this();
    RunLoop::main().after(seconds(3.0), [self] {
      self->reloading = false;
      self->header->refreshScrollViewDataSourceDidFinishLoading(*self->table);
    });
  }
  bool refreshHeaderDataSourceIsLoading(PullRefreshHeader&) override { return reloading; }
  std::optional<std::chrono::system_clock::time_point> refreshHeaderDataSourceLastUpdated(PullRefreshHeader&) override {
    return date;
  }
  int numberOfRowsInSection(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override {
    return TableViewCell::make();
  }
  void scrollViewDidScroll(ScrollView& view) override { header->refreshScrollViewDidScroll(view); }
  void scrollViewDidEndDragging(ScrollView& view, bool) override { header->refreshScrollViewDidEndDragging(view); }
};

class PullRefreshHeaderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    screen = std::make_shared<PullingScreen>();
    screen->table = TableView::make(Rect(0, 0, 320, 400));
    // Placed wholly above the content, from y = -400 to 0, so a pull uncovers it.
    screen->header = PullRefreshHeader::make(Rect(0, -400, 320, 400));
    screen->header->setDelegate(screen);
    screen->table->addSubview(screen->header);
    screen->table->setDataSource(screen);
    screen->table->setDelegate(screen);
    // Called once so the header starts out showing screen->date.
    screen->header->refreshLastUpdatedDate();
  }
  // A finger pulls the list down by `distance` in steps, then lets go.
  void pull(Float distance, bool letGo = true) {
    auto& table = *screen->table;
    table.beginDragging();
    // A pull of 65 makes six steps of 10 and one of 5, so each offset along the way reaches the
    // header through scrollViewDidScroll.
    for (Float moved = 0; moved < distance;) {
      const Float step = std::min<Float>(10, distance - moved);
      table.dragBy(Point{0, step});
      moved += step;
    }
    // With letGo false the drag stays open, so a test can check the state before the release.
    if (letGo) table.endDragging(true);
  }
  // Reads an absent label text as "", so the comparisons stay simple.
  std::string status() const { return screen->header->statusLabel()->text().value_or(""); }

  std::shared_ptr<PullingScreen> screen;
};

TEST_F(PullRefreshHeaderTest, StartsNormalWithTheDateOfItsSetUp) {
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal);
  EXPECT_EQ(status(), "下拉刷新...");
  EXPECT_EQ(screen->header->lastUpdatedLabel()->text(),
            "上次更新: " + PullRefreshHeader::shortDateTimeText(screen->date));
  EXPECT_FALSE(screen->header->activityView()->isAnimating());
}

// A 64-point pull never reaches -65, so releasing it triggers nothing and the table bounces back
// to offset 0 with no inset.
TEST_F(PullRefreshHeaderTest, APullOf64DoesNotTrigger) {
  pull(64, false);
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal);
  screen->table->endDragging(true);
  EXPECT_EQ(screen->triggers, 0);
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal);
  EXPECT_EQ(screen->table->contentInset().top, 0);
  EXPECT_EQ(screen->table->contentOffset().y, 0) << "bounced back";
}

TEST_F(PullRefreshHeaderTest, AtExactly65TheDragChangesNothingButTheLetGoTriggers) {
  pull(65, false);
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal) << "-65 is not below -65";
  screen->table->endDragging(true);
  EXPECT_EQ(screen->triggers, 1);
  EXPECT_EQ(screen->header->state(), PullRefreshState::Loading);
  EXPECT_EQ(status(), "加载中...");
  EXPECT_TRUE(screen->header->activityView()->isAnimating());
  EXPECT_TRUE(screen->header->arrowLabel()->isHidden());
  // The 60-point inset holds the header open, so the offset settles at -60 rather than 0.
  EXPECT_EQ(screen->table->contentInset().top, 60);
  EXPECT_EQ(screen->table->contentOffset().y, -60) << "held open by the inset";
}

// A 70-point pull goes past -65 into Pulling. Dragging back 20 to -50 returns to Normal, and the
// date label is read again from the delegate, so it shows the date moved forward by 5 minutes.
TEST_F(PullRefreshHeaderTest, BelowTheThresholdTheHeaderSaysLetGoAndTakesItBack) {
  pull(70, false);
  EXPECT_EQ(screen->header->state(), PullRefreshState::Pulling);
  EXPECT_EQ(status(), "松开即可刷新...");
  EXPECT_EQ(screen->header->arrowLabel()->text(), "↑");
  screen->date += std::chrono::minutes(5);
  screen->table->dragBy(Point{0, -20});  // back to -50
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal);
  EXPECT_EQ(status(), "下拉刷新...");
  EXPECT_EQ(screen->header->lastUpdatedLabel()->text(),
            "上次更新: " + PullRefreshHeader::shortDateTimeText(screen->date))
      << "every return to normal shows the latest date";
  screen->table->endDragging(true);
  EXPECT_EQ(screen->triggers, 0);
}

// The finish fires at exactly 3.0 s, which is 2.9 + 0.1. The date is moved just before it fires,
// so the refreshed label proves it is read at the finish.
TEST_F(PullRefreshHeaderTest, TheRefreshEndsThreeSecondsLaterOnTheClock) {
  pull(80);
  ASSERT_EQ(screen->header->state(), PullRefreshState::Loading);
  RunLoop::main().advance(seconds(2.9));
  EXPECT_EQ(screen->header->state(), PullRefreshState::Loading);
  screen->date += std::chrono::hours(1);
  RunLoop::main().advance(seconds(0.1));
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal);
  EXPECT_EQ(status(), "下拉刷新...");
  EXPECT_EQ(screen->table->contentInset().top, 0);
  EXPECT_EQ(screen->table->contentOffset().y, 0) << "the header closed";
  EXPECT_FALSE(screen->header->activityView()->isAnimating());
  EXPECT_EQ(screen->header->lastUpdatedLabel()->text(),
            "上次更新: " + PullRefreshHeader::shortDateTimeText(screen->date));
}

// The second pull at t=1 changes nothing while loading. The first finish at t=3 (1 + 2) returns to
// Normal, and the next pull triggers again.
TEST_F(PullRefreshHeaderTest, ASecondPullWhileLoadingDoesNotTrigger) {
  pull(80);
  RunLoop::main().advance(seconds(1.0));
  pull(100, false);
  EXPECT_EQ(screen->header->state(), PullRefreshState::Loading) << "no state change while loading";
  screen->table->endDragging(true);
  EXPECT_EQ(screen->triggers, 1);
  RunLoop::main().advance(seconds(2.0));
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal);
  pull(80);
  EXPECT_EQ(screen->triggers, 2) << "the next pull after the end works";
}

// The delegate never reports loading, so the second pull at t=1 triggers again. Both finishes, at
// t=3 and t=4, have run once t=4 is reached.
TEST_F(PullRefreshHeaderTest, ADelegateThatNeverMarksLoadingLetsEveryPullTrigger) {
  screen->markLoading = false;
  pull(80);
  RunLoop::main().advance(seconds(1.0));
  pull(80);
  EXPECT_EQ(screen->triggers, 2);
  RunLoop::main().advance(seconds(3.0));
  EXPECT_EQ(screen->header->state(), PullRefreshState::Normal);
}

// While loading, the top inset follows the pull clamped to 0 to 60: an offset of -30 gives 30, -90
// gives 60, and +40 gives 0.
TEST_F(PullRefreshHeaderTest, WhileLoadingTheInsetFollowsThePullUpTo60) {
  pull(80);
  auto& table = *screen->table;
  table.setContentOffset(Point{0, -30});
  EXPECT_EQ(table.contentInset().top, 30);
  table.setContentOffset(Point{0, -90});
  EXPECT_EQ(table.contentInset().top, 60);
  table.setContentOffset(Point{0, 40});
  EXPECT_EQ(table.contentInset().top, 0);
}

// A drag while not loading resets the inset, so the 20 left from before drops to 0.
TEST_F(PullRefreshHeaderTest, ADragWhileNotLoadingClearsALeftoverInset) {
  screen->table->setContentInset(EdgeInsets{20, 0, 0, 0});
  pull(5, false);
  EXPECT_EQ(screen->table->contentInset().top, 0);
}

// A delegate that supplies no last-updated date leaves the date label with no text.
TEST_F(PullRefreshHeaderTest, NoDateFromTheDelegateShowsNoDateLine) {
  struct NoDate : PullRefreshHeaderDelegate {
    void refreshHeaderDidTriggerRefresh(PullRefreshHeader&) override {}
    bool refreshHeaderDataSourceIsLoading(PullRefreshHeader&) override { return false; }
  };
  auto delegate = std::make_shared<NoDate>();
  auto header = PullRefreshHeader::make(Rect(0, -100, 320, 100));
  header->setDelegate(delegate);
  header->refreshLastUpdatedDate();
  EXPECT_EQ(header->lastUpdatedLabel()->text(), std::nullopt);
}

// std::tm counts years from 1900 and months from 0, so month 0 prints as 1. tm_isdst = -1 lets
// mktime decide on daylight time. The date is printed unpadded and the time zero-padded.
TEST(PullRefreshHeaderDateTest, ShortDateAndTimeWithoutLeadingZerosInTheDate) {
  std::tm local{};
  local.tm_year = 2013 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 5;
  local.tm_hour = 9;
  local.tm_min = 7;
  local.tm_isdst = -1;
  const auto date = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_EQ(PullRefreshHeader::shortDateTimeText(date), "2013/1/5 09:07");
}

}  // namespace
}  // namespace platform
