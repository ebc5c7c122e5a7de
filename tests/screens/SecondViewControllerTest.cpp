/*
 * Tests the exchange tab against a fake app server: each test builds the tab alone, as the key
 * window's root or under a navigation controller, sets the account record `user()` before or
 * after, then reads back table rows, headers, the user row, toasts and alerts. Showing the tab
 * makes it ask for the history, so the fixture counts history requests and each wait expects
 * exactly one more. Exchanges start from a notification post, price-list fetches from a stored
 * phone number, and pull-to-refresh is timed on the run loop's manual clock. The last cases cover
 * replies that arrive after the tab is gone and a full exchange driven through the dialog.
 */
#include "screens/SecondViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "screens/ConsumeAlarmView.h"
#include "screens/ConsumeCell.h"
#include "screens/HistoryCell.h"
#include "screens/UserInfoCell.h"
#include "tests/screens/ExchangeTest.h"

namespace ombrix {
namespace {

using platform::IndexPath;
using platform::Json;
using platform::ViewQuery;
using TextList = UserInfo::TextList;

// A history entry whose three labels come from one name: "A" gives "A", "A-2" and "A-3"; only
// label1 is compared by the tests.
Json record(const std::string& name) { return Json{{"label1", name}, {"label2", name + "-2"}, {"label3", name + "-3"}}; }

// "points" feeds the account's remaining points and "totalPoints" its total, as the user-row
// checks show (70 and 300 land in the second and third labels).
Json historyReply(const Json& records, int points = 0, int total = 0, std::optional<Json> level = std::nullopt,
                  std::optional<std::string> notice = std::nullopt) {
  Json reply{{"status", 0}, {"points", points}, {"totalPoints", total}, {"records", records}};
  // Level and announcement keys are added only when passed, so the default reply carries neither.
  if (level) reply["level"] = *level;
  if (notice) reply["announcement"] = *notice;
  return reply;
}

// The running count historyRequests_ stays in step with the server only if every appearance or
// refresh is followed by waitForHistory.
class SecondViewControllerTest : public test::ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    // Every appearance asks for the history; an empty one unless a test says otherwise.
    replyJson("history", historyReply(Json::array()));
  }

  // A new tab shown as the key window's root screen; its first history reply has come.
  std::shared_ptr<SecondViewController> showTab() {
    auto tab = std::make_shared<SecondViewController>();
    // Becoming the window's root makes the tab appear, and each appearance sends one history
    // request.
    window->setRootViewController(tab);
    waitForHistory();
    return tab;
  }
  // Waits for one more history request and its reply, then lays the table out.
  void waitForHistory() {
    // The count is raised before waiting, so the wait asks for one request more than all before:
    // after showTab it is 1, a refresh then waits for 2. An ASSERT here returns only from this
    // helper, and the test goes on after a failure.
    ASSERT_TRUE(waitForRequests("history", ++historyRequests_));
  }
  static void layOut(const SecondViewController& tab) {
    // The table is null until the view is loaded and again after an unload.
    if (tab.tableView()) tab.tableView()->layoutIfNeeded();
  }
  static std::shared_ptr<UserInfoCell> userRow(const SecondViewController& tab) {
    layOut(tab);
    // Row 0 of section 0 is the user row; the table is laid out first so it has made its visible
    // cells, and the cast yields null if that row is not a UserInfoCell.
    return std::dynamic_pointer_cast<UserInfoCell>(tab.tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
  }
  // The cell the tab hands out for a row (made or reused as the table would).
  static std::shared_ptr<platform::TableViewCell> cellAt(SecondViewController& tab, int section, int row) {
    // Asks the tab's data source rather than the table, so no layout is needed before reading the
    // cell.
    return tab.cellForRowAtIndexPath(*tab.tableView(), IndexPath{section, row});
  }
  // The four rates map to exchange types 0 to 3 in this order: rates (0, 10, 0, 120) give rows of
  // types 1 and 3.
  static void setRates(int kt, int qb, int tel, int alipay) {
    user().setKtRate(kt);
    user().setQbRate(qb);
    user().setTelpayRate(tel);
    user().setAlipayRate(alipay);
  }
  // Counts every price-list request the fake server has seen during this test.
  std::size_t priceRequests() const { return server.requestsTo(kPriceListPath).size(); }

  platform::Driver driver;
  // History requests this test expects to have been sent so far.
  std::size_t historyRequests_ = 0;
};

TEST_F(SecondViewControllerTest, MadeWithItsTitleAndTabImages) {
  auto tab = std::make_shared<SecondViewController>();
  EXPECT_EQ(tab->title(), "兑换");
  EXPECT_EQ(tab->nibName(), "SecondViewController");
  ASSERT_TRUE(tab->tabBarItem().finishedSelectedImage());
  EXPECT_EQ(tab->tabBarItem().finishedSelectedImage()->name(), "second_select");
  ASSERT_TRUE(tab->tabBarItem().finishedUnselectedImage());
  EXPECT_EQ(tab->tabBarItem().finishedUnselectedImage()->name(), "second");

  // Settings change globally, so only the tab made after this call is checked for the older
  // system's plain tab image.
  useSystemVersion("5.0");
  auto older = std::make_shared<SecondViewController>();
  EXPECT_FALSE(older->tabBarItem().finishedSelectedImage());
  ASSERT_TRUE(older->tabBarItem().image());
  EXPECT_EQ(older->tabBarItem().image()->name(), "second");
}

TEST_F(SecondViewControllerTest, FollowsTheAccountFromCreationUntilItGoes) {
  // For each key, the observers the account record has before the tab exists; the tab must add one
  // to each and take it away again.
  const std::vector<std::string> keys = {"totalPoints", "remainPoints", "userId", "level", "historyNotice", "phoneNumber"};
  std::vector<std::size_t> before;
  for (const auto& key : keys) before.push_back(user().observerCount(key));
  const std::size_t notifications = platform::NotificationCenter::defaultCenter().observationCount();
  {
    auto tab = std::make_shared<SecondViewController>();
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(user().observerCount(keys[i]), before[i] + 1) << keys[i];
    // Loading the view adds one notification-center observation, on top of the key observers added
    // at creation.
    tab->view();
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observationCount(), notifications + 1);
  }
  // The block has ended and released the only strong reference, so every count must be back to its
  // starting value.
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(user().observerCount(keys[i]), before[i]) << keys[i];
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observationCount(), notifications);
}

TEST_F(SecondViewControllerTest, ViewSetUpOnATallScreenAndANewSystem) {
  useScreenHeight(568);
  auto tab = std::make_shared<SecondViewController>();
  auto view = tab->view();
  EXPECT_EQ(view->frame().size.height, 568);
  EXPECT_EQ(tab->tableView(), view);
  EXPECT_FALSE(tab->extendedLayoutIncludesOpaqueBars());
  // Short screen and older system: loading the view must leave both extended-layout properties as
  // they were at creation.
  EXPECT_EQ(tab->edgesForExtendedLayout(), 10u);
  ASSERT_TRUE(tab->refreshHeaderView());
  EXPECT_EQ(tab->refreshHeaderView()->superview(), tab->tableView());
  EXPECT_EQ(tab->refreshTableView(), tab->tableView());
}

TEST_F(SecondViewControllerTest, ViewSetUpOnAShortScreenAndAnOldSystem) {
  useSystemVersion("6.1");
  auto tab = std::make_shared<SecondViewController>();
  const bool includesOpaqueBars = tab->extendedLayoutIncludesOpaqueBars();
  const unsigned edges = tab->edgesForExtendedLayout();
  auto view = tab->view();
  EXPECT_EQ(view->frame().size.height, 367) << "the file's height stays";
  EXPECT_EQ(tab->extendedLayoutIncludesOpaqueBars(), includesOpaqueBars);
  EXPECT_EQ(tab->edgesForExtendedLayout(), edges);
}

TEST_F(SecondViewControllerTest, ShowsOneExchangeRowPerTargetWithARate) {
  struct Case {
    const char* name;
    int kt, qb, tel, alipay;
    std::vector<int> types;  // of rows 1 and up
  };
  // Each case lists the types of rows 1 and up; any nonzero rate, negative ones too, adds a row,
  // and row 0 stays the user row.
  const Case cases[] = {
      {"no rates", 0, 0, 0, 0, {}},
      {"QQ coins and Alipay", 0, 10, 0, 120, {1, 3}},
      {"all four", 100, 10, 11, 120, {0, 1, 2, 3}},
      {"a negative rate counts", 0, 0, -1, 0, {2}},
  };
  auto tab = showTab();
  for (const Case& c : cases) {
    setRates(c.kt, c.qb, c.tel, c.alipay);
    // The rates change on the same tab, so the table is reloaded and laid out before the counts
    // are read.
    tab->tableView()->reloadData();
    layOut(*tab);
    EXPECT_EQ(tab->numberOfRowInFirstSection(), static_cast<int>(c.types.size())) << c.name;
    EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0), 1 + static_cast<int>(c.types.size())) << c.name;
    for (std::size_t i = 0; i < c.types.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      EXPECT_EQ(tab->typeIndex(row), c.types[i]) << c.name << " row " << row;
      auto cell = std::dynamic_pointer_cast<ConsumeCell>(tab->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
      ASSERT_TRUE(cell) << c.name << " row " << row;
      EXPECT_EQ(cell->exchangeType(), c.types[i]);
      EXPECT_EQ(cell->reuseIdentifier(), "ConsumeCell");
      EXPECT_EQ(cell->selectionStyle(), platform::TableViewCellSelectionStyle::None);
    }
    // One past the last shown target, typeIndex reports 0: with Alipay and QQ coins, row 3 gives
    // 0.
    EXPECT_EQ(tab->typeIndex(static_cast<int>(c.types.size()) + 1), 0) << c.name << ": beyond the shown targets";
  }
}

TEST_F(SecondViewControllerTest, RowHeightsComeFromTheCellsFiles) {
  // A single KT rate makes row 1 of section 0 a ConsumeCell, so its height can be asked for.
  setRates(100, 0, 0, 0);
  auto tab = showTab();
  auto& table = *tab->tableView();
  EXPECT_EQ(tab->heightForRowAtIndexPath(table, IndexPath{0, 0}), UserInfoCell::heightOfCell("UserInfoCell"));
  EXPECT_EQ(tab->heightForRowAtIndexPath(table, IndexPath{0, 1}), ConsumeCell::heightOfCell("ConsumeCell"));
  EXPECT_EQ(tab->heightForRowAtIndexPath(table, IndexPath{1, 0}), HistoryCell::heightOfCell("HistoryCell"));
  // Section 0 has no header, while section 1's history header is 25 points tall.
  EXPECT_EQ(tab->heightForHeaderInSection(table, 0), 0);
  EXPECT_FALSE(tab->viewForHeaderInSection(table, 0));
  EXPECT_EQ(tab->heightForHeaderInSection(table, 1), 25);
}

TEST_F(SecondViewControllerTest, HistoryShowsTheNewestRecordOnTop) {
  replyJson("history", historyReply(Json::array({record("A"), record("B"), record("C")})));
  auto tab = showTab();
  ASSERT_TRUE(tab->historyLists());
  EXPECT_EQ(tab->historyLists()->size(), 3u);
  layOut(*tab);
  ASSERT_EQ(tab->tableView()->numberOfRowsInSection(1), 3);
  std::vector<std::string> shown;
  for (int row = 0; row < 3; ++row) {
    auto cell = std::dynamic_pointer_cast<HistoryCell>(cellAt(*tab, 1, row));
    ASSERT_TRUE(cell);
    shown.push_back(cell->label1()->text().value_or(""));
  }
  // Records arrive as A, B, C and are shown with the last one first.
  EXPECT_EQ(shown, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(SecondViewControllerTest, ARecordWithoutASecondTextShowsNull) {
  replyJson("history", historyReply(Json::array({{{"label1", "a"}, {"label3", "c"}}})));
  auto tab = showTab();
  auto cell = std::dynamic_pointer_cast<HistoryCell>(cellAt(*tab, 1, 0));
  ASSERT_TRUE(cell);
  // A missing label2 shows the text "(null)" rather than an empty label.
  EXPECT_EQ(cell->label2()->text(), "(null)");
}

TEST_F(SecondViewControllerTest, WithoutHistoryTheHeaderStillShowsTheNotice) {
  user().setHistoryNotice(std::string("兑换24小时内到账"));
  auto tab = std::make_shared<SecondViewController>();
  tab->view();
  layOut(*tab);
  // Before any reply the history list is null, yet section 1 still gets its header with the notice
  // label.
  EXPECT_FALSE(tab->historyLists());
  EXPECT_EQ(tab->tableView()->numberOfRowsInSection(1), 0);
  auto header = std::dynamic_pointer_cast<platform::ImageView>(tab->tableView()->headerViewForSection(1));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame().size.height, 25);
  ASSERT_TRUE(header->image());
  EXPECT_EQ(header->image()->name(), "history_title_bg");
  ASSERT_TRUE(tab->announcementTitleLabel());
  EXPECT_EQ(tab->announcementTitleLabel()->superview(), header);
  EXPECT_EQ(tab->announcementTitleLabel()->text(), "兑换24小时内到账");
  EXPECT_EQ(tab->announcementTitleLabel()->textColor(), platform::Color::white());
  EXPECT_EQ(tab->announcementTitleLabel()->font(), platform::Font::boldSystemFont(12));
  // The label sits 10 points in from the header's left edge and spans 300 of its 320 points.
  EXPECT_EQ(tab->announcementTitleLabel()->frame(), platform::Rect(10, 0, 300, 25));

  // An empty history still shows no rows under the header.
  window->setRootViewController(tab);
  // Becoming root is the first appearance, so this is the tab's first history request; the reply's
  // empty array leaves a non-null list with no rows.
  waitForHistory();
  layOut(*tab);
  ASSERT_TRUE(tab->historyLists());
  EXPECT_EQ(tab->tableView()->numberOfRowsInSection(1), 0);
  EXPECT_TRUE(tab->tableView()->headerViewForSection(1));
}

TEST_F(SecondViewControllerTest, TheOneNoticeLabelMovesIntoEachNewHeaderAndFollowsTheNotice) {
  auto tab = std::make_shared<SecondViewController>();
  tab->view();
  // A notice before the label exists changes nothing.
  user().setHistoryNotice(std::string("first"));
  // The label is made only when a header is first asked for, and it then reads the notice stored
  // at that moment.
  EXPECT_FALSE(tab->announcementTitleLabel());
  auto& table = *tab->tableView();
  auto firstHeader = tab->viewForHeaderInSection(table, 1);
  auto label = tab->announcementTitleLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "first");
  auto secondHeader = tab->viewForHeaderInSection(table, 1);
  // Each call makes a new header view and moves the one label into it, leaving the earlier header
  // with no subviews.
  EXPECT_NE(firstHeader, secondHeader);
  EXPECT_EQ(tab->announcementTitleLabel(), label);
  EXPECT_EQ(label->superview(), secondHeader);
  EXPECT_TRUE(firstHeader->subviews().empty());
  user().setHistoryNotice(std::string("second"));
  EXPECT_EQ(label->text(), "second");
  user().setHistoryNotice(std::nullopt);
  // Clearing the notice clears the label's text instead of leaving the old notice.
  EXPECT_FALSE(label->text());
}

TEST_F(SecondViewControllerTest, TheUserRowShowsTheAccountAndFollowsItsChanges) {
  user().setUserId(Json("u1001"));
  user().setRemainPoints(40);
  user().setTotalPoints(90);
  auto tab = std::make_shared<SecondViewController>();
  tab->view();
  auto row = userRow(*tab);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->selectionStyle(), platform::TableViewCellSelectionStyle::None);
  // The first label is the user id, followed by the level in parentheses when there is one:
  // "u1001" with level 3 becomes "u1001 (3)", and a numeric id 2002 becomes "2002 (3)".
  EXPECT_EQ(row->title1Label()->text(), "u1001") << "without a level, the user id alone";
  EXPECT_EQ(row->title2Label()->text(), "40");
  EXPECT_EQ(row->title3Label()->text(), "90");

  user().setLevel(Json(3));
  EXPECT_EQ(row->title1Label()->text(), "u1001 (3)");
  user().setRemainPoints(35);
  EXPECT_EQ(row->title2Label()->text(), "35");
  user().setTotalPoints(120);
  EXPECT_EQ(row->title3Label()->text(), "120");
  user().setUserId(Json(2002));
  EXPECT_EQ(row->title1Label()->text(), "2002 (3)");
  user().setLevel(std::nullopt);
  EXPECT_EQ(row->title1Label()->text(), "2002");
}

TEST_F(SecondViewControllerTest, WithoutAUserIdANewRowIsEmptyAndANoticeShowsNull) {
  auto tab = std::make_shared<SecondViewController>();
  tab->view();
  auto row = userRow(*tab);
  ASSERT_TRUE(row);
  // With no user id a fresh row shows nothing, but a later level change rewrites it as "(null)".
  EXPECT_FALSE(row->title1Label()->text());
  user().setLevel(std::nullopt);
  EXPECT_EQ(row->title1Label()->text(), "(null)");
}

TEST_F(SecondViewControllerTest, EachAppearanceAsksForTheHistoryWhoseReplyRedrawsTheUserRow) {
  user().setUserId(Json("u1"));
  replyJson("history", historyReply(Json::array({record("A")}), 70, 300, Json("5"), std::string("notice")));
  auto nav = platform::NavigationController::make();
  auto tab = std::make_shared<SecondViewController>();
  nav->setViewControllers({tab}, false);
  window->setRootViewController(nav);
  waitForHistory();
  // The history request goes out as a POST.
  const auto request = server.requestsTo("history").back();
  EXPECT_EQ(request.method, "POST");
  auto row = userRow(*tab);
  ASSERT_TRUE(row);
  // From the reply: level "5" joins the id as "u1 (5)", points 70 and total 300 fill the other two
  // labels.
  EXPECT_EQ(row->title1Label()->text(), "u1 (5)");
  EXPECT_EQ(row->title2Label()->text(), "70");
  EXPECT_EQ(row->title3Label()->text(), "300");
  EXPECT_EQ(tab->tableView()->numberOfRowsInSection(1), 1);

  // Appearing again asks again.
  nav->beginDisappearance(false);
  nav->endDisappearance(false);
  nav->beginAppearance(false);
  nav->endAppearance(false);
  waitForHistory();
}

TEST_F(SecondViewControllerTest, AHistoryFailureShowsItsTextAndKeepsTheList) {
  replyJson("history", historyReply(Json::array({record("A")})));
  auto tab = showTab();
  ASSERT_TRUE(tab->historyLists());

  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string toast;
  };
  const Case cases[] = {
      {"no records", [this] { replyJson("history", Json{{"status", 0}, {"points", 1}}); }, "没有数据"},
      {"login failed",
       [this] {
         user().setLoginFail(true);
         replyJson("history", historyReply(Json::array({record("B")})));
       },
       "登陆失败"},
  };
  for (const Case& c : cases) {
    c.arrange();
    // Refreshing by hand sends the history request without any appearance.
    tab->refreshUserPoints();
    waitForHistory();
    EXPECT_EQ(toast(), c.toast) << c.name;
    ASSERT_TRUE(tab->historyLists()) << c.name;
    EXPECT_EQ(tab->historyLists()->size(), 1u) << c.name;
    EXPECT_EQ((*tab->historyLists())[0]["label1"], "A") << c.name;
    advance(2.5);
  }
}

TEST_F(SecondViewControllerTest, AValidPhoneNumberFetchesTheTopUpPricesEvenBeforeTheViewExists) {
  // Three entries: a price as text, a price as a number and one without a price; the stored list
  // becomes "9.98" and "19.9", so the number is kept as text and the priceless entry is dropped.
  replyJson(kPriceListPath, Json::array({{{"prodprice", "9.98"}}, {{"prodprice", 19.9}}, {{"name", "no price"}}}));
  auto tab = std::make_shared<SecondViewController>();
  ASSERT_FALSE(tab->isViewLoaded());
  user().setPhoneNumber(Json("13800138000"));
  // Only the phone number triggers this request; the view is never loaded.
  ASSERT_TRUE(waitForRequests(kPriceListPath, 1));
  EXPECT_EQ(server.requestsTo(kPriceListPath).front().field("mobile"), "13800138000");
  // The price request carries the phone number under "mobile" and no "tid" field.
  EXPECT_FALSE(server.requestsTo(kPriceListPath).front().hasField("tid"));
  EXPECT_EQ(user().telChargeList(), (TextList{"9.98", "19.9"}));
  EXPECT_FALSE(tab->isViewLoaded());

  // The same number stored again asks again.
  user().setPhoneNumber(Json("13800138000"));
  // Storing the same number again sends a second request rather than being ignored.
  EXPECT_TRUE(waitForRequests(kPriceListPath, 2));
}

TEST_F(SecondViewControllerTest, AnInvalidPhoneNumberAsksNothing) {
  auto tab = std::make_shared<SecondViewController>();
  // Ten digits, a letter, twelve digits, full-width digits, and then no number at all: none of
  // them may send a price request.
  for (const char* phone : {"1380013800", "1380013800a", "138001380001", "１３８００１３８０００"}) {
    user().setPhoneNumber(Json(phone));
  }
  user().setPhoneNumber(std::nullopt);
  // settle lets any request that was sent reach the server before the count is read.
  settle();
  EXPECT_EQ(priceRequests(), 0u);
}

TEST_F(SecondViewControllerTest, AFailedOrEmptyPriceListEmptiesTheTopUpList) {
  auto tab = std::make_shared<SecondViewController>();
  struct Case {
    const char* name;
    testsupport::FakeReply reply;
  };
  const Case cases[] = {
      {"server error", testsupport::FakeReply::text("busy", "text/plain", 500)},
      {"empty list", testsupport::FakeReply::json(Json::array())},
      {"not a list", testsupport::FakeReply::json(Json{{"prodprice", "10"}})},
  };
  // The server keeps every request, so the expected count grows by one per case.
  std::size_t sent = 0;
  for (const Case& c : cases) {
    // The list is filled before each case, so an emptied list shows that this case's reply cleared
    // it.
    user().setTelChargeList(TextList{"10", "20"});
    server.reply(kPriceListPath, c.reply);
    user().setPhoneNumber(Json("13800138000"));
    ASSERT_TRUE(waitForRequests(kPriceListPath, ++sent)) << c.name;
    EXPECT_EQ(user().telChargeList(), TextList{}) << c.name;
  }
}

TEST_F(SecondViewControllerTest, AnExchangeSendsTheRowsParametersAndASuccessRefreshesTheHistory) {
  user().setTid(Json("t-1"));
  user().setValideKey(std::string("key-1"));
  auto tab = showTab();
  replyJson("exchange", Json{{"status", 0}, {"message", "兑换成功"}, {"key", "key-2"}});
  replyJson("history", historyReply(Json::array({record("A")}), 0, 200));
  // These parameters are sent as they stand; the tid from the account and a verification code are
  // added to the request.
  const Json parameters{{"account", "kt-1"}, {"points", "200"}, {"type", "KT"}};
  platform::NotificationCenter::defaultCenter().post(kConsumeUserScoreNotification, nullptr, parameters);
  ASSERT_TRUE(waitForRequests("exchange", 1));
  const auto request = server.requestsTo("exchange").front();
  EXPECT_EQ(request.field("account"), "kt-1");
  EXPECT_EQ(request.field("points"), "200");
  EXPECT_EQ(request.field("type"), "KT");
  EXPECT_EQ(request.field("tid"), "t-1");
  EXPECT_TRUE(request.hasField("verifyCode"));

  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts().front()->title(), "温馨提示");
  EXPECT_EQ(alerts().front()->message(), "兑换成功");
  EXPECT_EQ(alerts().front()->buttonTitleAtIndex(0), "确定");
  waitForHistory();
  // The key in the success reply replaces the stored key, and the refresh that follows brings the
  // total of 200 into the user row.
  EXPECT_EQ(user().valideKey(), "key-2");
  EXPECT_EQ(userRow(*tab)->title3Label()->text(), "200");
  // Answering the alert lets its completion go before the test ends.
  ASSERT_TRUE(driver.pressAlertButton(0));
}

TEST_F(SecondViewControllerTest, AnExchangeRefusedWithStatusTwoAlertsAndRefreshesNothing) {
  auto tab = showTab();
  replyJson("exchange", Json{{"status", 2}, {"message", "请先注册"}});
  platform::NotificationCenter::defaultCenter().post(kConsumeUserScoreNotification, nullptr,
                                                     Json{{"account", "a"}, {"points", "1"}, {"type", "QB"}});
  ASSERT_TRUE(waitForRequests("exchange", 1));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts().front()->title(), "温馨提示");
  EXPECT_EQ(alerts().front()->message(), "请先注册");
  // Status 2 raises an alert with the server's message but sends no history request: the count is
  // still the one showTab left.
  EXPECT_EQ(server.requestsTo("history").size(), historyRequests_);
}

TEST_F(SecondViewControllerTest, OtherExchangeFailuresLeaveItToTheServerCallsToasts) {
  auto tab = showTab();
  struct Case {
    const char* name;
    testsupport::FakeReply reply;
    std::optional<std::string> toast;
  };
  const Case cases[] = {
      {"refused", testsupport::FakeReply::json(Json{{"status", 1}, {"message", "积分不足"}}), "积分不足"},
      {"transport", testsupport::FakeReply::text("down", "text/plain", 503), "网络错误"},
  };
  std::size_t sent = 0;
  for (const Case& c : cases) {
    server.reply("exchange", c.reply);
    platform::NotificationCenter::defaultCenter().post(kConsumeUserScoreNotification, nullptr,
                                                       Json{{"account", "a"}, {"points", "1"}, {"type", "QB"}});
    ASSERT_TRUE(waitForRequests("exchange", ++sent)) << c.name;
    EXPECT_TRUE(alerts().empty()) << c.name;
    EXPECT_EQ(toast(), c.toast) << c.name;
    EXPECT_EQ(server.requestsTo("history").size(), historyRequests_) << c.name;
    advance(2.5);
  }
  // An exchange that succeeds while the login failed is refused too, without an alert.
  user().setLoginFail(true);
  // Status 0 while the login has failed raises no alert either.
  replyJson("exchange", Json{{"status", 0}, {"message", "兑换成功"}});
  platform::NotificationCenter::defaultCenter().post(kConsumeUserScoreNotification, nullptr, Json::object());
  ASSERT_TRUE(waitForRequests("exchange", ++sent));
  EXPECT_TRUE(alerts().empty());
}

TEST_F(SecondViewControllerTest, AViewLoadedAgainSendsEachExchangeOnce) {
  auto tab = std::make_shared<SecondViewController>();
  tab->view();
  // Unloading drops the table; loading again must not add a second observer, so one post sends one
  // request.
  ASSERT_TRUE(tab->unloadViewIfHidden());
  EXPECT_FALSE(tab->tableView());
  tab->view();
  EXPECT_TRUE(tab->tableView());
  replyJson("exchange", Json{{"status", 1}});
  platform::NotificationCenter::defaultCenter().post(kConsumeUserScoreNotification, nullptr, Json::object());
  ASSERT_TRUE(waitForRequests("exchange", 1));
  EXPECT_EQ(server.requestsTo("exchange").size(), 1u);
}

TEST_F(SecondViewControllerTest, APullAsksForTheHistoryAndEndsThreeSecondsLater) {
  auto tab = showTab();
  ASSERT_TRUE(driver.pull());
  EXPECT_TRUE(tab->reloading());
  // A pull marks the tab as reloading and puts the refresh header in its loading state.
  EXPECT_EQ(tab->refreshHeaderView()->state(), platform::PullRefreshState::Loading);
  waitForHistory();
  EXPECT_TRUE(tab->reloading()) << "the reply does not end the refresh";
  // The refresh ends on a timer, not on the reply: still running after 2.9 seconds, ended after
  // 3.1.
  advance(2.9);
  EXPECT_TRUE(tab->reloading());
  advance(0.2);
  EXPECT_FALSE(tab->reloading());
  EXPECT_EQ(tab->refreshHeaderView()->state(), platform::PullRefreshState::Normal);
}

TEST_F(SecondViewControllerTest, TappingARowDoesNothing) {
  setRates(100, 0, 0, 0);
  auto tab = showTab();
  tab->didSelectRowAtIndexPath(*tab->tableView(), IndexPath{0, 1});
  // Selecting a consume row puts no exchange dialog on top of the window.
  EXPECT_FALSE(std::dynamic_pointer_cast<ConsumeAlarmView>(window->subviews().back()));
}

// The request in flight does not keep the tab alive; its reply still reaches the account
// record, and nothing of the tab that went is touched or shown.
TEST_F(SecondViewControllerTest, RepliesAfterTheTabWentAreHarmless) {
  // Held until the tab has gone.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  // The history reply is held at the gate until the tab has been released.
  server.reply("history",
               testsupport::FakeReply::json(historyReply(Json::array({record("A")}), 321, 654)).heldAt(gate));
  std::weak_ptr<SecondViewController> gone;
  {
    auto tab = std::make_shared<SecondViewController>();
    gone = tab;
    // Sends the history request without loading a view.
    tab->refreshUserPoints();
  }
  // The request in flight does not keep the tab alive.
  EXPECT_TRUE(gone.expired());
  gate->open();
  // The held reply still updates the account record: points 321 become the remaining points and
  // 654 the total.
  ASSERT_TRUE(waitFor([] { return user().remainPoints() == 321; }));
  EXPECT_EQ(user().totalPoints(), 654);
  // No further request follows, and no toast or alert is shown for the tab that went.
  EXPECT_EQ(server.requestsTo("history").size(), 1u);
  EXPECT_TRUE(gone.expired());
  EXPECT_FALSE(toast());
  EXPECT_TRUE(alerts().empty());
}

TEST_F(SecondViewControllerTest, AnExchangeFromTheRowThroughTheDialogReachesTheServer) {
  // Only the KT rate is set, so the one consume row is of type 0, with amounts "2" and "5" to
  // choose from.
  setRates(100, 0, 0, 0);
  user().setKtChargeList(TextList{"2", "5"});
  // The balance comes with the history reply.
  replyJson("history", historyReply(Json::array(), 500, 800));
  user().setTid(Json("t-9"));
  auto tab = showTab();
  replyJson("exchange", Json{{"status", 0}, {"message", "兑换成功"}, {"key", "k2"}});
  // The user's steps in order: open the dialog, type the account, close the keyboard, pick the
  // second amount, confirm, then accept the confirmation alert with button 1.
  for (const auto& step : std::vector<std::function<platform::DriverResult()>>{
           [&] { return driver.tap(ViewQuery::name("consumeButton")); },
           [&] { return driver.type(ViewQuery::name("accountField"), "kt-42"); },
           [&] { return driver.pressReturn(); },
           [&] { return driver.tap(ViewQuery::name("amountBox2")); },
           [&] { return driver.tap(ViewQuery::name("confirmButton")); },
           [&] { return driver.pressAlertButton(1); },
       }) {
    const auto result = step();
    // On failure, the driver's message, a dump of the screen and any toast go into the report.
    ASSERT_TRUE(result) << result.message << "\n" << driver.dumpScreen() << toast().value_or("");
  }
  ASSERT_TRUE(waitForRequests("exchange", 1));
  const auto request = server.requestsTo("exchange").front();
  EXPECT_EQ(request.field("account"), "kt-42");
  // The request carries account "kt-42", type "KT", the account's tid and points "500".
  EXPECT_EQ(request.field("points"), "500");
  EXPECT_EQ(request.field("type"), "KT");
  EXPECT_EQ(request.field("tid"), "t-9");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts().front()->message(), "兑换成功");
  // The success alert is followed by one more history request, which the counter expects.
  waitForHistory();
}

}  // namespace
}  // namespace ombrix
