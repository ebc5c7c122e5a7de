#pragma once
#include <memory>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarController.h"
#include "walls/TabBarControllerHolder.h"

namespace platform {
class NavigationController;
class Window;
}  // namespace platform

namespace ombrix {

// The application's delegate. It holds the window and the two controllers other parts
// reach at run time through the shared application's delegate: the tab bar controller
// every offer wall is presented over, and the outer navigation controller the web pages
// are pushed on. The launch sets all three once; before it they are empty.
class AppDelegate : public platform::Responder,
                    public platform::ApplicationDelegate,
                    public platform::TabBarControllerDelegate,
                    public TabBarControllerHolder {
 public:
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

 private:
  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<platform::TabBarController> tabBarController_;
  std::shared_ptr<platform::NavigationController> nav_;
};

}  // namespace ombrix
