#pragma once
// The common ground of the launch tests: the tasks tab's ground (the app's own package, a
// fake app server that the shared client and the price list point at, a first-run account
// record, the test's own wall list, the network clients reset), and the app launched the
// way the entry launches it, with its application delegate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "screens/AppDelegate.h"
#include "tests/screens/TasksTabFixture.h"

namespace ombrix::test {

class LaunchFixture : public TasksTabFixture {
 protected:
  void SetUp() override {
    TasksTabFixture::SetUp();
    // A server that knows the user; its profile reply says nothing about binding, so the
    // binding state stays as each test sets it.
    server.reply("init", testsupport::FakeReply::json(initReply()));
    server.reply("history", testsupport::FakeReply::json(Json{{"points", 1500},
                                                             {"totalPoints", 1800},
                                                             {"level", "见习矿工"},
                                                             {"announcement", "兑换申请一般在24小时内处理完毕"},
                                                             {"records", Json::array()}}));
    server.reply("setInfo", testsupport::FakeReply::json(Json{{"errorCode", 0}}));
    server.reply("isUpdate", testsupport::FakeReply::json(Json{{"errorCode", 0}, {"update", 2}}));
    server.reply(kPriceListPath, testsupport::FakeReply::json(Json::array()));
  }

  void TearDown() override {
    dismissAlerts();
    launched.reset();
    TasksTabFixture::TearDown();
    platform::RunLoop::main().reset();
  }

  static Json initReply() {
    return Json{{"status", 0},        {"key", "k1"},        {"uname", 100001},  {"tid", "t100001"},
                {"ktRate", 100},      {"qbRate", 100},      {"alipayRate", 100}, {"telpayRate", 100},
                {"maxKTexchange", 24}, {"ktAmountList", "1,2,5,10"}, {"qbAmountList", "1,5,10,20"},
                {"alipayAmountList", "10,20,50,100"}, {"announcement", "完成任务即可获得钻石"}};
  }

  // Launches the app as the entry does: the delegate's launch, then the activation.
  std::shared_ptr<AppDelegate> launchApp(const Json& launchOptions = nullptr) {
    launched = std::make_shared<AppDelegate>();
    platform::Application::sharedApplication().launch(launched, launchOptions);
    pump();
    return launched;
  }

  // Waits until the start-up requests of the activation have been answered and handled.
  void waitForStartUp() {
    ASSERT_TRUE(waitFor([this] { return server.requestsTo("isUpdate").size() >= 1; }));
    ASSERT_TRUE(waitForServerReplies());
  }

  std::shared_ptr<platform::NavigationController> tab(std::size_t index) const {
    return std::dynamic_pointer_cast<platform::NavigationController>(
        launched->tabBarController()->viewControllers().at(index));
  }

  std::shared_ptr<AppDelegate> launched;
};

}  // namespace ombrix::test
