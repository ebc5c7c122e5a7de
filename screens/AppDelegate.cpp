/*
 * Sets up the app at launch and answers the application's and tab bar's callbacks. The launch
 * builds the window, three tab navigation controllers, the tab bar controller and an outer
 * navigation controller with its bar hidden. It then makes the window key and registers for
 * pushes. makeProfileTabScreen picks the profile tab's screen from UserInfo's binding state, both
 * at launch and each time that tab is chosen.
 */
#include "screens/AppDelegate.h"

#include <algorithm>

#include "core/UserInfo.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/ValueDescription.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screens/BoundViewController.h"
#include "screens/FirstViewController.h"
#include "screens/ScreenClasses.h"
#include "screens/SecondViewController.h"
#include "screens/ThirdViewController.h"
#include "screens/UncaughtExceptionHandler.h"
#include "screens/UtilityWidget.h"

namespace ombrix {

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  // Null when the application has no delegate or its delegate is not an AppDelegate, since a
  // failed dynamic_pointer_cast gives null.
  return std::dynamic_pointer_cast<AppDelegate>(platform::Application::sharedApplication().delegate());
}

std::shared_ptr<platform::ViewController> AppDelegate::makeProfileTabScreen(bool isBinding) {
  if (isBinding) return std::make_shared<ThirdViewController>(std::string(ThirdViewController::kNibName));
  return std::make_shared<BoundViewController>(std::string(BoundViewController::kNibName));
}

bool AppDelegate::didFinishLaunching(platform::Application& application, const platform::Json&) {
  setUncaughtExceptionHandler(&uncaughtExceptionHandler);
  // The screens' interface files name the app's own classes.
  registerScreenClasses();

  window_ = std::make_shared<platform::Window>(platform::Application::mainScreenBounds());
  // The navigation-bar image is set only on system version 5.0 or later.
  if (platform::SystemVersion::current() >= 5.0) {
    platform::NavigationBar::setAppearanceBackgroundImage(platform::Image::named(kNavigationBarImage),
                                                          platform::BarMetrics::Default);
  }

  auto first = platform::NavigationController::make(
      std::make_shared<FirstViewController>(std::string(FirstViewController::kNibName)));
  auto second = platform::NavigationController::make(
      std::make_shared<SecondViewController>(std::string(SecondViewController::kNibName)));
  auto third = platform::NavigationController::make(makeProfileTabScreen(UserInfo::shareUserInfo().isBinding()));

  tabBarController_ = std::make_shared<platform::TabBarController>();
  tabBarController_->setViewControllers({first, second, third});
  tabBarController_->setDelegate(
      std::dynamic_pointer_cast<platform::TabBarControllerDelegate>(Object::shared_from_this()));

  nav_ = platform::NavigationController::make(tabBarController_);
  // The outer controller only hosts the tab bar controller and pages pushed later, so its own bar
  // is hidden, without animation.
  nav_->setNavigationBarHidden(true, false);

  window_->setRootViewController(nav_);
  window_->makeKeyAndVisible();

  application.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
  return true;
}

std::string AppDelegate::deviceTokenText(const std::vector<std::uint8_t>& deviceToken) {
  std::string text = platform::dataDescription(deviceToken);
  // Removes every '<', '>' and blank wherever it appears; for example a description "<1a2b 3c4d>"
  // becomes "1a2b3c4d".
  for (const char removed : {'<', '>', ' '}) text.erase(std::remove(text.begin(), text.end(), removed), text.end());
  return text;
}

void AppDelegate::didRegisterForRemoteNotifications(platform::Application&,
                                                    const std::vector<std::uint8_t>& deviceToken) {
  const std::string token = deviceTokenText(deviceToken);
  // A token of no bytes is no token: the one kept from before stays.
  if (!token.empty()) UserInfo::shareUserInfo().setDeviceToken(platform::Json(token));
}

std::optional<std::string> AppDelegate::alertText(const platform::Json& userInfo) {
  if (!userInfo.is_object()) return std::nullopt;
  const auto aps = userInfo.find("aps");
  if (aps == userInfo.end() || !aps->is_object()) return std::nullopt;
  const auto alert = aps->find("alert");
  if (alert == aps->end()) return std::nullopt;
  // For {"aps":{"alert":"Hi"}} this gives "Hi"; for {"aps":{"alert":{"body":"Hi"}}} it gives the
  // body, "Hi".
  if (alert->is_string()) return alert->get<std::string>();
  if (alert->is_object()) {
    const auto body = alert->find("body");
    if (body != alert->end() && body->is_string()) return body->get<std::string>();
  }
  return std::nullopt;
}

void AppDelegate::didReceiveRemoteNotification(platform::Application& application, const platform::Json& userInfo) {
  // Without a key window, no alert is shown and the notice is dropped.
  if (!application.keyWindow()) return;
  UtilityWidget::showAlertComplete([](long) {}, std::string(kAlertTitle), alertText(userInfo));
}

void AppDelegate::didSelectViewController(platform::TabBarController& tabBarController,
                                          platform::ViewController& viewController) {
  const auto& tabs = tabBarController.viewControllers();
  // Only the last tab counts as the profile tab; choosing any other tab, or having no tabs,
  // changes nothing.
  if (tabs.empty() || tabs.back().get() != &viewController) return;
  auto* profileTab = dynamic_cast<platform::NavigationController*>(&viewController);
  if (profileTab == nullptr) return;

  const bool isBinding = UserInfo::shareUserInfo().isBinding();
  const auto top = profileTab->topViewController();
  const bool fits = isBinding ? dynamic_cast<ThirdViewController*>(top.get()) != nullptr
                              : dynamic_cast<BoundViewController*>(top.get()) != nullptr;
  if (fits) return;
  // Replaces the whole stack with one fresh screen, without animation, so every screen stacked
  // there before is discarded.
  profileTab->setViewControllers({makeProfileTabScreen(isBinding)}, false);
}

}  // namespace ombrix
