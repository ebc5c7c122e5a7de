/*
 * Tests the YouMi wall adapter, built from the bundled entry of type 224, against the static
 * YouMiWall client. Unlike the other walls, its screen is added to the front window rather than
 * presented over the tab bar controller. The opening is reported on the pump, and closing the
 * screen reports a failure. Points queries are answered synchronously, and fresh points raise an
 * alert.
 */
#include "walls/YouMiOfferWallAdapter.h"

#include <gtest/gtest.h>

#include "AdapterTest.h"
#include "platform/offerwall/YouMiWall.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Application.h"

namespace walls_test {
namespace {

using ombrix::YouMiOfferWallAdapter;
using platform::YouMiWall;

class YouMiOfferWallAdapterTest : public AdapterTest {
 protected:
  std::shared_ptr<YouMiOfferWallAdapter> adapter() {
    return preparedAdapter<YouMiOfferWallAdapter>(bundledWall(224));
  }
};

TEST_F(YouMiOfferWallAdapterTest, PreparingSetsTheClientUp) {
  EXPECT_EQ(YouMiOfferWallAdapter::wallNetworkType(), 224);
  const auto wall = adapter();
  EXPECT_EQ(YouMiWall::userId(), "10086");
  // Preparing sets the user id, keeps the client out of App Store mode, launches it, and enables
  // both the wall and the points manager.
  EXPECT_FALSE(YouMiWall::isAppStore());
  EXPECT_TRUE(YouMiWall::isLaunched());
  EXPECT_TRUE(YouMiWall::isWallEnabled());
  EXPECT_TRUE(YouMiWall::isPointsManagerEnabled());
}

TEST_F(YouMiOfferWallAdapterTest, AnOpeningReportsSuccessWhenShownAndFailureWhenClosed) {
  const auto wall = adapter();
  wall->openWall();
  const auto screen = YouMiWall::wallScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(window->subviews().back(), screen->view()) << "shown in the front window, over everything";
  EXPECT_EQ(presentedWall(), nullptr) << "not presented over the tab bar controller";
  EXPECT_EQ(screen->userId(), "10086");
  EXPECT_TRUE(recorder->opened.empty());
  pump();
  ASSERT_EQ(recorder->opened.size(), 1u);
  // The opening reports the very configuration entry the adapter was built from.
  EXPECT_EQ(recorder->opened[0], bundledWall(224));
  EXPECT_EQ(appLog().back(), "有米积分墙已显示");
  EXPECT_TRUE(recorder->failed.empty());

  // Tapping close reports a failure and hides the screen, with no pump needed.
  screen->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"请求有米积分墙失败"});
  EXPECT_EQ(appLog().back(), "有米积分墙已退出");
  EXPECT_FALSE(screen->isShowing());
}

TEST_F(YouMiOfferWallAdapterTest, WithoutAFrontWindowTheOpeningFails) {
  // Resetting the application here removes the window SetUp made, leaving the opening no front
  // window to show in.
  platform::Application::sharedApplication().reset();
  const auto wall = adapter();
  wall->openWall();
  pump();
  EXPECT_TRUE(recorder->opened.empty());
  EXPECT_EQ(recorder->failed, std::vector<std::string>{"请求有米积分墙失败"});
}

TEST_F(YouMiOfferWallAdapterTest, PointsAreAnsweredAtOnce) {
  YouMiWall::testControls().points = 88;
  const auto wall = adapter();
  wall->queryWallPoints();
  EXPECT_EQ(recorder->points, (std::vector<std::pair<int, int>>{{88, 224}}));
}

TEST_F(YouMiOfferWallAdapterTest, FreshPointsShowAnAlert) {
  const auto wall = adapter();
  // The handler is called directly with a notification whose user info holds the points, and the
  // 15 appears in the alert's message.
  wall->pointsGotted(platform::Notification{YouMiWall::freshPointsNotification, nullptr, Json{{"points", 15}}});
  const auto alerts = platform::Application::sharedApplication().standingAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "通知");
  EXPECT_EQ(alerts[0]->message(), "获得15积分");
  ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好的");
}

}  // namespace
}  // namespace walls_test
