// The adapters of AppDriver, Domob, DianRu, immob and YJF: credentials, openings and points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AdapterTest.h"
#include "platform/offerwall/AppDriverWall.h"
#include "platform/offerwall/DianRuWall.h"
#include "platform/offerwall/DomobWallController.h"
#include "platform/offerwall/ImmobWallView.h"
#include "platform/offerwall/YjfClient.h"
#include "walls/AppDriverWallAdapter.h"
#include "walls/DianRuWallAdapter.h"
#include "walls/DomobWallAdapter.h"
#include "walls/ImmobWallAdapter.h"
#include "walls/YjfWallAdapter.h"

namespace walls_test {
namespace {

using PointsList = std::vector<std::pair<int, int>>;

// Runs on the AdapterTest fixture, whose recorder collects what each adapter reports; each test
// builds its adapter from the bundled configuration entry of the network's type and drives the
// platform client through its testControls.
class PointsAdaptersTest : public AdapterTest {};

// AppDriver.

TEST_F(PointsAdaptersTest, AppDriverMakesItsControllerAndReportsAnOpeningAtOnce) {
  // The type the adapter reports must match the bundled entry it is built from, here 264; each
  // network's tests open with this same pair of checks.
  EXPECT_EQ(ombrix::AppDriverWallAdapter::wallNetworkType(), 264);
  const auto wall = preparedAdapter<ombrix::AppDriverWallAdapter>(bundledWall(264));
  ASSERT_NE(wall->wallController(), nullptr);
  // The site fields come from the bundled entry, except the user identifier, which is the user id
  // 10086 that the fixture sets.
  const auto& site = wall->wallController()->site();
  EXPECT_EQ(site.siteId, "8342");
  EXPECT_EQ(site.siteKey, "5e8a1f3c9b2d7e4a");
  EXPECT_EQ(site.mediaId, "1207");
  EXPECT_EQ(site.userIdentifier, "10086");
  EXPECT_FALSE(wall->wallController()->sandbox());
  EXPECT_TRUE(wall->wallController()->reward());

  // No pump is needed here: the opening is recorded as soon as openWall returns, unlike Domob and
  // immob below.
  wall->openWall();
  EXPECT_EQ(recorder->opened.size(), 1u);
  ASSERT_TRUE(platform::AppDriverWall::lastShowCall());
  EXPECT_EQ(platform::AppDriverWall::lastShowCall()->site.userIdentifier, "10086");
  EXPECT_TRUE(platform::AppDriverWall::lastShowCall()->reward);
  EXPECT_FALSE(platform::AppDriverWall::lastShowCall()->sandbox);
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall()->networkName(), "AppDriver");
}

TEST_F(PointsAdaptersTest, AppDriverScoresAreTruncatedTowardZero) {
  const auto wall = preparedAdapter<ombrix::AppDriverWallAdapter>(bundledWall(264));
  // Each pair is a score set on the client and the whole number the adapter must report. 7.9 gives
  // 7 and -7.9 gives -7, so the fraction is dropped rather than rounded or floored. 1e12, too
  // large for an int, comes out as the int maximum.
  const std::pair<double, int> cases[] = {{7.9, 7}, {-0.5, 0}, {-7.9, -7}, {0, 0}, {1e12, std::numeric_limits<int>::max()}};
  for (const auto& [score, expected] : cases) {
    // Cleared each round, so the single expected pair is compared with this score's report alone.
    recorder->points.clear();
    platform::AppDriverWall::testControls().score = score;
    wall->queryWallPoints();
    pump();
    EXPECT_EQ(recorder->points, (PointsList{{expected, 264}})) << score;
  }
  // A NaN score is reported as a failed query rather than as a number, and so is the failed query
  // that follows; both land in pointsFailed with the network type.
  platform::AppDriverWall::testControls().score = std::nan("");
  wall->queryWallPoints();
  pump();
  platform::AppDriverWall::testControls().scoreQueryFails = true;
  wall->queryWallPoints();
  pump();
  EXPECT_EQ(recorder->pointsFailed, (std::vector<int>{264, 264}));
}

// Domob.

TEST_F(PointsAdaptersTest, DomobReportsWhenLoadingFinishes) {
  EXPECT_EQ(ombrix::DomobWallAdapter::wallNetworkType(), 229);
  const auto wall = preparedAdapter<ombrix::DomobWallAdapter>(bundledWall(229));
  ASSERT_NE(wall->wallController(), nullptr);
  EXPECT_EQ(wall->wallController()->publisherId(), "56OJz7nIuM4bWLtQ2k");
  EXPECT_EQ(wall->wallController()->userId(), "10086");
  wall->openWall();
  // Nothing is reported until loading finishes on the run loop, so the opening is seen only after
  // the pump.
  EXPECT_TRUE(recorder->opened.empty());
  pump();
  EXPECT_EQ(recorder->opened.size(), 1u);
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall()->networkName(), "Domob");
  // Closing the presented wall must not count as a failed opening.
  presentedWall()->close();
  EXPECT_TRUE(recorder->failed.empty());
}

TEST_F(PointsAdaptersTest, DomobLoadingFailureIsLoggedAndReported) {
  // With a loading failure set, the pump delivers an error instead of a finished load. The adapter
  // reports a fixed reason and logs it, followed by the error's description.
  platform::DomobWallController::testControls().loadingFailure = "no network";
  const auto wall = preparedAdapter<ombrix::DomobWallAdapter>(bundledWall(229));
  wall->openWall();
  pump();
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"domob wall error"});
  EXPECT_EQ(appLog().back(), "domob wall error-->Error Domain=DomobErrorDomain Code=1 \"no network\"");
}

TEST_F(PointsAdaptersTest, DomobReportsTheTotalNotWhatIsLeft) {
  // With 120 earned and 20 consumed, 120 is reported, not the 100 that remain.
  platform::DomobWallController::testControls().totalPoints = 120;
  platform::DomobWallController::testControls().consumedPoints = 20;
  const auto wall = preparedAdapter<ombrix::DomobWallAdapter>(bundledWall(229));
  wall->queryWallPoints();
  pump();
  EXPECT_EQ(recorder->points, (PointsList{{120, 229}}));
  platform::DomobWallController::testControls().pointsCheckFails = true;
  wall->queryWallPoints();
  pump();
  EXPECT_EQ(recorder->pointsFailed, std::vector<int>{229});
}

// The adapter is destroyed inside the block while the test keeps its controller. Leaving the block
// must clear the controller's delegate, so the load that finishes on the later pump reaches no one
// and no opening is recorded.
TEST_F(PointsAdaptersTest, AGoneDomobAdapterLeavesItsControllerWithoutDelegate) {
  std::shared_ptr<platform::DomobWallController> controller;
  {
    const auto wall = preparedAdapter<ombrix::DomobWallAdapter>(bundledWall(229));
    controller = wall->wallController();
    EXPECT_NE(controller->delegate(), nullptr);
    wall->openWall();
  }
  EXPECT_EQ(controller->delegate(), nullptr);
  pump();
  EXPECT_TRUE(recorder->opened.empty());
}

// DianRu.

TEST_F(PointsAdaptersTest, DianRuAnswersTheClientsQuestions) {
  EXPECT_EQ(ombrix::DianRuWallAdapter::wallNetworkType(), 268);
  const auto wall = preparedAdapter<ombrix::DianRuWallAdapter>(bundledWall(268));
  // The client asks its questions on the run loop, so lastAsked is read only after a pump.
  pump();
  EXPECT_EQ(platform::DianRuWall::lastAsked().applicationKey, "0000D21A2D000013");
  EXPECT_EQ(platform::DianRuWall::lastAsked().userId, "10086");
  EXPECT_EQ(platform::DianRuWall::lastAsked().deviceClass, "iphone");
  wall->openWall();
  EXPECT_EQ(recorder->opened.size(), 1u);
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall()->userId(), "10086");
}

TEST_F(PointsAdaptersTest, DianRuPassesScoresAndSpendResultsOnAsTheyCome) {
  // With 50 points, the spend of 20 reports the 30 left and the spend of 100 reports -1. A failed
  // query is reported as -1 points rather than in pointsFailed, and results come in the order of
  // the calls.
  platform::DianRuWall::testControls().points = 50;
  const auto wall = preparedAdapter<ombrix::DianRuWallAdapter>(bundledWall(268));
  wall->queryWallPoints();
  wall->spendWallPoints(20);
  wall->spendWallPoints(100);
  pump();
  platform::DianRuWall::testControls().queryFails = true;
  wall->queryWallPoints();
  pump();
  EXPECT_EQ(recorder->points, (PointsList{{50, 268}, {-1, 268}}));
  EXPECT_EQ(recorder->spent, (std::vector<int>{30, -1}));
  EXPECT_TRUE(recorder->pointsFailed.empty());
}

// immob.

TEST_F(PointsAdaptersTest, ImmobReportsThenAddsItsViewAndDisplays) {
  EXPECT_EQ(ombrix::ImmobWallAdapter::wallNetworkType(), 246);
  const auto wall = preparedAdapter<ombrix::ImmobWallAdapter>(bundledWall(246));
  ASSERT_NE(wall->adView(), nullptr);
  EXPECT_EQ(wall->adView()->adUnitId(), "9d2e4f6a8b0c1d3e5f7a9b1c3d5e7f90");
  EXPECT_EQ(wall->adView()->userAttributes(), (Json{{"accountname", "10086"}}));
  wall->openWall();
  // The opening is reported after the pump. By then the ad view sits in the tab bar controller's
  // view, and its wall screen is what that controller presents.
  EXPECT_TRUE(recorder->opened.empty());
  pump();
  EXPECT_EQ(recorder->opened.size(), 1u);
  EXPECT_EQ(wall->adView()->superview(), tabs->view());
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall(), wall->adView()->wallScreen());
  EXPECT_EQ(presentedWall()->userId(), "10086");
}

TEST_F(PointsAdaptersTest, ImmobFailuresReportTheCodeInDecimal) {
  // Load error code 7 is reported as the text "7", and nothing is presented.
  platform::ImmobWallView::testControls().loadErrorCode = 7;
  const auto wall = preparedAdapter<ombrix::ImmobWallAdapter>(bundledWall(246));
  wall->openWall();
  pump();
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"7"});
  EXPECT_EQ(presentedWall(), nullptr);
}

TEST_F(PointsAdaptersTest, ImmobScoresIgnoreTheMessage) {
  // Only the score is passed on; the message given with it plays no part in the report.
  platform::ImmobWallView::testControls().score = 64;
  platform::ImmobWallView::testControls().scoreMessage = "whatever";
  const auto wall = preparedAdapter<ombrix::ImmobWallAdapter>(bundledWall(246));
  wall->queryWallPoints();
  pump();
  EXPECT_EQ(recorder->points, (PointsList{{64, 246}}));
}

// YJF.

TEST_F(PointsAdaptersTest, YjfFillsTheUserSettingsAndReportsAnOpeningWithStatusOne) {
  EXPECT_EQ(ombrix::YjfWallAdapter::wallNetworkType(), 269);
  const auto wall = preparedAdapter<ombrix::YjfWallAdapter>(bundledWall(269));
  // The settings are filled while the adapter is prepared, before any opening, and coopInfo
  // carries the fixture's user id.
  const auto& settings = platform::YjfClient::userSettings();
  EXPECT_EQ(settings.appId, "70213");
  EXPECT_EQ(settings.devId, "18432");
  EXPECT_EQ(settings.appKey, "EY4EO8I0V1A6G0TL");
  EXPECT_EQ(settings.channel, "iOS1.2.3");
  EXPECT_EQ(settings.coopInfo, "10086");
  EXPECT_TRUE(platform::YjfClient::hasInitialData());

  // The wall is presented at once, animated, but the opening is reported only after the pump, when
  // the client answers with status one.
  wall->openWall();
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall(), wall->wallScreen());
  EXPECT_TRUE(tabs->lastPresentationAnimated());
  pump();
  EXPECT_EQ(recorder->opened.size(), 1u);
  EXPECT_EQ(appLog().back(), "积分墙打开成功");
  presentedWall()->close();
  EXPECT_EQ(appLog().back(), "积分墙关闭");
  EXPECT_TRUE(recorder->failed.empty());

  // A second opening builds a new wall screen instead of reusing the first.
  const auto first = wall->wallScreen();
  wall->openWall();
  EXPECT_NE(wall->wallScreen(), first) << "each opening has a screen of its own";
}

TEST_F(PointsAdaptersTest, YjfAnotherStatusIsAFailure) {
  // Any open status other than one counts as a failure.
  platform::YjfClient::testControls().openStatus = 0;
  const auto wall = preparedAdapter<ombrix::YjfWallAdapter>(bundledWall(269));
  wall->openWall();
  pump();
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"易积分打开积分墙失败"});
  EXPECT_EQ(appLog().back(), "积分墙获取数据失败");
}

TEST_F(PointsAdaptersTest, YjfScoresAreAnsweredAtOnce) {
  const auto wall = preparedAdapter<ombrix::YjfWallAdapter>(bundledWall(269));
  // No pump runs between the queries, so the score is answered synchronously: 12.7 is reported as
  // 12, and a missing score as a failed query.
  platform::YjfClient::testControls().score = 12.7;
  wall->queryWallPoints();
  platform::YjfClient::testControls().score = std::nullopt;
  wall->queryWallPoints();
  EXPECT_EQ(recorder->points, (PointsList{{12, 269}}));
  EXPECT_EQ(recorder->pointsFailed, std::vector<int>{269});
}

}  // namespace
}  // namespace walls_test
