/*
 * Tests AppDelegate through the launch fixture. Launching builds a key window whose root is a
 * navigation controller with a hidden bar; that controller holds the three-tab tab bar controller.
 * The launch also installs the uncaught exception handler and sets the bar appearance, and the
 * activation that follows sends init. Further tests cover how the push token is stored and how
 * remote notifications become one-button alerts. The last tests cover how choosing the third tab
 * swaps its form between the binding form and the profile form according to the user's binding
 * state.
 */
#include "screens/AppDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/UserInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/ValueDescription.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "screens/BoundViewController.h"
#include "screens/Exception.h"
#include "screens/FirstViewController.h"
#include "screens/SecondViewController.h"
#include "screens/ThirdViewController.h"
#include "screens/UncaughtExceptionHandler.h"
#include "tests/screens/LaunchFixture.h"
#include "walls/TabBarControllerHolder.h"

namespace ombrix::test {
namespace {

using platform::Application;

class AppDelegateTest : public LaunchFixture {
 protected:
  // Clears the process-wide exception handler before the fixture's own teardown, so a handler
  // installed by a launch or by a test does not carry into the next test.
  void TearDown() override {
    setUncaughtExceptionHandler(nullptr);
    LaunchFixture::TearDown();
  }

  // True only for a non-null navigation controller holding exactly one controller, which is of
  // type T.
  template <typename T>
  static bool rootIs(const std::shared_ptr<platform::NavigationController>& nav) {
    return nav && nav->viewControllers().size() == 1 && std::dynamic_pointer_cast<T>(nav->viewControllers().front());
  }
};

// The delegate holds nothing and AppDelegate::shared() is empty until a launch; the next test
// shows shared() then returning the launched delegate.
TEST_F(AppDelegateTest, BeforeTheLaunchTheDelegateHoldsNothing) {
  AppDelegate delegate;
  EXPECT_FALSE(delegate.window());
  EXPECT_FALSE(delegate.tabBarController());
  EXPECT_FALSE(delegate.nav());
  EXPECT_FALSE(AppDelegate::shared());
}

TEST_F(AppDelegateTest, LaunchBuildsTheThreeTabsInsideTheOuterNavigationWithTheBindingFormWhenUnbound) {
  user().setIsBinding(false);
  auto delegate = launchApp();
  auto& application = Application::sharedApplication();

  EXPECT_EQ(AppDelegate::shared(), delegate);
  EXPECT_EQ(getUncaughtExceptionHandler(), &uncaughtExceptionHandler);

  ASSERT_TRUE(delegate->window());
  EXPECT_EQ(application.keyWindow(), delegate->window());
  EXPECT_EQ(delegate->window()->frame(), Application::mainScreenBounds());
  ASSERT_TRUE(delegate->nav());
  EXPECT_EQ(delegate->window()->rootViewController(), delegate->nav());
  // The outer bar is hidden, and hidden without animation.
  EXPECT_TRUE(delegate->nav()->isNavigationBarHidden());
  EXPECT_FALSE(delegate->nav()->lastBarChangeAnimated());
  ASSERT_EQ(delegate->nav()->viewControllers().size(), 1u);
  EXPECT_EQ(delegate->nav()->viewControllers().front(), delegate->tabBarController());

  const auto tabs = delegate->tabBarController();
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->viewControllers().size(), 3u);
  EXPECT_TRUE(rootIs<FirstViewController>(tab(0)));
  EXPECT_TRUE(rootIs<SecondViewController>(tab(1)));
  EXPECT_TRUE(rootIs<BoundViewController>(tab(2)));
  // The tab bar's delegate is the app delegate itself, which is how tab selections reach
  // didSelectViewController in the later tests.
  EXPECT_EQ(tabs->delegate().lock(), std::dynamic_pointer_cast<platform::TabBarControllerDelegate>(delegate));
  EXPECT_EQ(tabs->selectedIndex(), 0u);

  // What the walls reach through the application's delegate.
  auto holder = std::dynamic_pointer_cast<TabBarControllerHolder>(application.delegate());
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->tabBarController(), tabs);

  EXPECT_EQ(application.registeredNotificationTypes(), 7u);
  auto barImage = platform::NavigationBar::appearanceBackgroundImage(platform::BarMetrics::Default);
  ASSERT_TRUE(barImage);
  EXPECT_EQ(barImage->name(), "header_bg");

  // The activation after the launch sends init.
  EXPECT_TRUE(application.isActive());
  // Waiting for start-up lets the loopback replies arrive; exactly one init request must have been
  // sent.
  waitForStartUp();
  EXPECT_EQ(server.requestsTo("init").size(), 1u);
  EXPECT_EQ(delegate->tabBarController(), tabs) << "made once, never replaced";
  EXPECT_EQ(AppDelegate::shared()->nav(), delegate->nav());
}

TEST_F(AppDelegateTest, LaunchWhenBoundPutsTheProfileFormInTheThirdTab) {
  user().setIsBinding(true);
  launchApp();
  EXPECT_TRUE(rootIs<ThirdViewController>(tab(2)));
}

// On system version 4.3 the launch sets no bar background image, unlike the default case, where it
// is "header_bg".
TEST_F(AppDelegateTest, SystemsBeforeFiveLeaveTheNavigationBarsAlone) {
  useSystemVersion("4.3");
  launchApp();
  EXPECT_FALSE(platform::NavigationBar::appearanceBackgroundImage(platform::BarMetrics::Default));
}

TEST_F(AppDelegateTest, TheLaunchReplacesTheUncaughtExceptionHandlerInstalledBefore) {
  setUncaughtExceptionHandler([](const Exception&) {});
  launchApp();
  EXPECT_EQ(getUncaughtExceptionHandler(), &uncaughtExceptionHandler);
}

TEST_F(AppDelegateTest, ThePushTokenIsKeptAsItsBareHexadecimalDigits) {
  // Twelve bytes: dataDescription writes them as hex in groups of four bytes inside angle
  // brackets, and deviceTokenText keeps only the 24 hex digits, dropping the brackets and spaces.
  const std::vector<std::uint8_t> token{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0x82, 0x93, 0xa4, 0xb5};
  EXPECT_EQ(platform::dataDescription(token), "<0a1b2c3d 4e5f6071 8293a4b5>");
  EXPECT_EQ(AppDelegate::deviceTokenText(token), "0a1b2c3d4e5f60718293a4b5");

  launchApp();
  Application::sharedApplication().deliverDeviceToken(token);
  EXPECT_EQ(user().deviceToken(), Json("0a1b2c3d4e5f60718293a4b5"));
  EXPECT_EQ(user().userDefaults().objectForKey("deviceToken"), Json("0a1b2c3d4e5f60718293a4b5"))
      << "kept across launches";

  // A token of no bytes leaves the kept one; a failed registration is not handled.
  Application::sharedApplication().deliverDeviceToken({});
  Application::sharedApplication().deliverRegistrationFailure(platform::Error{"push", 3000, std::nullopt});
  EXPECT_EQ(user().deviceToken(), Json("0a1b2c3d4e5f60718293a4b5"));
}

TEST_F(AppDelegateTest, APushShowsItsAlertTextInAnAlert) {
  struct Case {
    const char* what;
    Json notification;
    std::optional<std::string> message;
  };
  const std::vector<Case> cases{
      {"an alert text", Json{{"aps", {{"alert", "您的兑换已到账"}, {"badge", 1}}}}, "您的兑换已到账"},
      {"no aps", Json{{"id", 7}}, std::nullopt},
      {"no alert", Json{{"aps", {{"badge", 1}}}}, std::nullopt},
      {"an alert dictionary", Json{{"aps", {{"alert", {{"body", "新活动上线"}, {"action-loc-key", "查看"}}}}}}, "新活动上线"},
      {"an alert of another kind", Json{{"aps", {{"alert", 42}}}}, std::nullopt},
      {"aps of another kind", Json{{"aps", "x"}}, std::nullopt},
  };
  launchApp();
  // Each case must produce exactly one alert titled "温馨提示" with the single button "确定". The
  // message is the alert string, or the body of an alert dictionary, and is empty for any other
  // shape. Pressing the button dismisses the alert, so the next case starts with none showing.
  for (const auto& c : cases) {
    Application::sharedApplication().deliverRemoteNotification(c.notification);
    ASSERT_EQ(alerts().size(), 1u) << c.what;
    auto alert = alerts().front();
    EXPECT_EQ(alert->title(), "温馨提示") << c.what;
    EXPECT_EQ(alert->message(), c.message) << c.what;
    ASSERT_EQ(alert->numberOfButtons(), 1) << c.what;
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定") << c.what;
    EXPECT_TRUE(driver.pressAlertButton(0)) << c.what;
    EXPECT_TRUE(alerts().empty()) << c.what;
  }
}

// The delegate is set without a launch, so there is no key window and the notification produces no
// alert.
TEST_F(AppDelegateTest, APushWithoutKeyWindowShowsNothing) {
  auto delegate = std::make_shared<AppDelegate>();
  Application::sharedApplication().setDelegate(delegate);
  Application::sharedApplication().deliverRemoteNotification(Json{{"aps", {{"alert", "hello"}}}});
  EXPECT_TRUE(alerts().empty());
}

// A notification passed in the launch options is not turned into an alert.
TEST_F(AppDelegateTest, APushThatStartsTheAppIsNotShown) {
  launchApp(Json{{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"aps", {{"alert", "hello"}}}}}});
  EXPECT_TRUE(alerts().empty());
}

// The third tab's form is checked only when that tab is chosen. The binding form stays while the
// user is unbound, and being bound brings in a new profile form as the only screen, set without
// animation. Choosing the tab again while the form fits creates nothing new.
TEST_F(AppDelegateTest, TheProfileTabTakesTheProfileFormWhenBoundAndKeepsOneThatFits) {
  user().setIsBinding(false);
  launchApp();
  const auto firstForm = tab(2)->topViewController();
  ASSERT_TRUE(std::dynamic_pointer_cast<BoundViewController>(firstForm));

  // Still unbound: choosing the tab keeps the binding form.
  ASSERT_TRUE(driver.selectTab(2));
  EXPECT_EQ(tab(2)->topViewController(), firstForm);

  // Bound meanwhile (a server reply): back on the tab, a new profile form is the only screen.
  ASSERT_TRUE(driver.selectTab(0));
  user().setIsBinding(true);
  ASSERT_TRUE(driver.selectTab(2));
  ASSERT_EQ(tab(2)->viewControllers().size(), 1u);
  const auto profile = std::dynamic_pointer_cast<ThirdViewController>(tab(2)->topViewController());
  ASSERT_TRUE(profile);
  EXPECT_FALSE(tab(2)->lastTransitionAnimated());

  // Chosen again while it fits: no new screen.
  ASSERT_TRUE(driver.selectTab(1));
  ASSERT_TRUE(driver.selectTab(2));
  EXPECT_EQ(tab(2)->topViewController(), profile);
  EXPECT_EQ(tab(2)->viewControllers().size(), 1u);
}

TEST_F(AppDelegateTest, AFormOfTheRightKindOnTopStaysWithWhatLiesBeneath) {
  user().setIsBinding(false);
  launchApp();
  // A bind pushes the profile form over the binding form.
  auto bound = tab(2)->topViewController();
  auto profile = std::make_shared<ThirdViewController>();
  tab(2)->pushViewController(profile, false);
  user().setIsBinding(true);
  ASSERT_TRUE(driver.selectTab(0));
  ASSERT_TRUE(driver.selectTab(2));
  EXPECT_EQ(tab(2)->viewControllers(), (std::vector<std::shared_ptr<platform::ViewController>>{bound, profile}));

  // Unbound while the profile form is on top: a new binding form replaces the whole stack.
  user().setIsBinding(false);
  ASSERT_TRUE(driver.selectTab(0));
  ASSERT_TRUE(driver.selectTab(2));
  ASSERT_EQ(tab(2)->viewControllers().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<BoundViewController>(tab(2)->topViewController()));
  // The replacement is a new binding form, not the one the launch created.
  EXPECT_NE(tab(2)->topViewController(), bound);
}

// Choosing the first or second tab leaves the third tab's form alone even though the binding state
// has changed. Calling the delegate directly with the first tab does the same.
TEST_F(AppDelegateTest, ChoosingTheFirstOrSecondTabChangesNoForm) {
  user().setIsBinding(false);
  launchApp();
  const auto form = tab(2)->topViewController();
  user().setIsBinding(true);
  ASSERT_TRUE(driver.selectTab(1));
  ASSERT_TRUE(driver.selectTab(0));
  EXPECT_EQ(tab(2)->topViewController(), form);
  // Told directly about the first tab, the delegate does nothing either.
  launched->didSelectViewController(*launched->tabBarController(), *tab(0));
  EXPECT_EQ(tab(2)->topViewController(), form);
}

}  // namespace
}  // namespace ombrix::test
