/*
 * Tests the Waps wall adapter, built from the bundled entry of type 258, against the WapsOffers
 * client, which the adapter configures and observes through the default notification center.
 * Preparing connects on the run loop, so an opening made before the pump waits for the connection.
 * Points answers arrive as notifications, and postPoints and postPointsFailed post them directly,
 * standing in for the client. ifReturnResult reads false from a query until its first answer
 * arrives.
 */
#include "walls/WapsWallAdapter.h"

#include <gtest/gtest.h>

#include "AdapterTest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/offerwall/WapsOffers.h"

namespace walls_test {
namespace {

using ombrix::WapsWallAdapter;
using platform::NotificationCenter;
using platform::WapsOffers;

class WapsWallAdapterTest : public AdapterTest {
 protected:
  std::shared_ptr<WapsWallAdapter> adapter() { return preparedAdapter<WapsWallAdapter>(bundledWall(258)); }

  static void postPoints(int value) {
    // The points travel as the notification's object: a value and a fixed label.
    const WapsOffers::Points points{value, "points"};
    NotificationCenter::defaultCenter().post(WapsOffers::pointsArrivedNotification, &points);
  }
  static void postPointsFailed() { NotificationCenter::defaultCenter().post(WapsOffers::pointsFailedNotification); }
};

TEST_F(WapsWallAdapterTest, PreparingConnectsWithTheUserIdAndTheKestrinChannel) {
  EXPECT_EQ(WapsWallAdapter::wallNetworkType(), 258);
  const auto before = NotificationCenter::defaultCenter().observationCount();
  const auto wall = adapter();
  EXPECT_TRUE(wall->ifReturnResult());
  EXPECT_EQ(WapsOffers::appId(), bundledWall(258)["key"].get<std::string>());
  EXPECT_EQ(WapsOffers::channelId(), "Kestrin");
  EXPECT_EQ(WapsOffers::userId(), "10086");
  // Preparing adds five observations to the default center; AGoneAdapterObservesNothing checks
  // that destroying the adapter removes them all.
  EXPECT_EQ(NotificationCenter::defaultCenter().observationCount(), before + 5);
  pump();
  EXPECT_TRUE(WapsOffers::isConnected());
  // The connection completes on the pump, and the success is logged.
  EXPECT_EQ(appLog().back(), "连接成功");
}

TEST_F(WapsWallAdapterTest, AFailedConnectionIsLogged) {
  WapsOffers::testControls().connectFails = true;
  const auto wall = adapter();
  pump();
  EXPECT_EQ(appLog().back(), "连接失败");
}

TEST_F(WapsWallAdapterTest, AnOpeningIsReportedAtOnce) {
  const auto wall = adapter();
  pump();
  wall->openWall();
  EXPECT_EQ(recorder->opened.size(), 1u);
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall()->networkName(), "Waps");
  EXPECT_EQ(presentedWall()->userId(), "10086");
  presentedWall()->close();
  pump();
  EXPECT_TRUE(recorder->failed.empty());
  // The client fetches points by itself after the wall closes; with no query pending, the adapter
  // passes nothing on.
  EXPECT_TRUE(recorder->points.empty()) << "the client's own fetch after the closing is ignored";
}

// Prepared and opened in one turn, as the aggregation client does on the first tap: the
// wall shows once the client has connected, and only then is the opening reported.
TEST_F(WapsWallAdapterTest, AnOpeningWhileConnectingShowsTheWallOnceConnected) {
  const auto wall = adapter();
  wall->openWall();
  // Before the pump the client has not connected, so nothing is shown or reported yet.
  EXPECT_EQ(presentedWall(), nullptr);
  EXPECT_TRUE(recorder->opened.empty());
  pump();
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall()->networkName(), "Waps");
  EXPECT_EQ(presentedWall()->userId(), "10086");
  EXPECT_EQ(recorder->opened.size(), 1u);
  EXPECT_TRUE(recorder->failed.empty());
}

TEST_F(WapsWallAdapterTest, WithoutAConnectionTheOpeningFails) {
  WapsOffers::testControls().connectFails = true;
  const auto wall = adapter();
  wall->openWall();
  pump();
  EXPECT_EQ(presentedWall(), nullptr);
  EXPECT_TRUE(recorder->opened.empty());
  // The failed connection turns the waiting opening into a failure, reported with the connection
  // failure text.
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"连接失败"});
  // Later openings find no connection to show the wall on.
  wall->openWall();
  pump();
  EXPECT_EQ(presentedWall(), nullptr);
  EXPECT_TRUE(recorder->opened.empty());
  EXPECT_EQ(recorder->failed, (std::vector<std::string>{"连接失败", "连接失败"}));
}

TEST_F(WapsWallAdapterTest, PointsNotificationsBeforeAQueryAreIgnored) {
  WapsOffers::testControls().points = 40;
  const auto wall = adapter();
  pump();  // connects, and the client fetches the points by itself
  postPoints(12);
  postPointsFailed();
  // No query is pending, so both notifications are dropped.
  EXPECT_TRUE(recorder->points.empty());
  EXPECT_TRUE(recorder->pointsFailed.empty());
}

TEST_F(WapsWallAdapterTest, AfterAQueryOnlyTheFirstAnswerIsPassedOn) {
  WapsOffers::testControls().points = 40;
  const auto wall = adapter();
  pump();
  wall->queryWallPoints();
  // A query now awaits its answer.
  EXPECT_FALSE(wall->ifReturnResult());
  postPoints(7);  // arrives before the client's own answer
  postPoints(8);
  postPointsFailed();
  pump();
  // Only the first notification after the query, 7, is passed on. The later 8, the failure and the
  // client's own answer of 40 are all dropped, and the adapter is ready for a new query.
  EXPECT_EQ(recorder->points, (std::vector<std::pair<int, int>>{{7, 258}}));
  EXPECT_TRUE(recorder->pointsFailed.empty());
  EXPECT_TRUE(wall->ifReturnResult());

  wall->queryWallPoints();
  pump();
  // A second query gets the client's answer of 40 on the pump.
  EXPECT_EQ(recorder->points.back(), (std::pair<int, int>{40, 258}));
}

TEST_F(WapsWallAdapterTest, AFailedQueryIsPassedOnOnce) {
  WapsOffers::testControls().pointsFail = true;
  const auto wall = adapter();
  pump();
  wall->queryWallPoints();
  pump();
  postPointsFailed();
  // The failed fetch after the query is reported once; the later failure notification finds no
  // query pending.
  EXPECT_EQ(recorder->pointsFailed, std::vector<int>{258});
  EXPECT_TRUE(recorder->points.empty());
}

TEST_F(WapsWallAdapterTest, AGoneAdapterObservesNothing) {
  const auto before = NotificationCenter::defaultCenter().observationCount();
  {
    const auto wall = adapter();
  }
  EXPECT_EQ(NotificationCenter::defaultCenter().observationCount(), before);
  pump();
}

}  // namespace
}  // namespace walls_test
