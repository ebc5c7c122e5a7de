// The whole app driven through the shell, as `ombrix --script` drives it: launched with its
// delegate, then commands for the tabs, an exchange and the profile tab. Server replies
// come over loopback in real time, so the script runs in parts, and the test waits for
// the replies between them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/shell/Shell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/AppDelegate.h"
#include "screens/BoundViewController.h"
#include "tests/screens/LaunchFixture.h"

namespace ombrix::test {
namespace {

class AppDelegateScriptTest : public LaunchFixture {
 protected:
  // Runs `script` through the shell; answers its exit status and keeps its output.
  int runScript(const std::string& script) {
    std::istringstream input(script);
    std::ostringstream out;
    platform::ShellOptions options;
    options.input = &input;
    options.output = &out;
    const int status = platform::runShell(options);
    output = out.str();
    return status;
  }

  bool shows(const std::string& text) const { return output.find(text) != std::string::npos; }
  bool onScreen(const std::string& text) const { return driver.find(platform::ViewQuery::text(text)) != nullptr; }

  std::string output;
};

TEST_F(AppDelegateScriptTest, AScriptTakesTheAppFromTheTasksTabThroughAnExchangeToTheBindingForm) {
  user().setIsBinding(false);
  server.reply("exchange", testsupport::FakeReply::json(Json{{"status", 0}, {"message", "兑换成功"}, {"key", "k2"}}));
  launchApp();
  waitForStartUp();

  // The tasks tab after the start-up requests, then the exchange tab, whose appearance asks
  // for the history.
  ASSERT_EQ(runScript("screen\ntab 兑换\nquit\n"), 0) << output;
  EXPECT_TRUE(shows("TabBar [*任务] [兑换] [个人资料]")) << output;
  EXPECT_TRUE(shows("完成任务即可获得钻石")) << output;
  EXPECT_TRUE(shows("TabBar [任务] [*兑换] [个人资料]")) << output;
  ASSERT_TRUE(waitFor([this] { return onScreen("1500"); })) << "the history reply shows the balance";

  // The QQ-coin row's exchange button: the second row of the targets.
  const auto buttons = driver.findAll(platform::ViewQuery::name("consumeButton"));
  ASSERT_GE(buttons.size(), 2u);
  const auto frame = buttons[1]->convertRectTo(buttons[1]->bounds(), nullptr);
  const std::string tapQq = "tap " + std::to_string(static_cast<int>(frame.midX())) + " " +
                            std::to_string(static_cast<int>(frame.midY())) + "\n";
  ASSERT_EQ(runScript("screen\n" + tapQq +
                      "type accountField 123456789\n"
                      "return\n"
                      "tap amountBox2\n"
                      "tap confirmButton\n"
                      "alert 1\n"
                      "quit\n"),
            0)
      << output;
  EXPECT_TRUE(shows("\"100001 (见习矿工)\"")) << output;
  EXPECT_TRUE(shows("\"兑换Q币\"")) << output;
  EXPECT_TRUE(shows("Label \"500\"")) << "5 QQ coins at 100 diamonds: " << output;
  EXPECT_TRUE(shows("你确定使用【123456789】该账号兑换么？")) << output;

  // The exchange goes to the server with the dialog's parameters; its answer is an alert.
  ASSERT_TRUE(waitFor([] { return !platform::Application::sharedApplication().standingAlerts().empty(); }));
  const auto exchange = server.requestsTo("exchange");
  ASSERT_EQ(exchange.size(), 1u);
  EXPECT_EQ(exchange[0].field("account"), "123456789");
  EXPECT_EQ(exchange[0].field("points"), "500");
  EXPECT_EQ(exchange[0].field("type"), "QB");
  EXPECT_EQ(exchange[0].field("tid"), "t100001");

  ASSERT_EQ(runScript("alert 0\ntab 个人资料\nquit\n"), 0) << output;
  EXPECT_TRUE(shows("Alert \"温馨提示\" \"兑换成功\"")) << output;
  EXPECT_TRUE(shows("TabBar [任务] [兑换] [*个人资料]")) << output;
  EXPECT_TRUE(std::dynamic_pointer_cast<BoundViewController>(tab(2)->topViewController()));

  // A command that cannot be carried out makes the script's status 1, and the shell goes on.
  EXPECT_EQ(runScript("tap 没有这个按钮\nscreen\n"), 1);
  EXPECT_TRUE(shows("! ")) << output;
  EXPECT_TRUE(shows("TabBar [任务] [兑换] [*个人资料]")) << output;
}

}  // namespace
}  // namespace ombrix::test
