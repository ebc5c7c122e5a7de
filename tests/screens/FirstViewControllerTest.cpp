/*
 * Tests the tasks tab controller: its rows of activities and offer walls, its header announcement,
 * the web pages and walls that taps open, its banner, pull-to-refresh and its view's life. SetUp
 * gives the account a tid and a user id and gives the tab its own ad-wall manager. show launches
 * the tab in TasksTabFixture's windows, pumps so that a wall list can arrive, and lays out the
 * table. Walls come either from entries of the bundled offerwalls.json through useWalls or
 * straight into the manager through reportWalls. rows() asks the controller the table's own
 * data-source questions and collects each row's two label texts.
 */
#include "screens/FirstViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/offerwall/OfferWallClient.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/PullRefreshHeader.h"
#include "screens/FirstTableCell.h"
#include "screens/WebViewController.h"
#include "tests/screens/TasksTabFixture.h"

namespace ombrix::test {
namespace {

using platform::IndexPath;
using platform::Rect;
using Texts = std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>;

// These are values of the "type" field in the bundled configuration, which bundledWall matches
// against.
constexpr int kDianRu = 268;
constexpr int kAppDriver = 264;
constexpr int kDomob = 229;

// The bundled configuration's entry of a network type.
platform::Json bundledWall(int type) {
  std::ifstream in(platform::Bundle::mainBundle().resourcePath() / "offerwalls.json");
  // parse gets a null callback and false, and the result is checked with is_object before use, so
  // a missing or broken file gives null.
  const auto document = platform::Json::parse(in, nullptr, false);
  if (document.is_object() && document.contains("walls")) {
    for (const auto& entry : document["walls"]) {
      // Entries without a type read as 0, which matches none of the constants; the first match
      // wins.
      if (entry.value("type", 0) == type) return entry;
    }
  }
  return nullptr;
}

platform::Json activity(const std::string& title, const std::string& url, const std::string& subTitle = "副标题") {
  return platform::Json{{"url", url}, {"title", title}, {"subTitle", subTitle}};
}

class FirstViewControllerTest : public TasksTabFixture {
 protected:
  void SetUp() override {
    TasksTabFixture::SetUp();
    // The tid lets mining-area taps go through;
    // AMiningAreaTappedBeforeTheServerIssuedTidOpensNothing clears it.
    user().setTid(Json("tid-1"));
    user().setUserId(Json("10086"));
    tab = std::make_shared<FirstViewController>();
    // A manager of the test's own: the shared one keeps its client from test to test.
    manager = std::make_shared<OXAdWallManager>();
    tab->setAdWallManager(manager);
  }
  void TearDown() override {
    // The tab and the manager are dropped before the fixture's teardown runs.
    tab.reset();
    manager.reset();
    TasksTabFixture::TearDown();
  }

  // Launches with the tab and lets the wall list (if any) arrive.
  void show() {
    launch(tab);
    // The pump comes before layout so that the wall list fetched during view setup is in the rows
    // that get laid out.
    pump();
    table()->layoutIfNeeded();
  }

  std::shared_ptr<platform::TableView> table() const { return tab->tableView(); }

  // What every row shows, asked of the tab as the table asks it.
  Texts rows() {
    Texts texts;
    const int count = tab->numberOfRowsInSection(*table(), 0);
    for (int row = 0; row < count; ++row) {
      // A cell of another class gives a pair of nullopts, so the list still has one entry per row.
      auto cell = std::dynamic_pointer_cast<FirstTableCell>(tab->cellForRowAtIndexPath(*table(), IndexPath{0, row}));
      if (!cell) {
        texts.emplace_back(std::nullopt, std::nullopt);
        continue;
      }
      texts.emplace_back(cell->title1Label()->text(), cell->title2Label()->text());
    }
    return texts;
  }

  // The web page on top of the outer navigation controller, if one is.
  std::shared_ptr<WebViewController> openedPage() const {
    // The cast gives nullptr when the top controller is not a web page.
    return std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
  }

  // The wall list as the aggregation client reports it.
  void reportWalls(const std::vector<Json>& walls) { manager->wallListDidArrive(walls); }

  std::shared_ptr<FirstViewController> tab;
  std::shared_ptr<OXAdWallManager> manager;
};

// --- Creation and set-up ---

TEST_F(FirstViewControllerTest, CreatedTitledWithFinishedTabImagesAndTheSharedManager) {
  // A fresh controller is used because the fixture's tab was given its own manager, which would
  // hide the default.
  auto fresh = std::make_shared<FirstViewController>();
  EXPECT_EQ(fresh->title(), "任务");
  EXPECT_EQ(fresh->navigationItem().title(), "任务");
  EXPECT_EQ(fresh->tabBarItem().title(), "任务");
  ASSERT_TRUE(fresh->tabBarItem().finishedSelectedImage());
  EXPECT_EQ(fresh->tabBarItem().finishedSelectedImage()->name(), "first_select");
  ASSERT_TRUE(fresh->tabBarItem().finishedUnselectedImage());
  EXPECT_EQ(fresh->tabBarItem().finishedUnselectedImage()->name(), "first");
  EXPECT_EQ(fresh->adWallManager(), OXAdWallManager::managerAdWall());
  EXPECT_FALSE(fresh->isViewLoaded());
}

TEST_F(FirstViewControllerTest, UpToSystemFiveTheTabTakesOnlyAnImage) {
  for (const char* version : {"5.0", "4.3"}) {
    SCOPED_TRACE(version);
    // On systems 5.0 and below the tab bar item gets a plain image and no finished images.
    useSystemVersion(version);
    auto fresh = std::make_shared<FirstViewController>();
    ASSERT_TRUE(fresh->tabBarItem().image());
    EXPECT_EQ(fresh->tabBarItem().image()->name(), "first");
    EXPECT_FALSE(fresh->tabBarItem().finishedSelectedImage());
  }
}

TEST_F(FirstViewControllerTest, TheViewIsMade568HighOnATallScreenWithTheLayoutFlags) {
  // view() loads the view on first access.
  const auto root = tab->view();
  // The fixture's default screen is tall, so the root view takes the full 568 points.
  EXPECT_EQ(root->frame().size.height, 568);
  EXPECT_FALSE(tab->extendedLayoutIncludesOpaqueBars());
  EXPECT_EQ(tab->edgesForExtendedLayout(), 10u);
  ASSERT_TRUE(tab->tableView());
  ASSERT_TRUE(tab->pageCoverImageView());
  ASSERT_TRUE(tab->pageCoverImageView()->image());
  EXPECT_EQ(tab->pageCoverImageView()->image()->name(), "ad_sample");
  EXPECT_EQ(tab->tableView()->dataSource().get(), static_cast<platform::TableViewDataSource*>(tab.get()));
  EXPECT_EQ(tab->tableView()->tableDelegate().get(), static_cast<platform::TableViewDelegate*>(tab.get()));
}

TEST_F(FirstViewControllerTest, OnA480ScreenTheViewKeepsItsHeightAndOldSystemsKeepTheirFlags) {
  setScreenHeight(480);
  useSystemVersion("6.1");
  const auto root = tab->view();
  // On the 480-point screen the view is 460 high, 20 points less.
  EXPECT_EQ(root->frame().size.height, 460);
  EXPECT_EQ(tab->edgesForExtendedLayout(), static_cast<unsigned>(platform::RectEdgeAll));
}

TEST_F(FirstViewControllerTest, TheViewSetUpInstallsTheHelpButtonThePullHeaderAndStartsTheWalls) {
  tab->view();
  const auto& right = tab->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(right);
  const auto button = std::dynamic_pointer_cast<platform::Button>(right->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->buttonType(), platform::ButtonType::Custom);
  ASSERT_TRUE(button->image());
  EXPECT_EQ(button->image()->name(), "nav_help_normal");
  EXPECT_EQ(button->image(platform::ControlStateHighlighted)->name(), "nav_help_btn_pressed");
  // The help button is sized to fit its normal image.
  EXPECT_EQ(button->frame().size, button->image()->size());

  ASSERT_TRUE(tab->refreshHeaderView());
  EXPECT_EQ(tab->refreshHeaderView()->superview(), tab->tableView());
  // Loading the view registers the wall-list callback, creates a client and sets the wall type to
  // 1.
  EXPECT_TRUE(manager->wallListBlock());
  EXPECT_TRUE(manager->offerWallClient());
  EXPECT_EQ(manager->currentWalltype(), 1);
}

// --- Rows ---

TEST_F(FirstViewControllerTest, NoActivitiesAndNoWallsShowOnlyTheHeader) {
  show();
  // The table itself reports no rows, yet the header for section 0 still exists.
  EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(table()->visibleCells().empty());
  EXPECT_TRUE(table()->headerViewForSection(0));
}

TEST_F(FirstViewControllerTest, TheWallsOfTheConfigurationBecomeMiningAreasWithTheirTips) {
  // Walls are numbered 1 and 2 in configuration order, and each row's subtitle is its network's
  // tip.
  useWalls({bundledWall(kDianRu), bundledWall(kAppDriver)});
  show();
  EXPECT_EQ(rows(), (Texts{{"钻石开采区 1", "新任务每日更新，先到先得"}, {"钻石开采区 2", "完成任务后约10分钟内到账"}}));
  ASSERT_TRUE(tab->wallLists());
  EXPECT_EQ(tab->wallLists()->size(), 2u);
  EXPECT_TRUE(driver.find(platform::ViewQuery::text("钻石开采区 2")));
}

TEST_F(FirstViewControllerTest, WallsReportedLaterAreAppendedAfterTheActivities) {
  show();
  tab->setActivityLists(std::vector<Json>{activity("签到送钻石", "http://a.example/1")});
  // loadDataForAppLists rebuilds the rows from the activities; walls reported later go after them.
  tab->loadDataForAppLists();
  EXPECT_EQ(rows(), (Texts{{"签到送钻石", "副标题"}}));

  reportWalls({wall("点入")});
  EXPECT_EQ(rows(), (Texts{{"签到送钻石", "副标题"}, {"钻石开采区 1", "新任务每日更新，先到先得"}}));
  // appLists holds both kinds, here one activity and one wall.
  EXPECT_EQ(tab->appLists().size(), 2u);
}

TEST_F(FirstViewControllerTest, TwoActivitiesAndThreeWallsMakeFiveRowsAndEachOpensItsOwn) {
  useWalls({bundledWall(kDianRu), bundledWall(kAppDriver), bundledWall(kDomob)});
  show();
  tab->setActivityLists(
      std::vector<Json>{activity("签到", "http://a.example/sign"), activity("抽奖", "http://a.example/draw")});
  tab->loadDataForAppLists();
  table()->layoutIfNeeded();

  const Texts texts = rows();
  // The two activities come first, then the three walls numbered 1 to 3.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].first, "签到");
  EXPECT_EQ(texts[1].first, "抽奖");
  EXPECT_EQ(texts[2].first, "钻石开采区 1");
  EXPECT_EQ(texts[3].first, "钻石开采区 2");
  EXPECT_EQ(texts[4].first, "钻石开采区 3");

  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("钻石开采区 1")));
  // configureIndex is the wall's place among the walls, not the row: row 2 gives index 0 and row 4
  // gives index 2.
  EXPECT_EQ(manager->configureIndex(), 0);
  ASSERT_TRUE(presentedWall());
  EXPECT_EQ(presentedWall()->networkName(), "DianRu");
  // The presented wall gets the user id set in SetUp.
  EXPECT_EQ(presentedWall()->userId(), "10086");
  presentedWall()->close();

  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("钻石开采区 3")));
  EXPECT_EQ(manager->configureIndex(), 2);
  ASSERT_TRUE(presentedWall());
  EXPECT_EQ(presentedWall()->networkName(), "Domob");
  presentedWall()->close();

  // A tapped row does not look selected.
  const auto cell = table()->cellForRowAtIndexPath(IndexPath{0, 2});
  ASSERT_TRUE(cell);
  // The tapped row does not stay selected, and its selection style is None.
  EXPECT_FALSE(cell->showsSelection());
  EXPECT_EQ(cell->selectionStyle(), platform::TableViewCellSelectionStyle::None);
  EXPECT_EQ(cell->reuseIdentifier(), "FirstTableCell");

  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("抽奖")));
  const auto page = openedPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->activityTitle(), "抽奖");
  // The page address is the activity url followed by ?id=<user id>&uid=; rfind(…, 0) == 0 tests
  // only the prefix, so the uid value is left open.
  EXPECT_EQ(page->urlString()->rfind("http://a.example/draw?id=10086&uid=", 0), 0u);
  EXPECT_TRUE(nav->lastTransitionAnimated());
}

TEST_F(FirstViewControllerTest, HowARowIsDrawnDependsOnItsTitleAndWhatATapOpensOnItsPlace) {
  useWalls({bundledWall(kDianRu)});
  show();
  // An activity without a title is drawn like a mining area numbered 0 or less.
  tab->setActivityLists(std::vector<Json>{Json{{"url", "http://a.example/untitled"}, {"nname", "点入"}},
                                          activity("签到", "http://a.example/sign")});
  // A wall entry that carries a title is drawn with it.
  reportWalls({Json{{"type", kDianRu}, {"nname", "点入"}, {"key", "0000D21A2D000013"}, {"title", "特别采矿区"},
                    {"subTitle", "限时"}}});
  // An untitled row is numbered row − activity count + 1, so row 0 of two activities gives −1. The
  // wall entry with a title is drawn with its title and subtitle.
  EXPECT_EQ(rows(), (Texts{{"钻石开采区 -1", "新任务每日更新，先到先得"}, {"签到", "副标题"}, {"特别采矿区", "限时"}}));

  // A tap acts on the row's place, not on how it is drawn: row 0 is an activity, so its url opens
  // as a page with no title.
  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("钻石开采区 -1")));
  auto page = openedPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->urlString()->rfind("http://a.example/untitled?id=", 0), 0u);
  EXPECT_FALSE(page->activityTitle());
  nav->popViewController(false);

  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("特别采矿区")));
  // The titled wall row still opens wall index 0.
  EXPECT_EQ(manager->configureIndex(), 0);
  ASSERT_TRUE(presentedWall());
  EXPECT_EQ(presentedWall()->networkName(), "DianRu");
}

TEST_F(FirstViewControllerTest, EntriesOfOtherKindsAreDrawnAndTappedWithoutHarm) {
  show();
  // The activities are a string, an object with a number title and a number url, and null.
  tab->setActivityLists(std::vector<Json>{Json("not an entry"), Json{{"title", 12}, {"url", 5}}, nullptr});
  // The wall entries are an empty array and an object whose nname is a number.
  reportWalls({Json::array(), Json{{"nname", 7}}});
  const Texts texts = rows();
  ASSERT_EQ(texts.size(), 5u);
  // By the numbering rule, with three activities row 0 gives 0 − 3 + 1 = −2, row 2 gives 0 and row
  // 4 gives 2. Entries without a text subtitle show none.
  EXPECT_EQ(texts[0], (Texts::value_type{"钻石开采区 -2", std::nullopt}));
  // The number title 12 is drawn as the text "12".
  EXPECT_EQ(texts[1], (Texts::value_type{"12", std::nullopt}));
  EXPECT_EQ(texts[2], (Texts::value_type{"钻石开采区 0", std::nullopt}));
  EXPECT_EQ(texts[4], (Texts::value_type{"钻石开采区 2", std::nullopt}));

  tab->didSelectRowAtIndexPath(*table(), IndexPath{0, 1});
  auto page = openedPage();
  ASSERT_TRUE(page);
  // An address that is not text still opens a page, and the number title becomes the page title.
  EXPECT_EQ(page->urlString()->rfind("(null)?id=10086", 0), 0u) << "a url that is not a text is no address";
  EXPECT_EQ(page->activityTitle(), "12");
  nav->popViewController(false);
  // Rows the table never has: nothing opens.
  tab->didSelectRowAtIndexPath(*table(), IndexPath{0, -1});
  tab->didSelectRowAtIndexPath(*table(), IndexPath{0, 9});
  // After rows −1 and 9, which lie outside the five rows, the tab bar controller is still on top
  // and no wall is presented.
  EXPECT_EQ(nav->topViewController(), tabs);
  EXPECT_FALSE(presentedWall());
}

TEST_F(FirstViewControllerTest, EveryRowIsAsHighAsTheCellOfItsInterfaceFile) {
  show();
  const auto height = tab->heightForRowAtIndexPath(*table(), IndexPath{0, 0});
  ASSERT_TRUE(height);
  EXPECT_EQ(*height, 56);
  // The row height is read from the cell's interface file, 56 points.
  EXPECT_EQ(*height, FirstTableCell::heightOfCell("FirstTableCell"));
}

TEST_F(FirstViewControllerTest, AMiningAreaTappedBeforeTheServerIssuedTidOpensNothing) {
  useWalls({bundledWall(kDianRu)});
  show();
  // With no tid, the mining-area tap shows a toast instead of presenting a wall.
  user().setTid(std::nullopt);
  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("钻石开采区 1")));
  EXPECT_EQ(toast(), "应用初始化失败，重启应用再试");
  EXPECT_FALSE(presentedWall());
}

// --- Tips ---

TEST_F(FirstViewControllerTest, TheTipsListKnowsEveryBundledWall) {
  std::ifstream in(platform::Bundle::mainBundle().resourcePath() / "offerwalls.json");
  const auto document = Json::parse(in, nullptr, false);
  ASSERT_TRUE(document.is_object());
  // Every nname in the bundled configuration must have a non-empty tip.
  for (const auto& entry : document["walls"]) {
    const auto name = entry.value("nname", std::string());
    SCOPED_TRACE(name);
    const auto tip = tab->recommendTip(name);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->empty());
  }
  // An unknown name and a missing name both give no tip.
  EXPECT_FALSE(tab->recommendTip(std::string("无此采矿区")));
  EXPECT_FALSE(tab->recommendTip(std::nullopt));
}

TEST_F(FirstViewControllerTest, TheTipsListIsReadAnewAndABadOneGivesNoTips) {
  const auto saved = platform::Bundle::mainBundle().resourcePath();
  const auto folder = platform::AppFolders::tmp() / "tips-package";
  std::filesystem::create_directories(folder);
  // The resource path points at a temporary folder so that each case can write its own
  // tipInfos.json. Only EXPECT is used in the loop, so the restore below is always reached.
  platform::Bundle::mainBundle().setResourcePath(folder);
  struct Case {
    std::optional<std::string> content;
    std::optional<std::string> tip;
  };
  // The cases are a missing file, then two versions in turn, which shows the file is read anew on
  // each call. They continue with a number value, an array and broken JSON. The last case puts 2
  // << 20 = 2,097,152 spaces before valid JSON, and a file that large gives no tip.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {R"({"点入": "第一版"})", "第一版"},
      {R"({"点入": "第二版"})", "第二版"},
      {R"({"点入": 5})", std::nullopt},
      {R"(["点入"])", std::nullopt},
      {"{not json", std::nullopt},
      {std::string(2 << 20, ' ') + R"({"点入": "太大"})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content ? c.content->substr(0, 40) : "no list");
    // The file is removed first so the missing-file case really has none, and no text from one
    // case is left over for the next.
    std::filesystem::remove(folder / "tipInfos.json");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // recommendTip reads it.
    if (c.content) std::ofstream(folder / "tipInfos.json") << *c.content;
    EXPECT_EQ(tab->recommendTip(std::string("点入")), c.tip);
  }
  platform::Bundle::mainBundle().setResourcePath(saved);
  std::filesystem::remove_all(folder);
}

// --- Header ---

TEST_F(FirstViewControllerTest, TheHeaderIsTwentyPointsWithTheAnnouncementLabelMovedIntoEachNewOne) {
  show();
  EXPECT_EQ(tab->heightForHeaderInSection(*table(), 0), 20);
  const auto first = std::dynamic_pointer_cast<platform::ImageView>(tab->viewForHeaderInSection(*table(), 0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame(), Rect(0, 0, 320, 20));
  ASSERT_TRUE(first->image());
  EXPECT_EQ(first->image()->name(), "history_title_bg");

  const auto label = tab->announcementTitleLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->superview(), first);
  EXPECT_EQ(label->frame(), Rect(0, 0, 320, 20));
  EXPECT_EQ(label->font(), platform::Font::boldSystemFont(9));
  EXPECT_EQ(label->backgroundColor(), platform::Color::clear());
  EXPECT_EQ(label->textColor(), platform::Color::black());
  EXPECT_EQ(label->textAlignment(), platform::TextAlignment::Center);
  EXPECT_EQ(label->text(), "注意：单个采矿区每日限量开采5个，一周内请勿卸载，否则影响钻石发放!");

  tab->loadAnnouncementData(std::string("今日双倍"));
  // nullopt after a text keeps the text rather than clearing it.
  tab->loadAnnouncementData(std::nullopt);
  // Each call makes a new header view; the single label moves into the newest one and leaves the
  // old one empty.
  const auto second = tab->viewForHeaderInSection(*table(), 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(tab->announcementTitleLabel(), label);
  EXPECT_EQ(label->superview(), second);
  EXPECT_TRUE(first->subviews().empty());
  EXPECT_EQ(label->text(), "今日双倍");

  // A reload of the table keeps the text.
  tab->loadDataForAppLists();
  table()->layoutIfNeeded();
  EXPECT_TRUE(driver.find(platform::ViewQuery::text("今日双倍")));
}

TEST_F(FirstViewControllerTest, AnAnnouncementArrivingBeforeTheHeaderIsKept) {
  // An announcement set before the view exists is stored and shown once the header is built.
  tab->loadAnnouncementData(std::string("早到的公告"));
  show();
  EXPECT_TRUE(driver.find(platform::ViewQuery::text("早到的公告")));
}

// --- Pages ---

TEST_F(FirstViewControllerTest, TheHelpButtonOpensTheHelpPageWithoutATitle) {
  show();
  tab->setHelpURL(std::string("http://ombrix.example/help"));
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("help")));
  const auto page = openedPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->urlString()->rfind("http://ombrix.example/help?id=10086&uid=", 0), 0u);
  EXPECT_FALSE(page->activityTitle());
  EXPECT_FALSE(nav->isNavigationBarHidden()) << "the page covers the tab bar under the outer bar";

  // Going back pops the page and hides the outer bar again.
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("back")));
  EXPECT_EQ(nav->topViewController(), tabs);
  EXPECT_TRUE(nav->isNavigationBarHidden());
}

TEST_F(FirstViewControllerTest, WithoutAHelpAddressThePageOpensWithNone) {
  show();
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("help")));
  const auto page = openedPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->urlString()->rfind("(null)?id=10086&uid=", 0), 0u);
}

TEST_F(FirstViewControllerTest, TheCoverOpensItsPage) {
  show();
  tab->setAdJumpURL(std::string("http://ombrix.example/cover"));
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("cover")));
  const auto page = openedPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->urlString()->rfind("http://ombrix.example/cover?id=", 0), 0u);
  EXPECT_FALSE(page->activityTitle());
}

TEST_F(FirstViewControllerTest, WithoutTheOuterNavigationControllerNothingOpens) {
  show();
  // Without the application delegate the tab cannot reach the outer navigation controller, so
  // nothing is pushed.
  platform::Application::sharedApplication().setDelegate(nullptr);
  tab->showActivityWebView(std::string("http://a.example/x"), std::string("t"));
  EXPECT_EQ(nav->topViewController(), tabs);
}

// --- Banner ---

TEST_F(FirstViewControllerTest, BannerDataMakesOneBannerOverTheCoverAndTheLatestDataShows) {
  show();
  tab->loadAdData(std::nullopt);
  tab->loadAdData(Json("not a list"));
  // A missing value and a value that is not a list make no banner.
  EXPECT_FALSE(tab->pageView());

  tab->loadAdData(Json::parse(R"([{"i1": "http://ombrix.example/one"}, {"i2": "http://ombrix.example/two"}])"));
  const auto banner = tab->pageView();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->frame(), Rect(0, 0, 320, 125));
  EXPECT_EQ(banner->superview(), tab->view());
  // The last subview is the frontmost, so the banner covers the cover image.
  EXPECT_EQ(tab->view()->subviews().back(), banner) << "the banner lies on top";
  EXPECT_EQ(banner->delegate().get(), static_cast<PageCoverDelegate*>(tab.get()));

  // New data reuses the same banner object; no second banner is added to the view.
  tab->loadAdData(Json::parse(R"([{"i3": "http://ombrix.example/three"}])"));
  EXPECT_EQ(tab->pageView(), banner);
  EXPECT_EQ(banner->imageUrls(), (std::vector<std::string>{"i3"}));
  int banners = 0;
  for (const auto& child : tab->view()->subviews()) {
    if (std::dynamic_pointer_cast<CustomPageCoverImageView>(child)) ++banners;
  }
  EXPECT_EQ(banners, 1);

  // A missing value leaves an existing banner's data untouched.
  tab->loadAdData(std::nullopt);
  EXPECT_EQ(banner->imageUrls(), (std::vector<std::string>{"i3"})) << "a banner keeps its last data";

  // y = 100 lies inside the 125-point banner, so the tap opens page i3's click address.
  ASSERT_TRUE(driver.tapAt(platform::Point{160, 100}));
  const auto page = openedPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->urlString()->rfind("http://ombrix.example/three?id=", 0), 0u);
  EXPECT_FALSE(page->activityTitle());
}

// --- Pull to refresh ---

TEST_F(FirstViewControllerTest, APullFetchesAFreshWallListAndLoadingEndsThreeSecondsLater) {
  useWalls({bundledWall(kDianRu)});
  show();
  ASSERT_EQ(rows().size(), 1u);
  // The first client is kept so the test can show that a pull makes a new one.
  const auto firstClient = manager->offerWallClient();

  // The new configuration lists the walls in the other order, so the numbers stay 1 and 2 while
  // the tips swap.
  useWalls({bundledWall(kAppDriver), bundledWall(kDianRu)});
  ASSERT_TRUE(driver.pull());
  EXPECT_TRUE(tab->reloading());
  EXPECT_NE(manager->offerWallClient(), firstClient);
  pump();
  EXPECT_EQ(rows(), (Texts{{"钻石开采区 1", "完成任务后约10分钟内到账"}, {"钻石开采区 2", "新任务每日更新，先到先得"}}));

  // A second pull while loading starts nothing.
  const auto secondClient = manager->offerWallClient();
  ASSERT_TRUE(driver.pull());
  // A pull during loading starts no new client.
  EXPECT_EQ(manager->offerWallClient(), secondClient);

  advance(2.9);
  EXPECT_TRUE(tab->reloading());
  // Loading ends three seconds after the pull: it is still on at 2.9 seconds and off at 3.1.
  advance(0.2);
  EXPECT_FALSE(tab->reloading());
  EXPECT_EQ(tab->refreshHeaderView()->state(), platform::PullRefreshState::Normal);
}

TEST_F(FirstViewControllerTest, AListArrivingAfterTheRefreshEndedStillRebuildsTheRows) {
  show();
  // The configuration read by the pull's client comes later than the end of the refresh.
  ASSERT_TRUE(driver.pull());
  // Five seconds pass with no list, so the refresh ends with no rows.
  advance(5);
  EXPECT_FALSE(tab->reloading());
  EXPECT_TRUE(rows().empty());
  // A list arriving after the refresh ended still rebuilds the rows.
  reportWalls({wall("点入"), wall("米迪")});
  EXPECT_EQ(rows().size(), 2u);

  // The next pull works, and its callback serves the later lists.
  ASSERT_TRUE(driver.pull());
  EXPECT_TRUE(tab->reloading());
  // The newest report replaces the earlier rows entirely, leaving one row with that network's tip.
  reportWalls({wall("万普")});
  EXPECT_EQ(rows(), (Texts{{"钻石开采区 1", "安装并试玩2分钟，次日打开再得奖励"}}));
}

TEST_F(FirstViewControllerTest, AWallListThatNeverArrivesLeavesTheRows) {
  useWalls({bundledWall(kDianRu)});
  show();
  useWalls({});  // the fresh client finds no usable wall
  ASSERT_TRUE(driver.pull());
  pump();
  advance(3);
  EXPECT_FALSE(tab->reloading());
  // The rows from the first list stay.
  EXPECT_EQ(rows().size(), 1u);
}

// --- Life ---

TEST_F(FirstViewControllerTest, AnUnloadedViewComesBackWithTheSameRowsAndTheDefaultAnnouncement) {
  useWalls({bundledWall(kDianRu)});
  show();
  tab->loadAnnouncementData(std::string("今日双倍"));
  // An empty list still makes a banner, so there is something for the unload to drop.
  tab->loadAdData(Json::array());
  ASSERT_TRUE(tab->pageView());

  // The tab's view leaves the screen, and a memory warning drops it.
  nav->pushViewController(std::make_shared<platform::ViewController>(), false);
  window->setRootViewController(nullptr);
  tab->view()->removeFromSuperview();
  // The view is hidden behind another controller, cut from the window and removed from its
  // superview, and only then does the unload succeed.
  ASSERT_TRUE(tab->unloadViewIfHidden());
  EXPECT_FALSE(tab->tableView());
  EXPECT_FALSE(tab->pageCoverImageView());
  EXPECT_FALSE(tab->announcementTitleLabel());
  EXPECT_FALSE(tab->pageView());
  // The combined row list survives the unload; only the views go.
  EXPECT_EQ(tab->appLists().size(), 1u);

  tab->view();
  ASSERT_TRUE(tab->tableView());
  EXPECT_EQ(rows().size(), 1u);
  tab->viewForHeaderInSection(*table(), 0);
  // The reloaded header shows the default text again, because the earlier announcement did not
  // survive the unload.
  EXPECT_EQ(tab->announcementTitleLabel()->text(), "注意：单个采矿区每日限量开采5个，一周内请勿卸载，否则影响钻石发放!");
  // The banner is not rebuilt until loadAdData is called again.
  EXPECT_FALSE(tab->pageView());
}

TEST_F(FirstViewControllerTest, TheTabGoesWithItsOwnersAndNoLongerHearsActivations) {
  useWalls({bundledWall(kDianRu)});
  show();
  tab->loadAdData(Json::array());
  std::weak_ptr<FirstViewController> weak = tab;
  // The observation count is taken first, to show that the tab's end removes its activation
  // observer.
  const std::size_t observations = platform::NotificationCenter::defaultCenter().observationCount();
  tab.reset();
  appDelegate.reset();
  window->setRootViewController(nullptr);
  window.reset();
  nav.reset();
  tabs.reset();
  firstNav.reset();
  platform::Application::sharedApplication().reset();
  // Once the fixture's tab, app delegate, window, navigation and tab controllers and the
  // application state are dropped, nothing else keeps the tab alive.
  EXPECT_TRUE(weak.expired());
  EXPECT_LT(platform::NotificationCenter::defaultCenter().observationCount(), observations);

  // The manager keeps the list callback; a list arriving now reaches no tab.
  reportWalls({wall("点入")});
  // An activation posted now must not send init, since the observer that sent it is gone.
  platform::NotificationCenter::defaultCenter().post(platform::Application::didBecomeActiveNotification);
  settle();
  EXPECT_TRUE(server.requestsTo("/init").empty());
}

}  // namespace
}  // namespace ombrix::test
