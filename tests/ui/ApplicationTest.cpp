/*
 * Drives the shared application object through launch, activation, registration for remote
 * notifications and their delivery, opening outside addresses, screen bounds and window
 * management. RecordingDelegate logs each callback as a string and creates its key window during
 * launch, so tests can compare the log's order and the application's windows with what the
 * delegate did. The default notification center and the settings are shared, so tests that change
 * them undo their changes before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/ValueDescription.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using ApplicationTest = test::UiTest;

// Logs "launch", "active", "token ..." and "push ..." entries in callback order; its window lives
// as long as the delegate holds it.
class RecordingDelegate : public ApplicationDelegate {
 public:
  bool didFinishLaunching(Application& app, const Json&) override {
    log.push_back("launch");
    window = std::make_shared<Window>(Application::mainScreenBounds());
    window->makeKeyAndVisible();
    // These three flags combined are what registeredNotificationTypes later reports as 7.
    app.registerForRemoteNotificationTypes(RemoteNotificationTypeBadge | RemoteNotificationTypeSound |
                                           RemoteNotificationTypeAlert);
    return true;
  }
  void didBecomeActive(Application&) override { log.push_back("active"); }
  void didRegisterForRemoteNotifications(Application&, const std::vector<std::uint8_t>& token) override {
    log.push_back("token " + dataDescription(token));
  }
  void didReceiveRemoteNotification(Application&, const Json& userInfo) override {
    log.push_back("push " + userInfo.dump());
  }
  std::vector<std::string> log;
  std::shared_ptr<Window> window;
};

TEST_F(ApplicationTest, LaunchThenBecomeActivePostsTheNotification) {
  int heard = 0;
  // Registering with this as the owner lets the single removeObserver call at the end drop the
  // block, so later tests never count into this test's dead local.
  NotificationCenter::defaultCenter().addObserver(this, Application::didBecomeActiveNotification, nullptr,
                                                  [&](const Notification&) { ++heard; });
  auto delegate = std::make_shared<RecordingDelegate>();
  auto& app = Application::sharedApplication();
  app.launch(delegate);
  // launch calls didFinishLaunching and then didBecomeActive, in that order.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"launch", "active"}));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(app.keyWindow(), delegate->window);
  ASSERT_EQ(app.windows().size(), 1u);
  EXPECT_EQ(app.registeredNotificationTypes(), 7u);
  EXPECT_EQ(app.delegate(), delegate);
  app.resignActive();
  // Each return to active posts the notification again, which brings the count to 2.
  app.becomeActive();
  EXPECT_EQ(heard, 2);
  NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ApplicationTest, TokensAndNotificationsAreDeliveredToTheDelegate) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto& app = Application::sharedApplication();
  app.setDelegate(delegate);
  // Six bytes go in: the description groups them in fours, giving "<0a1b2c3d 4e5f>", and no bytes
  // at all give "<>".
  app.deliverDeviceToken({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f});
  app.deliverRemoteNotification(Json{{"aps", {{"alert", "hello"}}}});
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"token <0a1b2c3d 4e5f>", R"(push {"aps":{"alert":"hello"}})"}));
  EXPECT_EQ(dataDescription({}), "<>");
}

TEST_F(ApplicationTest, OpeningAnAddressOutsideIsRecorded) {
  auto& app = Application::sharedApplication();
  EXPECT_TRUE(app.openURL("https://example.com/update"));
  // A string without a scheme and an empty string are both refused, and neither is added to
  // openedURLs.
  EXPECT_FALSE(app.openURL("no scheme"));
  EXPECT_FALSE(app.openURL(""));
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"https://example.com/update"}));
}

TEST_F(ApplicationTest, TheScreenShowsAnOpenedAddressCutShort) {
  // The address is far longer than any screen line. The screen dump must show it cut to
  // ViewDescription::longestText, so the whole dump stays under 1000 characters.
  const std::string address = "https://example.com/update?" + std::string(100000, 'q');
  ASSERT_TRUE(Application::sharedApplication().openURL(address));
  const std::string screen = Driver().dumpScreen();
  EXPECT_NE(screen.find("Opened outside the app: " + truncateToDisplayWidth(address, ViewDescription::longestText) + "\n"),
            std::string::npos)
      << screen;
  EXPECT_LT(screen.size(), 1000u);
  EXPECT_EQ(Application::sharedApplication().openedURLs().back(), address) << "what was opened is the whole address";
}

TEST_F(ApplicationTest, TheScreenFollowsTheHeightSetting) {
  const auto saved = Settings::current();
  // Each screen height setting becomes the height of the main screen bounds, while the width stays
  // at 320.
  for (auto [setting, expected] : {std::pair{480, 480.0f}, std::pair{568, 568.0f}}) {
    auto settings = saved;
    settings.screenHeight = setting;
    Settings::setCurrent(settings);
    EXPECT_EQ(Application::mainScreenBounds(), Rect(0, 0, 320, expected));
  }
  // Settings are shared, so the saved ones are put back for later tests.
  Settings::setCurrent(saved);
}

TEST_F(ApplicationTest, KeyWindowAndStatusBar) {
  auto& app = Application::sharedApplication();
  EXPECT_EQ(app.keyWindow(), nullptr);
  auto first = makeKeyWindow();
  auto second = std::make_shared<Window>(Application::mainScreenBounds());
  // Making a second window key takes key status away from the first.
  second->makeKeyAndVisible();
  EXPECT_TRUE(second->isKeyWindow());
  EXPECT_FALSE(first->isKeyWindow());
  EXPECT_EQ(app.windows().size(), 2u);
  // Removing the key window hands key status back to the window that remains.
  app.removeWindow(second.get());
  EXPECT_EQ(app.keyWindow(), first);
  app.setStatusBarHidden(true);
  EXPECT_TRUE(app.isStatusBarHidden());
}

}  // namespace
}  // namespace platform
