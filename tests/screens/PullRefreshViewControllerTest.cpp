/*
 * Checks PullRefreshViewController through ListScreen, a table screen that records when its start
 * and end hooks run on the run loop's clock. The header sits just above the table's content and is
 * as tall as the table. Releasing a pull of 65 points starts a refresh, while 64 does not, and the
 * end hook follows three seconds after the release. The reloading flag, set by the base start
 * hook, stops further pulls from starting. The last-updated line is taken from currentDate() each
 * time the header returns to normal. A pending end keeps the screen alive until it has run.
 */
#include "screens/PullRefreshViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::Float;
using platform::PullRefreshHeader;
using platform::PullRefreshState;
using platform::Rect;
using platform::TableView;
using std::chrono::system_clock;

// What the hooks of a list screen saw, kept apart from the screen so that it outlives it.
struct HookLog {
  // Seconds since this screen was made, read from the run loop's clock that the tests advance,
  // which is why an end can be compared to 3.0 exactly.
  std::vector<double> starts;  // seconds since the test began
  std::vector<double> ends;
};

// A list screen as the tabs make one: a table in its view, itself the table's delegate and
// data source, the header set up when the view loads, both hooks overridden.
class ListScreen : public PullRefreshViewController, public platform::TableViewDataSource {
 public:
  // With callsBaseStart false the base start hook is skipped, so the reloading flag is never set.
  ListScreen(std::shared_ptr<HookLog> log, bool callsBaseStart) : log_(std::move(log)), callsBaseStart_(callsBaseStart) {}

  void loadView() override {
    auto root = platform::View::make(Rect(0, 0, 320, 460));
    table = TableView::make(Rect(0, 100, 320, 360));
    root->addSubview(table);
    setView(root);
  }
  // The header is set up only after loadView has made the table. The screen makes itself the
  // table's delegate so that scroll events reach the base class.
  void viewDidLoad() override {
    auto self = std::static_pointer_cast<ListScreen>(shared_from_this());
    table->setDataSource(self);
    table->setDelegate(self);
    setupHeaderView(table);
  }
  void reloadTableViewDataSource() override {
    log_->starts.push_back(now());
    if (callsBaseStart_) PullRefreshViewController::reloadTableViewDataSource();
  }
  void doneLoadingTableViewData() override {
    log_->ends.push_back(now());
    PullRefreshViewController::doneLoadingTableViewData();
  }

  int numberOfRowsInSection(TableView&, int) override { return 3; }
  std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(TableView&, const platform::IndexPath&) override {
    return platform::TableViewCell::make();
  }

  // The date the header is given, set by the test.
  system_clock::time_point date = system_clock::from_time_t(1386990300);
  std::shared_ptr<TableView> table;

 protected:
  // Feeds the header's last-updated line. Tests change date to see when the line is read.
  system_clock::time_point currentDate() const override { return date; }

 private:
  double now() const { return platform::toSeconds(platform::RunLoop::main().now() - start_); }

  std::shared_ptr<HookLog> log_;
  bool callsBaseStart_;
  // Taken when the screen is built, on the same clock that now() reads.
  platform::TimePoint start_ = platform::RunLoop::main().now();
};

class PullRefreshViewControllerTest : public platform::test::UiTest {
 protected:
  void show(bool callsBaseStart = true) {
    screen = std::make_shared<ListScreen>(log, callsBaseStart);
    window = makeKeyWindow();
    window->setRootViewController(screen);
  }
  // value_or("") makes a label with no text read as empty.
  std::string status() const { return screen->refreshHeaderView()->statusLabel()->text().value_or(""); }
  std::string lastUpdated() const { return screen->refreshHeaderView()->lastUpdatedLabel()->text().value_or(""); }
  static std::string line(system_clock::time_point date) {
    return "上次更新: " + PullRefreshHeader::shortDateTimeText(date);
  }
  // A failed ASSERT here returns only from this helper, not from the test.
  void pull(Float distance) { ASSERT_TRUE(driver.pull(std::nullopt, distance)); }

  std::shared_ptr<HookLog> log = std::make_shared<HookLog>();
  std::shared_ptr<ListScreen> screen;
  std::shared_ptr<platform::Window> window;
  platform::Driver driver;
};

TEST_F(PullRefreshViewControllerTest, TheHeaderLiesAboveTheTablesContentAsTallAsTheTable) {
  show();
  auto header = screen->refreshHeaderView();
  ASSERT_TRUE(header);
  EXPECT_EQ(screen->refreshTableView(), screen->table);
  EXPECT_EQ(header->superview(), screen->table);
  // The header is placed just above the content: y = -360 for a table 360 tall.
  EXPECT_EQ(header->frame(), Rect(0, -360, 320, 360));
  EXPECT_EQ(header->delegate(), std::static_pointer_cast<platform::PullRefreshHeaderDelegate>(screen));
  EXPECT_EQ(header->state(), PullRefreshState::Normal);
  EXPECT_EQ(status(), "下拉刷新...");
  EXPECT_EQ(lastUpdated(), line(screen->date));
  EXPECT_FALSE(screen->reloading());
}

TEST_F(PullRefreshViewControllerTest, APullLetGoAt64DoesNotTriggerAt65ItDoes) {
  show();
  pull(64);
  EXPECT_TRUE(log->starts.empty());
  EXPECT_EQ(screen->refreshHeaderView()->state(), PullRefreshState::Normal);
  EXPECT_FALSE(screen->reloading());

  pull(65);
  EXPECT_EQ(log->starts.size(), 1u);
  EXPECT_TRUE(screen->reloading());
  EXPECT_EQ(status(), "加载中...");
  // While loading, the top inset is 60, which keeps the header in view.
  EXPECT_FLOAT_EQ(screen->table->contentInset().top, 60);
}

TEST_F(PullRefreshViewControllerTest, TheRefreshEndsThreeSecondsAfterTheLetGo) {
  show();
  pull(70);
  // The end comes at exactly 3.0: not at 2.99, and only once even ten seconds later. Afterwards
  // the inset is back to 0.
  advance(2.99);
  EXPECT_TRUE(log->ends.empty());
  EXPECT_TRUE(screen->reloading());
  advance(0.01);
  ASSERT_EQ(log->ends.size(), 1u);
  EXPECT_DOUBLE_EQ(log->ends[0], 3.0);
  EXPECT_FALSE(screen->reloading());
  EXPECT_EQ(screen->refreshHeaderView()->state(), PullRefreshState::Normal);
  EXPECT_FLOAT_EQ(screen->table->contentInset().top, 0);
  advance(10);
  EXPECT_EQ(log->ends.size(), 1u);
}

TEST_F(PullRefreshViewControllerTest, ASecondPullWhileLoadingDoesNotTrigger) {
  show();
  pull(70);
  advance(1);
  // A pull while reloading is ignored. After the end at 3 s, a pull starts a refresh again.
  pull(100);
  EXPECT_EQ(log->starts.size(), 1u);
  advance(2);
  EXPECT_EQ(log->ends.size(), 1u);
  // Once ended, a pull triggers again.
  pull(70);
  EXPECT_EQ(log->starts.size(), 2u);
}

TEST_F(PullRefreshViewControllerTest, AStartWithoutTheBaseLetsEveryPullTriggerItsOwnEnd) {
  // Without the base start the flag stays false, so the pull at 1 s also triggers. Each pull still
  // gets its own end three seconds on, at 3.0 and 4.0.
  show(/*callsBaseStart=*/false);
  pull(70);
  EXPECT_FALSE(screen->reloading());
  advance(1);
  pull(70);
  EXPECT_EQ(log->starts.size(), 2u);
  advance(2);
  ASSERT_EQ(log->ends.size(), 1u);
  EXPECT_DOUBLE_EQ(log->ends[0], 3.0);
  advance(1);
  ASSERT_EQ(log->ends.size(), 2u);
  EXPECT_DOUBLE_EQ(log->ends[1], 4.0);
}

TEST_F(PullRefreshViewControllerTest, TheLastUpdatedLineFollowsEachReturnToNormal) {
  // The same instant as ListScreen's default date, so the first line matches the setup.
  const auto setUp = system_clock::from_time_t(1386990300);
  const auto takenBack = setUp + std::chrono::hours(26);
  const auto refreshed = takenBack + std::chrono::hours(30);
  show();
  EXPECT_EQ(lastUpdated(), line(setUp));

  // A pull that does not go past the threshold leaves the line alone.
  screen->date = takenBack;
  pull(40);
  EXPECT_EQ(lastUpdated(), line(setUp));

  // Past the threshold and taken back before letting go: normal again, with that time.
  auto& table = *screen->table;
  table.beginDragging();
  table.dragBy(platform::Point{0, 70});
  EXPECT_EQ(status(), "松开即可刷新...");
  EXPECT_EQ(lastUpdated(), line(setUp));
  // A drag of 70 passes the threshold, then 40 back leaves 30, which is below it. Letting go there
  // returns the header to normal, so the line takes takenBack.
  table.dragBy(platform::Point{0, -40});
  table.endDragging(false);
  EXPECT_EQ(status(), "下拉刷新...");
  EXPECT_EQ(lastUpdated(), line(takenBack));

  // A refresh shows the time of its end.
  pull(70);
  // The date changes after the release and before the end, so the line must show the date as it is
  // at the end.
  screen->date = refreshed;
  advance(3);
  EXPECT_EQ(lastUpdated(), line(refreshed));
}

TEST_F(PullRefreshViewControllerTest, TheBaseAnswersTheCurrentDate) {
  // The base's own date, not the test screen's.
  class Plain : public PullRefreshViewController {};
  auto plain = std::make_shared<Plain>();
  auto table = TableView::make(Rect(0, 0, 320, 400));
  // before and after bracket the setup, so the test passes even if the shown time rolls over
  // during the call.
  const auto before = PullRefreshHeader::shortDateTimeText(system_clock::now());
  plain->setupHeaderView(table);
  const auto after = PullRefreshHeader::shortDateTimeText(system_clock::now());
  const auto text = plain->refreshHeaderView()->lastUpdatedLabel()->text().value_or("");
  EXPECT_TRUE(text == "上次更新: " + before || text == "上次更新: " + after) << text;
  // The header is as tall as this 400-point table and sits right above it.
  EXPECT_EQ(plain->refreshHeaderView()->frame(), Rect(0, -400, 320, 400));
}

TEST_F(PullRefreshViewControllerTest, ASecondSetUpOnlyChangesTheTableAndTheDate) {
  show();
  auto header = screen->refreshHeaderView();
  auto other = TableView::make(Rect(0, 0, 320, 200));
  screen->date += std::chrono::hours(50);
  // A second setup keeps the same header in the first table; only the table it refers to and the
  // date change.
  screen->setupHeaderView(other);
  EXPECT_EQ(screen->refreshHeaderView(), header);
  EXPECT_EQ(header->superview(), screen->table);
  EXPECT_EQ(screen->refreshTableView(), other);
  EXPECT_EQ(lastUpdated(), line(screen->date));
}

TEST_F(PullRefreshViewControllerTest, ThePendingEndHoldsTheScreenUntilItHasRun) {
  show();
  pull(70);
  std::weak_ptr<ListScreen> weak = screen;
  // Every strong reference held by the test is dropped. The pending end alone keeps the screen
  // alive until it runs, and then the screen is freed.
  window->setRootViewController(nullptr);
  window.reset();
  screen.reset();
  platform::Application::sharedApplication().reset();
  EXPECT_FALSE(weak.expired());
  advance(3);
  EXPECT_EQ(log->ends.size(), 1u);
  EXPECT_TRUE(weak.expired());
}

TEST_F(PullRefreshViewControllerTest, ScrollEventsReachTheHeaderOnlyThroughTheScreen) {
  show();
  // Another delegate takes the table's events: pulls no longer reach the header.
  auto stranger = std::make_shared<platform::TableViewDelegate>();
  // The stranger now receives the table's scroll events, so the screen must be given them by hand.
  screen->table->setDelegate(stranger);
  pull(80);
  EXPECT_TRUE(log->starts.empty());
  // Forwarded by hand, they do.
  auto& table = *screen->table;
  table.beginDragging();
  table.dragBy(platform::Point{0, 80});
  screen->scrollViewDidScroll(table);
  EXPECT_EQ(status(), "松开即可刷新...");
  screen->scrollViewDidEndDragging(table, true);
  EXPECT_EQ(log->starts.size(), 1u);
}

TEST_F(PullRefreshViewControllerTest, HooksWithoutAHeaderAreHarmless) {
  // A bare controller with no header: the hooks only toggle reloading, the scroll calls do
  // nothing, and setup with a null table leaves no header.
  auto plain = std::make_shared<PullRefreshViewController>();
  plain->reloadTableViewDataSource();
  EXPECT_TRUE(plain->reloading());
  plain->doneLoadingTableViewData();
  EXPECT_FALSE(plain->reloading());
  auto table = TableView::make(Rect(0, 0, 320, 400));
  plain->scrollViewDidScroll(*table);
  plain->scrollViewDidEndDragging(*table, false);
  plain->setupHeaderView(nullptr);
  EXPECT_FALSE(plain->refreshHeaderView());
}

}  // namespace
}  // namespace ombrix
