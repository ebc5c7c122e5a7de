#pragma once
// The common ground of the tasks-tab and web-page tests: the screens' ground
// (ScreenFixture), the offer-wall configuration from a file of the test's own, the network
// clients reset, and the launch's window: the tabs inside the outer navigation controller,
// whose bar is hidden, held by an application delegate.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/offerwall/NetworkWallScreen.h"
#include "platform/offerwall/OfferWallConfigurationLoader.h"
#include "platform/offerwall/OfferWallPointBook.h"
#include "platform/ui/Driver.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "screens/AppDelegate.h"
#include "screens/TasksClasses.h"
#include "tests/offerwall/NetworkClientsReset.h"
#include "tests/offerwall/WallConfigurationFile.h"
#include "tests/screens/ScreenFixture.h"

namespace ombrix::test {

class TasksTabFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    useWalls({});
    offerwall_test::resetNetworkClients();
    std::filesystem::remove(platform::OfferWallConfigurationLoader::savedCopyFile());
    std::filesystem::remove(platform::OfferWallPointBook::defaultFile());
    platform::InterfaceLoader::clearCache();
    registerTasksClasses();
  }

  void TearDown() override {
    appDelegate.reset();
    tabs.reset();
    nav.reset();
    ScreenFixture::TearDown();
    offerwall_test::resetNetworkClients();
  }

  // The launch's controllers around `firstTab` (a plain screen when none): the tab inside
  // a navigation controller, the tab bar, the outer navigation controller with its bar
  // hidden, the key window, and the application delegate holding them.
  void launch(std::shared_ptr<platform::ViewController> firstTab = nullptr) {
    if (!firstTab) firstTab = std::make_shared<platform::ViewController>();
    firstNav = platform::NavigationController::make(firstTab);
    tabs = std::make_shared<platform::TabBarController>();
    tabs->setViewControllers({firstNav, std::make_shared<platform::ViewController>()});
    nav = platform::NavigationController::make(tabs);
    nav->setNavigationBarHidden(true);
    window = platform::Window::make(platform::Application::mainScreenBounds());
    appDelegate = std::make_shared<AppDelegate>();
    appDelegate->setWindow(window);
    appDelegate->setTabBarController(tabs);
    appDelegate->setNav(nav);
    platform::Application::sharedApplication().setDelegate(appDelegate);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    pump();
  }

  // Writes a wall configuration with `entries` and points the settings at it.
  static void useWalls(const std::vector<Json>& entries) {
    offerwall_test::useConfigurationFile(offerwall_test::configuration(entries));
  }

  // A wall entry of a network this app knows: DianRu (268) takes a text key.
  static Json wall(const std::string& name, int type = 268) {
    return Json{{"type", type}, {"nid", name}, {"nname", name}, {"weight", 10}, {"key", "0000D21A2D000013"}};
  }

  // The network wall presented over the tab bar controller, if any.
  std::shared_ptr<platform::NetworkWallScreen> presentedWall() const {
    return tabs ? std::dynamic_pointer_cast<platform::NetworkWallScreen>(tabs->presentedViewController()) : nullptr;
  }

  platform::Driver driver;
  std::shared_ptr<AppDelegate> appDelegate;
  std::shared_ptr<platform::NavigationController> firstNav;
  std::shared_ptr<platform::TabBarController> tabs;
  std::shared_ptr<platform::NavigationController> nav;
};

}  // namespace ombrix::test
