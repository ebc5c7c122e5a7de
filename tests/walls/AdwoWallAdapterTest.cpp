/*
 * Checks AdwoWallAdapter, network type 263, against the AdwoOfferWall double, whose testControls
 * set refusal codes, login errors and the point balance. Each test builds a fresh adapter from
 * bundled entry 263 and prepares it, then reads what the adapter handed the static AdwoOfferWall
 * and what the Recorder heard. A successful opening is reported only once the run loop delivers
 * the login event, while a refused opening fails at once. A points query reads the balance through
 * a consume call, so a consume refusal fails the query.
 */
#include "walls/AdwoWallAdapter.h"

#include <gtest/gtest.h>

#include "AdapterTest.h"
#include "core/UserInfo.h"
#include "platform/offerwall/AdwoOfferWall.h"

namespace walls_test {
namespace {

using ombrix::AdwoWallAdapter;
using platform::AdwoOfferWall;

class AdwoWallAdapterTest : public AdapterTest {
 protected:
  // Each call builds and prepares a new adapter, so the AdwoOfferWall keywords are set again at
  // every call.
  std::shared_ptr<AdwoWallAdapter> adapter() { return preparedAdapter<AdwoWallAdapter>(bundledWall(263)); }
};

TEST_F(AdwoWallAdapterTest, AnswersItsTypeAndHandsTheUserIdOverAsTheOnlyKeyword) {
  EXPECT_EQ(AdwoWallAdapter::wallNetworkType(), 263);
  const auto wall = adapter();
  EXPECT_EQ(AdwoOfferWall::keywords(), std::vector<std::string>{"10086"});
}

// With no user id, preparing gives an empty keyword list rather than a list holding one empty
// string.
TEST_F(AdwoWallAdapterTest, WithoutAUserIdTheKeywordListIsEmpty) {
  ombrix::UserInfo::shareUserInfo().setUserId(std::nullopt);
  const auto wall = adapter();
  EXPECT_TRUE(AdwoOfferWall::keywords().empty());
}

TEST_F(AdwoWallAdapterTest, AnAcceptedOpeningReportsExactlyOnceFromTheLoginEvent) {
  const auto wall = adapter();
  wall->openWall();
  EXPECT_TRUE(recorder->opened.empty()) << "the success report waits for the login event";
  EXPECT_TRUE(recorder->failed.empty());
  EXPECT_EQ(appLog().back(), "Initialization successfully!");
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall()->networkName(), "Adwo");
  EXPECT_EQ(presentedWall()->userId(), "10086");
  // The first pump delivers the login event, which carries the one success report; the second pump
  // shows that no event reports it again.
  pump();
  ASSERT_EQ(recorder->opened.size(), 1u);
  EXPECT_EQ(recorder->opened[0], bundledWall(263));
  EXPECT_EQ(appLog().back(), "Login successfully!");
  pump();
  EXPECT_EQ(recorder->opened.size(), 1u);
  EXPECT_TRUE(recorder->failed.empty());
}

TEST_F(AdwoWallAdapterTest, ARefusedOpeningGivesOneFailureAndNoLaterSuccess) {
  // Code 1 makes the opening fail at once, so the failure exists before any pump, and the later
  // pumps bring no success.
  AdwoOfferWall::testControls().refusePresentCode = 1;
  const auto wall = adapter();
  wall->openWall();
  ASSERT_EQ(recorder->failed.size(), 1u);
  EXPECT_EQ(recorder->failed[0], "请求安沃积分墙失败");
  EXPECT_EQ(appLog().back(), "Initialization error, because offer wall is disabled");
  pump();
  pump();
  EXPECT_TRUE(recorder->opened.empty());
  EXPECT_EQ(recorder->failed.size(), 1u);
}

TEST_F(AdwoWallAdapterTest, APublishIdOfAnotherLengthIsRefused) {
  auto entry = bundledWall(263);
  // A five-character key, a null key and a 33-character key all pass preparing, and each fails
  // only when opened, with the "not initialized" log.
  for (const Json& key : {Json("short"), Json(nullptr), Json(std::string(33, 'a'))}) {
    entry["key"] = key;
    // Cleared on each pass so that every key is checked for exactly one failure of its own.
    recorder->failed.clear();
    const auto wall = preparedAdapter<AdwoWallAdapter>(entry);
    wall->openWall();
    pump();
    EXPECT_EQ(recorder->failed, std::vector<std::string>{"请求安沃积分墙失败"});
    EXPECT_EQ(appLog().back(), "Initialization error, because offer wall is not initialized");
  }
  EXPECT_TRUE(recorder->opened.empty());
}

TEST_F(AdwoWallAdapterTest, AFailedLoginIsAFailure) {
  // The failure comes from the login event, so nothing is reported until the pump delivers it.
  AdwoOfferWall::testControls().loginErrorCode = 2;
  const auto wall = adapter();
  wall->openWall();
  EXPECT_TRUE(recorder->failed.empty());
  pump();
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"请求安沃积分墙失败"});
  EXPECT_TRUE(recorder->opened.empty());
  EXPECT_EQ(appLog().back(), "Login failed, because login connection failed");
}

TEST_F(AdwoWallAdapterTest, ClosingTheWallIsLoggedAndNotReported) {
  const auto wall = adapter();
  wall->openWall();
  pump();
  presentedWall()->close();
  EXPECT_EQ(appLog().back(), "I know, the wall is dismissed!");
  EXPECT_EQ(recorder->opened.size(), 1u);
  EXPECT_TRUE(recorder->failed.empty());
}

TEST_F(AdwoWallAdapterTest, PointsAreReadByConsumingNothing) {
  AdwoOfferWall::testControls().points = 30;
  const auto wall = adapter();
  wall->queryWallPoints();
  EXPECT_EQ(recorder->points, (std::vector<std::pair<int, int>>{{30, 263}}));
  EXPECT_EQ(appLog().back(), "Current points: 30");
  // The balance is still 30 after the query, so the query consumed nothing.
  EXPECT_EQ(AdwoOfferWall::testControls().points, 30);

  // Code 20 has the "not enough points" text, which the failed query logs; the report carries only
  // the network type.
  AdwoOfferWall::testControls().refuseConsumeCode = 20;
  wall->queryWallPoints();
  EXPECT_EQ(recorder->pointsFailed, std::vector<int>{263});
  EXPECT_EQ(appLog().back(), "Fetch current points failed, because you have not enough points");
}

TEST_F(AdwoWallAdapterTest, SpendingPointsOnlyLogs) {
  AdwoOfferWall::testControls().points = 30;
  const auto wall = adapter();
  // Spending leaves the balance at 30 and sends the Recorder no spent report.
  wall->spendWallPoints(10);
  EXPECT_EQ(AdwoOfferWall::testControls().points, 30);
  EXPECT_TRUE(recorder->spent.empty());
}

// Codes with no text of their own, here 22 and -1, fall back to "unknown error code" followed by
// the number.
TEST_F(AdwoWallAdapterTest, EveryErrorCodeHasItsText) {
  const std::pair<int, const char*> cases[] = {
      {0, "successful"},
      {3, "offer wall has not been loginned"},
      {12, "offer wall is not ready for show"},
      {14, "current device has not enough space to save resource"},
      {17, "you are have already loginned"},
      {21, "points consumption is not available"},
      {22, "unknown error code 22"},
      {-1, "unknown error code -1"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(AdwoWallAdapter::errorCodeText(code), text) << code;
}

}  // namespace
}  // namespace walls_test
