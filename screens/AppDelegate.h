#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarController.h"
#include "walls/TabBarControllerHolder.h"

namespace platform {
class Application;
class NavigationController;
class ViewController;
class Window;
}  // namespace platform

namespace ombrix {

// The application's delegate. It holds the window and the two controllers other parts
// reach at run time through the shared application's delegate: the tab bar controller
// every offer wall is presented over, and the outer navigation controller the web pages
// are pushed on. The launch sets all three once; before it they are empty.
//
// Besides the launch it keeps the device's push token in the account record, shows the
// text of an arriving push notification in an alert, and, whenever the profile tab is
// chosen, puts the form that fits the binding state on it.
class AppDelegate : public platform::Responder,
                    public platform::ApplicationDelegate,
                    public platform::TabBarControllerDelegate,
                    public TabBarControllerHolder {
 public:
  // The types of remote notifications the app registers for: badge, sound and alert.
  static constexpr unsigned kRemoteNotificationTypes = 7;
  static constexpr const char* kNavigationBarImage = "header_bg";
  static constexpr const char* kAlertTitle = "温馨提示";

  AppDelegate();
  ~AppDelegate() override;

  std::string className() const override { return "AppDelegate"; }

  // The delegate of the shared application, when it is an AppDelegate.
  static std::shared_ptr<AppDelegate> shared();

  std::shared_ptr<platform::Window> window() const override { return window_; }
  void setWindow(std::shared_ptr<platform::Window> window) { window_ = std::move(window); }
  std::shared_ptr<platform::TabBarController> tabBarController() const override { return tabBarController_; }
  void setTabBarController(std::shared_ptr<platform::TabBarController> controller) {
    tabBarController_ = std::move(controller);
  }
  std::shared_ptr<platform::NavigationController> nav() const { return nav_; }
  void setNav(std::shared_ptr<platform::NavigationController> nav) { nav_ = std::move(nav); }

  // The launch: the crash log, the window with the three tabs inside the outer navigation
  // controller, the navigation-bar image, the push registration. Answers true.
  bool didFinishLaunching(platform::Application& application, const platform::Json& launchOptions) override;
  // Keeps the token's hexadecimal text in the account record.
  void didRegisterForRemoteNotifications(platform::Application& application,
                                         const std::vector<std::uint8_t>& deviceToken) override;
  // Shows the notification's alert text, when the application has a key window.
  void didReceiveRemoteNotification(platform::Application& application, const platform::Json& userInfo) override;
  // The profile tab chosen: its stack becomes one new form of the kind the binding state
  // wants, unless the form on top is already of that kind.
  void didSelectViewController(platform::TabBarController& tabBarController,
                               platform::ViewController& viewController) override;

  // The token text: the platform's text form of the bytes without "<", ">" and blanks.
  static std::string deviceTokenText(const std::vector<std::uint8_t>& deviceToken);
  // The alert text of a notification: "alert" under "aps". A text is taken as it is; an
  // alert given as a dictionary shows its "body" text; anything else gives no text.
  static std::optional<std::string> alertText(const platform::Json& userInfo);
  // The profile tab's screen for a binding state: the profile form when bound, else the
  // binding form, each made from its interface file.
  static std::shared_ptr<platform::ViewController> makeProfileTabScreen(bool isBinding);

 private:
  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<platform::TabBarController> tabBarController_;
  std::shared_ptr<platform::NavigationController> nav_;
};

}  // namespace ombrix
