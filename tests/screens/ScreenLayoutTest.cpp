// Where the screens land on the two screens the app runs on, 568 and 480 points tall: the
// app launched as the entry launches it, driven as a user drives it, each frame read on
// the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "screens/BoundViewController.h"
#include "screens/ThirdViewController.h"
#include "screens/WebViewController.h"
#include "tests/screens/LaunchFixture.h"

namespace ombrix::test {
namespace {

using platform::Float;
using platform::Rect;
using platform::ViewQuery;

constexpr Float kNavigationBar = platform::NavigationBar::defaultHeight;
constexpr Float kTabBar = platform::TabBar::defaultHeight;
constexpr Float kPageBar = 44;  // the web page's own bottom bar
constexpr Float kCover = 125;   // the tasks tab's cover image above its list

class ScreenLayoutTest : public LaunchFixture, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    setScreenHeight(GetParam());
    useWalls({wall("点入"), wall("多盟"), wall("万普"), wall("有米"), wall("米迪"), wall("安沃")});
  }

  Float screenHeight() const { return static_cast<Float>(GetParam()); }
  static Rect onScreen(const std::shared_ptr<platform::View>& view) {
    return view->convertRectTo(view->bounds(), nullptr);
  }
  std::shared_ptr<platform::View> shown(const std::string& name) const {
    auto view = driver.find(ViewQuery::name(name));
    EXPECT_TRUE(view) << name << " is not on screen";
    return view;
  }

  // The field being edited lies below the navigation bar and above the keyboard.
  static void expectClearOfTheKeyboard(const std::shared_ptr<platform::View>& field, const std::string& name) {
    ASSERT_TRUE(platform::Keyboard::isVisible()) << name;
    const Rect frame = onScreen(field);
    EXPECT_GE(frame.minY(), kNavigationBar) << name << " lies under the navigation bar";
    EXPECT_LE(frame.maxY(), platform::Keyboard::currentFrame().minY()) << name << " lies under the keyboard";
  }

  // The tab bar's top on the screen.
  Float tabBarTop() const { return screenHeight() - kTabBar; }
};

TEST_P(ScreenLayoutTest, TheTasksAndExchangeListsEndWhereTheTabBarBegins) {
  launchApp();
  waitForStartUp();
  EXPECT_EQ(onScreen(shown("cover")), Rect(0, kNavigationBar, 320, kCover));
  EXPECT_EQ(onScreen(shown("tasks")), Rect(0, kNavigationBar + kCover, 320, tabBarTop() - kNavigationBar - kCover));
  EXPECT_EQ(onScreen(launched->tabBarController()->tabBar()), Rect(0, tabBarTop(), 320, kTabBar));

  ASSERT_TRUE(driver.selectTab("兑换"));
  EXPECT_EQ(onScreen(shown("exchangeTable")), Rect(0, kNavigationBar, 320, tabBarTop() - kNavigationBar));

  // Back on the first tab, the list is where it was.
  ASSERT_TRUE(driver.selectTab("任务"));
  EXPECT_EQ(onScreen(shown("tasks")), Rect(0, kNavigationBar + kCover, 320, tabBarTop() - kNavigationBar - kCover));
}

TEST_P(ScreenLayoutTest, APushedPageFillsTheSpaceBetweenItsBarsAndClosingItGivesTheTabsTheirSpaceBack) {
  launchApp();
  waitForStartUp();
  ASSERT_TRUE(driver.tap(ViewQuery::name("help")));
  auto page = std::dynamic_pointer_cast<WebViewController>(launched->nav()->topViewController());
  ASSERT_TRUE(page);

  EXPECT_EQ(onScreen(launched->nav()->navigationBar()), Rect(0, 0, 320, kNavigationBar));
  EXPECT_EQ(onScreen(page->view()), Rect(0, kNavigationBar, 320, screenHeight() - kNavigationBar));
  EXPECT_EQ(onScreen(driver.find<platform::WebView>(ViewQuery::ofClass("WebView"))),
            Rect(0, kNavigationBar, 320, screenHeight() - kNavigationBar - kPageBar));
  EXPECT_EQ(onScreen(page->webviewTabView()), Rect(0, screenHeight() - kPageBar, 320, kPageBar));
  EXPECT_EQ(onScreen(shown("page reload")).maxY(), screenHeight() - 7) << "the bar's buttons go with it";
  EXPECT_EQ(page->activityIndicatorView()->center(), page->myWebView()->center());

  ASSERT_TRUE(driver.tap(ViewQuery::name("back")));
  EXPECT_TRUE(launched->nav()->isNavigationBarHidden());
  EXPECT_EQ(onScreen(launched->tabBarController()->view()), Rect(0, 0, 320, screenHeight()));
  EXPECT_EQ(onScreen(shown("tasks")), Rect(0, kNavigationBar + kCover, 320, tabBarTop() - kNavigationBar - kCover));
}

TEST_P(ScreenLayoutTest, TheBindingFormFillsItsTabAndEachFieldScrollsClearOfTheKeyboard) {
  user().setIsBinding(false);
  launchApp();
  waitForStartUp();
  ASSERT_TRUE(driver.selectTab("个人资料"));
  auto form = std::dynamic_pointer_cast<BoundViewController>(tab(2)->topViewController());
  ASSERT_TRUE(form);
  EXPECT_EQ(onScreen(form->scrollView()), Rect(0, kNavigationBar, 320, tabBarTop() - kNavigationBar));

  // Field after field as a user fills the form, the keyboard closed in between; the form
  // stays scrolled where the last field took it.
  for (const std::string name : {"phone", "code", "nickName", "qq", "alipay"}) {
    ASSERT_TRUE(driver.tap(ViewQuery::name(name))) << name;
    expectClearOfTheKeyboard(form->currentActiveTextFiled(), name);
    form->resignTextField();
  }
  EXPECT_TRUE(driver.find(ViewQuery::name("bind"))) << "the bind button can be reached";
}

TEST_P(ScreenLayoutTest, TheProfileFormsFieldsStayClearOfTheKeyboardAlongTheReturnKeys) {
  user().setIsBinding(true);
  user().setPhoneNumber(Json("13800138000"));
  launchApp();
  waitForStartUp();
  ASSERT_TRUE(driver.selectTab("个人资料"));
  auto form = std::dynamic_pointer_cast<ThirdViewController>(tab(2)->topViewController());
  ASSERT_TRUE(form);
  EXPECT_EQ(onScreen(form->scrollView()), Rect(0, kNavigationBar, 320, tabBarTop() - kNavigationBar));

  // Editing opens the keyboard on the nick name; the return key walks to the QQ number and
  // the Alipay account.
  ASSERT_TRUE(driver.tap(ViewQuery::name("modify")));
  for (const std::string name : {"nickName", "qq", "alipay"}) {
    ASSERT_EQ(form->currentActiveTextFiled(), shown(name)) << name;
    expectClearOfTheKeyboard(form->currentActiveTextFiled(), name);
    ASSERT_TRUE(driver.pressReturn());
  }
  EXPECT_FALSE(platform::Keyboard::isVisible());
}

TEST_P(ScreenLayoutTest, TheExchangeDialogLiesOnTheScreenWithItsAccountFieldAboveTheKeyboard) {
  launchApp();
  waitForStartUp();
  ASSERT_TRUE(driver.selectTab("兑换"));
  ASSERT_TRUE(driver.tap(ViewQuery::name("consumeButton")));
  auto dialog = shown("consumeAlarmView");
  ASSERT_TRUE(dialog);
  // Moved down 70 points on the tall screen, it ends where the screen ends.
  EXPECT_EQ(onScreen(dialog).minY(), screenHeight() > 480 ? 70 : 0);
  for (const std::string name : {"accountField", "amountBox4", "costLabel", "cancelButton", "confirmButton"}) {
    EXPECT_LE(onScreen(shown(name)).maxY(), screenHeight()) << name;
  }
  ASSERT_TRUE(driver.tap(ViewQuery::name("accountField")));
  expectClearOfTheKeyboard(shown("accountField"), "accountField");
  ASSERT_TRUE(driver.pressReturn());
  ASSERT_TRUE(driver.tap(ViewQuery::name("cancelButton")));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ScreenLayoutTest, testing::Values(568, 480),
                         [](const testing::TestParamInfo<int>& info) { return "Height" + std::to_string(info.param); });

}  // namespace
}  // namespace ombrix::test
