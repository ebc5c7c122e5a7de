// The start-up requests of the tasks tab: init at every activation, then the profile query
// and the update check, against the fake app server.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "screens/FirstTableCell.h"
#include "screens/FirstViewController.h"
#include "tests/screens/TasksTabFixture.h"

namespace ombrix::test {
namespace {

using platform::IndexPath;
using platform::Json;
using testsupport::FakeReply;

// The full init reply that the fake server serves, which tests copy and change. Note the empty
// piece in "1,,5,10" and the empty qbAmountList, both checked by the amount-list assertions.
Json initReply() {
  return Json::parse(R"({
    "status": 0,
    "uname": "10086",
    "tid": "t-77",
    "key": "k1",
    "adUrl": "http://ombrix.example/cover",
    "helpUrl": "http://ombrix.example/help",
    "activityUrls": [
      {"url": "http://ombrix.example/sign", "title": "签到送钻石", "subTitle": "每天一次"},
      {"url": "http://ombrix.example/draw", "title": "幸运抽奖", "subTitle": "百分百中奖"}
    ],
    "ktAmountList": "10,20,50",
    "alipayAmountList": "1,,5,10",
    "qbAmountList": "",
    "adUrls": [{"http://127.0.0.1:1/b1.png": "http://ombrix.example/b1"}],
    "announcement": "今日双倍钻石"
  })");
}

// canUnBind "Y" is the only value that makes shouldUnbind true; see
// TheProfileReplyDecidesWhetherThePhoneMayBeUnbound.
Json profileReply() {
  return Json{{"errorCode", 0}, {"status", "Y"},         {"phoneNo", "13800138000"}, {"nickName", "小明"},
              {"qq", "10001"},   {"alipayId", "a@b.cn"}, {"canUnBind", "Y"}};
}

class FirstViewControllerStartupTest : public TasksTabFixture {
 protected:
  void SetUp() override {
    TasksTabFixture::SetUp();
    tab = std::make_shared<FirstViewController>();
    // Each test gets its own manager rather than the shared one, so wall state does not carry from
    // test to test.
    tab->setAdWallManager(std::make_shared<OXAdWallManager>());
    // Replies are registered by name before launch. Later tests register another reply under the
    // same name and rely on it taking this one's place.
    server.reply("init", FakeReply::json(initReply()));
    server.reply("setInfo", FakeReply::json(profileReply()));
    server.reply("isUpdate", FakeReply::json(Json{{"errorCode", 0}, {"update", 2}}));
    launch(tab);
  }
  void TearDown() override {
    // The controller is dropped before the fixture's own teardown runs.
    tab.reset();
    TasksTabFixture::TearDown();
  }

  // The application becomes active; waits until the init reply has been handled and, after a
  // successful one, the two follow-up replies too.
  void activate(bool expectFollowUps = true) {
    // Counts are taken first so that the waits below look for growth, not for absolute numbers;
    // this lets one test activate many times.
    const std::size_t inits = server.requestsTo("/init").size();
    const std::size_t updates = server.requestsTo("/isUpdate").size();
    const std::size_t profiles = server.requestsTo("/setInfo").size();
    const std::size_t before = server.requestCount();
    platform::Application::sharedApplication().becomeActive();
    // This waits for one more request of any kind and then requires that it was init.
    ASSERT_TRUE(server.waitForRequestCount(before + 1, kWait));
    ASSERT_EQ(server.requestsTo("/init").size(), inits + 1);
    // After a failed init no follow-up request is sent, so callers pass false and only the init
    // reply is awaited.
    if (expectFollowUps) {
      ASSERT_TRUE(waitFor([&] {
        return server.requestsTo("/isUpdate").size() > updates && server.requestsTo("/setInfo").size() > profiles;
      }));
    }
    // The assertions after activate depend on every reply having been handled, not only received.
    ASSERT_TRUE(waitForServerReplies());
  }

  std::vector<std::string> rowTitles() {
    std::vector<std::string> titles;
    const int count = tab->numberOfRowsInSection(*tab->tableView(), 0);
    for (int row = 0; row < count; ++row) {
      auto cell =
          std::dynamic_pointer_cast<FirstTableCell>(tab->cellForRowAtIndexPath(*tab->tableView(), IndexPath{0, row}));
      // A cell of another class, or a label without text, gives "", so the list always has one
      // title per row.
      titles.push_back(cell ? cell->title1Label()->text().value_or("") : "");
    }
    return titles;
  }

  std::shared_ptr<FirstViewController> tab;
};

TEST_F(FirstViewControllerStartupTest, EveryActivationSendsInitThenTheProfileQueryAndTheUpdateCheck) {
  activate();
  const auto profile = server.requestsTo("/setInfo");
  ASSERT_EQ(profile.size(), 1u);
  // The profile query carries the tid that the init reply issued ("t-77"), so init must have been
  // handled before it is sent.
  EXPECT_EQ(profile[0].field("actionCode"), "2");
  EXPECT_EQ(profile[0].field("tid"), "t-77");
  ASSERT_EQ(server.requestsTo("/isUpdate").size(), 1u);

  // A second activation repeats all three requests; nothing is sent only once.
  activate();
  EXPECT_EQ(server.requestsTo("/init").size(), 2u);
  EXPECT_EQ(server.requestsTo("/setInfo").size(), 2u);
  EXPECT_EQ(server.requestsTo("/isUpdate").size(), 2u);
}

TEST_F(FirstViewControllerStartupTest, ASuccessfulInitFillsTheTabAndTheAmountLists) {
  activate();
  EXPECT_EQ(tab->adJumpURL(), "http://ombrix.example/cover");
  EXPECT_EQ(tab->helpURL(), "http://ombrix.example/help");
  ASSERT_TRUE(tab->activityLists());
  EXPECT_EQ(tab->activityLists()->size(), 2u);
  // The rows are the activityUrls titles in reply order.
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{"签到送钻石", "幸运抽奖"}));

  EXPECT_EQ(user().ktChargeList(), (std::vector<std::string>{"10", "20", "50"}));
  // The empty piece between the two commas is kept, and an empty text gives one empty piece, not
  // an empty list.
  EXPECT_EQ(user().alipayChargeList(), (std::vector<std::string>{"1", "", "5", "10"}));
  EXPECT_EQ(user().qbChargeList(), (std::vector<std::string>{""}));
  EXPECT_FALSE(user().loginFail());

  ASSERT_TRUE(tab->pageView());
  // The banner gets the image addresses, the keys, of adUrls.
  EXPECT_EQ(tab->pageView()->imageUrls(), (std::vector<std::string>{"http://127.0.0.1:1/b1.png"}));
  ASSERT_TRUE(tab->announcementTitleLabel());
  EXPECT_EQ(tab->announcementTitleLabel()->text(), "今日双倍钻石");

  // The profile reply went to the account record.
  EXPECT_EQ(user().phoneNumber(), "13800138000");
  EXPECT_EQ(user().nickName(), "小明");
  EXPECT_EQ(user().qqNumber(), "10001");
  EXPECT_EQ(user().alipayNumber(), "a@b.cn");
  // isBinding becomes true after a profile reply with errorCode 0; compare
  // ARefusedProfileQueryChangesNothingButTheBindingFlag.
  EXPECT_TRUE(user().shouldUnbind());
  EXPECT_TRUE(user().isBinding());
}

TEST_F(FirstViewControllerStartupTest, TheCoverShowsThePlaceholderUntilItsImageArrives) {
  std::ifstream in(platform::Bundle::mainBundle().resourcePath() / "images" / "first.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  server.reply("/cover.png", FakeReply::text(png, "image/png"));
  Json reply = initReply();
  // Only this copy of the reply carries adImgUrl, pointing at the fake server.
  reply["adImgUrl"] = server.url("/cover.png");
  server.reply("init", FakeReply::json(reply));
  activate();
  const auto cover = tab->pageCoverImageView();
  // The served image is told apart from the placeholder by its 30×30 size.
  ASSERT_TRUE(waitFor([&] { return cover->image() && cover->image()->size() == platform::Size{30, 30}; }));

  // A reply without a cover address puts the placeholder back.
  server.reply("init", FakeReply::json(initReply()));
  activate();
  ASSERT_TRUE(cover->image());
  // ad_sample is the placeholder the cover starts with, so a reply without adImgUrl restores it
  // rather than keeping the loaded image.
  EXPECT_EQ(cover->image()->name(), "ad_sample");
}

TEST_F(FirstViewControllerStartupTest, MissingFieldsClearTheirTargetsButTheBannerAndAnnouncementStay) {
  activate();
  ASSERT_TRUE(tab->pageView());
  const auto banner = tab->pageView();

  // Only status and uname are sent, so every other field is missing.
  server.reply("init", FakeReply::json(Json{{"status", 0}, {"uname", "10086"}}));
  activate();
  // Missing addresses, activities and amount lists become empty values; their old values are not
  // kept.
  EXPECT_FALSE(tab->adJumpURL());
  EXPECT_FALSE(tab->helpURL());
  EXPECT_FALSE(tab->activityLists());
  EXPECT_TRUE(rowTitles().empty()) << "the activity rows are gone";
  EXPECT_FALSE(user().ktChargeList());
  EXPECT_FALSE(user().alipayChargeList());
  EXPECT_FALSE(user().qbChargeList());
  // The banner, the announcement and the cover are the exception: the same banner object keeps its
  // old addresses.
  EXPECT_EQ(tab->pageView(), banner);
  EXPECT_EQ(banner->imageUrls(), (std::vector<std::string>{"http://127.0.0.1:1/b1.png"}));
  EXPECT_EQ(tab->announcementTitleLabel()->text(), "今日双倍钻石");
  EXPECT_EQ(tab->pageCoverImageView()->image()->name(), "ad_sample");
}

TEST_F(FirstViewControllerStartupTest, AnEmptyBannerListStillMakesTheBannerWithNoPages) {
  Json reply = initReply();
  reply["adUrls"] = Json::array();
  server.reply("init", FakeReply::json(reply));
  activate();
  ASSERT_TRUE(tab->pageView());
  // The first pageView() is the tab's banner, the second the banner's inner paged view.
  EXPECT_TRUE(tab->pageView()->pageView()->getPages().empty());
  EXPECT_TRUE(tab->pageView()->pageView()->placeholderView()->isVisibleOnScreen());
}

TEST_F(FirstViewControllerStartupTest, AmountListsAreSplitAtEveryCommaKeepingEmptyPieces) {
  struct Case {
    std::optional<std::string> text;
    std::optional<std::vector<std::string>> pieces;
  };
  // A missing text gives no list, and each comma splits even at the ends, so "," gives two empty
  // pieces. Spaces are not trimmed (" 5 " stays), and a text without commas gives one piece.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"", std::vector<std::string>{""}},
      {"10,,30,50", std::vector<std::string>{"10", "", "30", "50"}},
      {",", std::vector<std::string>{"", ""}},
      {" 5 , 6", std::vector<std::string>{" 5 ", " 6"}},
      {"100", std::vector<std::string>{"100"}},
  };
  for (const auto& c : cases) {
    // Failures are labelled with the input, or "(none)" when it is missing.
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(FirstViewController::handleExchangeList(c.text), c.pieces);
  }
}

// The status is read as an integer, whether it comes as a number or as a text of digits.
TEST_F(FirstViewControllerStartupTest, ARefusalWithStatusFourShowsItsMessageAsToastAndAlert) {
  // Both the number 4 and the text "4" take the refusal path.
  for (const Json& status : {Json(4), Json("4")}) {
    SCOPED_TRACE(status.dump());
    // The flag is cleared first so that each pass proves the refusal sets it again.
    user().setLoginFail(false);
    server.reply("init", FakeReply::json(Json{{"status", status}, {"message", "账号已冻结"}}));
    activate(false);
    EXPECT_TRUE(user().loginFail());
    EXPECT_EQ(toast(), "账号已冻结");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "温馨提示");
    EXPECT_EQ(alerts()[0]->message(), "账号已冻结");
    ASSERT_EQ(alerts()[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts()[0]->buttonTitleAtIndex(0), "确定");
    // Pressing the only button closes the alert; the check after the loop shows it opens no
    // address.
    ASSERT_TRUE(driver.pressAlertButton(0));
    EXPECT_TRUE(alerts().empty());
    advance(2.5);
  }
  EXPECT_TRUE(platform::Application::sharedApplication().openedURLs().empty());
  EXPECT_TRUE(server.requestsTo("/setInfo").empty());
  EXPECT_TRUE(server.requestsTo("/isUpdate").empty());
}

TEST_F(FirstViewControllerStartupTest, OtherFailuresShowTheInitFailedToast) {
  struct Case {
    const char* name;
    FakeReply reply;
  };
  // Status 1, status "5" as text, an HTTP 500 and a body that is not JSON all lead to the same
  // generic toast with no alert; only status 4 raises the alert.
  const std::vector<Case> cases = {
      {"refused with status 1", FakeReply::json(Json{{"status", 1}, {"message", "参数错误"}})},
      {"refused with status \"5\" as text", FakeReply::json(Json{{"status", "5"}, {"message", "参数错误"}})},
      {"server error", FakeReply::text("oops", "text/plain", 500)},
      {"not json", FakeReply::text("<html>", "text/html")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    user().setLoginFail(false);
    server.reply("init", c.reply);
    activate(false);
    EXPECT_TRUE(user().loginFail());
    EXPECT_EQ(toast(), "初始化失败，请重新打开应用");
    EXPECT_TRUE(alerts().empty());
    advance(2.5);
  }
  EXPECT_TRUE(server.requestsTo("/setInfo").empty());
}

TEST_F(FirstViewControllerStartupTest, AFailedInitKeepsWhatTheScreenShowed) {
  activate();
  server.reply("init", FakeReply::text("oops", "text/plain", 500));
  // The failed init leaves the rows and the help address from the earlier successful one.
  activate(false);
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{"签到送钻石", "幸运抽奖"}));
  EXPECT_EQ(tab->helpURL(), "http://ombrix.example/help");
  // The next activation tries again and clears the mark.
  server.reply("init", FakeReply::json(initReply()));
  activate();
  // A successful init clears the loginFail mark left by the failure.
  EXPECT_FALSE(user().loginFail());
}

TEST_F(FirstViewControllerStartupTest, UpdateZeroOffersTheUpdateWithOneButtonThatOpensTheAddress) {
  server.reply("isUpdate", FakeReply::json(Json{{"errorCode", 0}, {"update", 0}, {"description", "新版本已发布"},
                                                {"url", "http://ombrix.example/app"}}));
  activate();
  ASSERT_TRUE(waitFor([] { return !alerts().empty(); }));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0]->title(), "温馨提示");
  EXPECT_EQ(alerts()[0]->message(), "新版本已发布");
  ASSERT_EQ(alerts()[0]->numberOfButtons(), 1);
  // The single button opens the reply's url through the application, which records it in
  // openedURLs.
  ASSERT_TRUE(driver.pressAlertButton(0));
  EXPECT_EQ(platform::Application::sharedApplication().openedURLs(), (std::vector<std::string>{"http://ombrix.example/app"}));
}

TEST_F(FirstViewControllerStartupTest, UpdateOneOffersCancelAndConfirm) {
  // update given as the text "1" is read as 1, which offers two buttons.
  server.reply("isUpdate", FakeReply::json(Json{{"errorCode", 0}, {"update", "1"}, {"description", "请更新"},
                                                {"url", "http://ombrix.example/app"}}));
  // Pressing 0 (cancel) opens nothing and pressing 1 (confirm) opens the address, so exactly one
  // address is recorded after both passes.
  for (int pressed : {0, 1}) {
    SCOPED_TRACE(pressed);
    activate();
    ASSERT_TRUE(waitFor([] { return !alerts().empty(); }));
    ASSERT_EQ(alerts().size(), 1u);
    ASSERT_EQ(alerts()[0]->numberOfButtons(), 2);
    EXPECT_EQ(alerts()[0]->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alerts()[0]->buttonTitleAtIndex(1), "确定");
    ASSERT_TRUE(driver.pressAlertButton(pressed));
    EXPECT_TRUE(alerts().empty());
  }
  EXPECT_EQ(platform::Application::sharedApplication().openedURLs(), (std::vector<std::string>{"http://ombrix.example/app"}));
}

TEST_F(FirstViewControllerStartupTest, AnUpdateReplyWithoutUpdateCountsAsZeroAndOthersRaiseNothing) {
  // A reply without update is handled as update 0: a one-button alert with no message.
  server.reply("isUpdate", FakeReply::json(Json{{"errorCode", 0}}));
  activate();
  ASSERT_TRUE(waitFor([] { return !alerts().empty(); }));
  EXPECT_EQ(alerts()[0]->numberOfButtons(), 1);
  EXPECT_FALSE(alerts()[0]->message());
  ASSERT_TRUE(driver.pressAlertButton(0));
  EXPECT_TRUE(platform::Application::sharedApplication().openedURLs().empty()) << "no address, nothing opened";

  // 2, −1 and the text "7" raise no alert; only 0 and 1 lead to one.
  for (const Json& update : {Json(2), Json(-1), Json("7")}) {
    server.reply("isUpdate", FakeReply::json(Json{{"errorCode", 0}, {"update", update}, {"description", "x"}}));
    activate();
    EXPECT_TRUE(alerts().empty());
  }
  // A refused update check raises only the server call's toast.
  server.reply("isUpdate", FakeReply::json(Json{{"errorCode", 3}, {"message", "版本检查失败"}}));
  // With errorCode 3 the only thing shown is the server call's toast carrying the reply's message.
  activate();
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(toast(), "版本检查失败");
}

TEST_F(FirstViewControllerStartupTest, TheProfileReplyDecidesWhetherThePhoneMayBeUnbound) {
  struct Case {
    std::optional<Json> canUnBind;
    bool expected;
  };
  // Only the exact text "Y" counts; "N", a missing field, lowercase "y" and the number 1 all give
  // false.
  for (const auto& c : std::vector<Case>{{Json("Y"), true}, {Json("N"), false}, {std::nullopt, false},
                                         {Json("y"), false}, {Json(1), false}}) {
    SCOPED_TRACE(c.canUnBind ? c.canUnBind->dump() : "missing");
    Json reply = profileReply();
    if (c.canUnBind) {
      reply["canUnBind"] = *c.canUnBind;
    } else {
      reply.erase("canUnBind");
    }
    // The flag is set to the opposite of the expected value before each pass, so each pass proves
    // the reply set it.
    user().setShouldUnbind(!c.expected);
    server.reply("setInfo", FakeReply::json(reply));
    activate();
    EXPECT_EQ(user().shouldUnbind(), c.expected);
  }
}

TEST_F(FirstViewControllerStartupTest, AMissingPhoneNumberClearsItAndOneOfAnotherKindLeavesIt) {
  activate();
  ASSERT_EQ(user().phoneNumber(), "13800138000");

  // A number and JSON null are not text, so the stored phone number stays as it was.
  for (const Json& phone : {Json(13900139000LL), Json(nullptr)}) {
    SCOPED_TRACE(phone.dump());
    Json reply = profileReply();
    reply["phoneNo"] = phone;
    server.reply("setInfo", FakeReply::json(reply));
    activate();
    EXPECT_EQ(user().phoneNumber(), "13800138000");
  }

  Json reply = profileReply();
  // A missing phoneNo clears the number, while a missing nickName keeps the old nickname.
  reply.erase("phoneNo");
  reply.erase("nickName");
  server.reply("setInfo", FakeReply::json(reply));
  activate();
  EXPECT_FALSE(user().phoneNumber());
  // The other profile setters keep their value when given none.
  EXPECT_EQ(user().nickName(), "小明");
  EXPECT_EQ(user().qqNumber(), "10001");
}

TEST_F(FirstViewControllerStartupTest, ARefusedProfileQueryChangesNothingButTheBindingFlag) {
  activate();
  // The refusal carries a phoneNo of "1" that must not be stored.
  server.reply("setInfo", FakeReply::json(Json{{"errorCode", 1}, {"message", "查询失败"}, {"phoneNo", "1"}}));
  activate();
  EXPECT_EQ(user().phoneNumber(), "13800138000");
  // shouldUnbind keeps its value from the first reply, but isBinding drops to false.
  EXPECT_TRUE(user().shouldUnbind());
  EXPECT_FALSE(user().isBinding());
}

}  // namespace
}  // namespace ombrix::test
