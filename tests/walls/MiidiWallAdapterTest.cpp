/*
 * Checks MiidiWallAdapter, network type 257, against the MiidiWall double. Preparing hands the
 * publisher id, the app secret and the test mode from the entry to the static MiidiWall and asks
 * for the wall's state, whose answer is logged on a later run-loop turn. Opening sets the user
 * parameter and reports only when the offers arrive, so most checks follow a pump. Points answers
 * go to the Recorder, with 500000 treated as a failure, while spend answers are only logged.
 */
#include "walls/MiidiWallAdapter.h"

#include <gtest/gtest.h>

#include "AdapterTest.h"
#include "platform/offerwall/MiidiWall.h"

namespace walls_test {
namespace {

using ombrix::MiidiWallAdapter;
using platform::MiidiWall;

class MiidiWallAdapterTest : public AdapterTest {
 protected:
  // The default is evaluated on each call, so every test without an entry of its own gets a fresh
  // bundled entry 257.
  std::shared_ptr<MiidiWallAdapter> adapter(Json entry = bundledWall(257)) {
    return preparedAdapter<MiidiWallAdapter>(entry);
  }
};

TEST_F(MiidiWallAdapterTest, PreparingGivesThePublisherAndAsksForTheWallsState) {
  EXPECT_EQ(MiidiWallAdapter::wallNetworkType(), 257);
  const auto wall = adapter();
  EXPECT_EQ(MiidiWall::publisherId(), "16583");
  EXPECT_EQ(MiidiWall::appSecret(), "k9m2n7w9s3z3o1n2");
  EXPECT_FALSE(MiidiWall::testMode());
  // The state answer is asynchronous; before this pump the log does not yet hold it.
  pump();
  EXPECT_EQ(appLog().back(), "Myserver back OK");
}

TEST_F(MiidiWallAdapterTest, TheWallsStateAnswersAreLogged) {
  // Both an explicit false and a missing state produce the same "fail" log line.
  for (const std::optional<bool> state : {std::optional<bool>(false), std::optional<bool>()}) {
    MiidiWall::testControls().wallState = state;
    const auto wall = adapter();
    pump();
    EXPECT_EQ(appLog().back(), "Myserver back fail");
  }
}

TEST_F(MiidiWallAdapterTest, TestModeIsReadAsABoolean) {
  // Booleans, the numbers 1 and 0 and the strings "YES", "1" and "true" are truthy, while "no",
  // "0", null and an array read as false.
  const std::pair<Json, bool> cases[] = {
      {true, true},  {false, false}, {1, true},      {0, false},      {"YES", true}, {"no", false},
      {"1", true},   {"0", false},   {"true", true}, {nullptr, false}, {Json::array(), false},
  };
  for (const auto& [value, expected] : cases) {
    auto entry = bundledWall(257);
    entry["testmodel"] = value;
    const auto wall = adapter(entry);
    EXPECT_EQ(MiidiWall::testMode(), expected) << value.dump();
  }
}

TEST_F(MiidiWallAdapterTest, AnOpeningSetsTheUserParameterAndReportsWhenTheOffersArrive) {
  const auto wall = adapter();
  wall->openWall();
  EXPECT_EQ(MiidiWall::userParameter(), "10086");
  // Nothing is reported until the pump delivers the offers.
  EXPECT_TRUE(recorder->opened.empty());
  pump();
  EXPECT_EQ(recorder->opened.size(), 1u);
  ASSERT_NE(presentedWall(), nullptr);
  EXPECT_EQ(presentedWall()->networkName(), "Miidi");
  EXPECT_EQ(presentedWall()->userId(), "10086");
  presentedWall()->close();
  EXPECT_TRUE(recorder->failed.empty()) << "a dismissal reports nothing";
}

TEST_F(MiidiWallAdapterTest, FailedOffersReportTheErrorsDescription) {
  // The text set here becomes the failure reason word for word, and no wall is presented.
  MiidiWall::testControls().offersFailure = "no offers today";
  const auto wall = adapter();
  wall->openWall();
  pump();
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"no offers today"});
  EXPECT_EQ(presentedWall(), nullptr);
}

TEST_F(MiidiWallAdapterTest, MissingCredentialsReachTheClientAsNoValue) {
  auto entry = bundledWall(257);
  // A key that is not an object leaves both credentials empty instead of failing while preparing.
  entry["key"] = "not a dictionary";
  const auto wall = adapter(entry);
  EXPECT_EQ(MiidiWall::publisherId(), std::nullopt);
  EXPECT_EQ(MiidiWall::appSecret(), std::nullopt);
  wall->openWall();
  pump();
  EXPECT_EQ(recorder->failed.size(), 1u) << "the client refuses to show offers without a publisher";
}

TEST_F(MiidiWallAdapterTest, FiveHundredThousandPointsIsAFailedQuery) {
  const auto wall = adapter();
  // Only the value 500000 itself fails; 499999 and 500001 are both reported with type 257.
  for (const int value : {499999, 500000, 500001}) {
    MiidiWall::testControls().points = value;
    wall->queryWallPoints();
    pump();
  }
  EXPECT_EQ(recorder->points, (std::vector<std::pair<int, int>>{{499999, 257}, {500001, 257}}));
  EXPECT_EQ(recorder->pointsFailed, std::vector<int>{257});
}

TEST_F(MiidiWallAdapterTest, AFailedPointsQueryIsLoggedAndReported) {
  MiidiWall::testControls().pointsRequestFails = true;
  const auto wall = adapter();
  wall->queryWallPoints();
  pump();
  EXPECT_EQ(recorder->pointsFailed, std::vector<int>{257});
  EXPECT_EQ(appLog().back(), "midi didFailReceiveGetPoints failed!");
}

TEST_F(MiidiWallAdapterTest, SpendAnswersOnlyLog) {
  const auto wall = adapter();
  wall->spendWallPoints(5);
  pump();
  // The spend callbacks are called directly so that their logs can be checked without a live spend
  // answer.
  wall->miidiSpendPointsDidSucceed(95);
  EXPECT_EQ(appLog().back(), "midi didReceiveSpendPoints success! totalPoints=95");
  wall->miidiSpendPointsDidFail();
  EXPECT_EQ(appLog().back(), "midi didFailReceiveSpendPoints failed!");
  EXPECT_TRUE(recorder->spent.empty());
  EXPECT_TRUE(recorder->points.empty());
}

}  // namespace
}  // namespace walls_test
