#pragma once
// The common ground of the tasks-tab and web-page tests: the app's own package, a fake app
// server on loopback that the shared client points at, a first-run account record, the
// offer-wall configuration from a file of the test's own, the network clients reset, and
// the launch's window: the tabs inside the outer navigation controller, whose bar is
// hidden, held by an application delegate.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/NQClient.h"
#include "core/UserInfo.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/offerwall/AdwoOfferWall.h"
#include "platform/offerwall/AppDriverWall.h"
#include "platform/offerwall/DianRuWall.h"
#include "platform/offerwall/DomobWallController.h"
#include "platform/offerwall/ImmobWallView.h"
#include "platform/offerwall/MiidiWall.h"
#include "platform/offerwall/NetworkWallScreen.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/OfferWallConfigurationLoader.h"
#include "platform/offerwall/OfferWallPointBook.h"
#include "platform/offerwall/WapsOffers.h"
#include "platform/offerwall/YjfClient.h"
#include "platform/offerwall/YouMiWall.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "screens/AppDelegate.h"
#include "screens/TasksClasses.h"
#include "tests/support/FakeServer.h"

namespace ombrix::test {

class TasksTabFixture : public testing::Test {
 protected:
  using Json = platform::Json;

  static constexpr auto kWait = std::chrono::seconds(10);

  void SetUp() override {
    savedSettings_ = platform::Settings::current();
    platform::Settings settings = savedSettings_;
    settings.serverBaseUrl = server.baseUrl();
    settings.systemVersion = "7.0";
    settings.deviceIdentifiers = true;
    settings.screenHeight = 568;
    platform::Settings::setCurrent(settings);
    useWalls({});
    NQClient::resetSharedForTesting();

    eraseStore();
    UserInfo::resetSharedForTesting();

    resetNetworks();
    std::filesystem::remove(platform::OfferWallConfigurationLoader::savedCopyFile());
    std::filesystem::remove(platform::OfferWallPointBook::defaultFile());
    platform::Application::sharedApplication().reset();
    platform::NavigationBar::resetAppearance();
    platform::InterfaceLoader::clearCache();
    registerTasksClasses();
  }

  void TearDown() override {
    appDelegate.reset();
    window.reset();
    tabs.reset();
    nav.reset();
    platform::Application::sharedApplication().reset();
    resetNetworks();
    NQClient::resetSharedForTesting();
    platform::Settings::setCurrent(savedSettings_);
    eraseStore();
    UserInfo::resetSharedForTesting();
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
    const auto file = platform::AppFolders::tmp() / "tasks-tab-walls.json";
    Json walls = Json::array();
    for (const auto& entry : entries) walls.push_back(entry);
    std::ofstream(file, std::ios::trunc) << Json{{"mode", "priority"}, {"walls", walls}}.dump();
    auto settings = platform::Settings::current();
    settings.offerWallServiceUrl = "file://" + file.string();
    platform::Settings::setCurrent(settings);
  }

  // A wall entry of a network this app knows: DianRu (268) takes a text key.
  static Json wall(const std::string& name, int type = 268) {
    return Json{{"type", type}, {"nid", name}, {"nname", name}, {"weight", 10}, {"key", "0000D21A2D000013"}};
  }

  static void setSystemVersion(const std::string& version) {
    auto settings = platform::Settings::current();
    settings.systemVersion = version;
    platform::Settings::setCurrent(settings);
  }
  static void setScreenHeight(int height) {
    auto settings = platform::Settings::current();
    settings.screenHeight = height;
    platform::Settings::setCurrent(settings);
  }

  static UserInfo& user() { return UserInfo::shareUserInfo(); }
  static void pump() { platform::RunLoop::main().pump(); }
  static void advance(double seconds) { platform::RunLoop::main().advance(platform::seconds(seconds)); }
  // Lets real time pass on the run loop (for replies over loopback).
  static void settle(std::chrono::milliseconds time = std::chrono::milliseconds(50)) {
    platform::RunLoop::main().runUntil([] { return false; }, time);
  }
  static bool runUntil(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, kWait); }

  // The text of the toast standing on the key window, if one stands.
  static std::optional<std::string> toast() {
    const auto key = platform::Application::sharedApplication().keyWindow();
    auto notice = std::dynamic_pointer_cast<platform::NoticeOverlay>(key ? key->viewWithTag(891) : nullptr);
    if (!notice || !notice->isShowing()) return std::nullopt;
    return notice->labelText();
  }
  static std::vector<std::shared_ptr<platform::AlertView>> alerts() {
    return platform::Application::sharedApplication().standingAlerts();
  }
  // The network wall presented over the tab bar controller, if any.
  std::shared_ptr<platform::NetworkWallScreen> presentedWall() const {
    return tabs ? std::dynamic_pointer_cast<platform::NetworkWallScreen>(tabs->presentedViewController()) : nullptr;
  }

  testsupport::FakeServer server;
  platform::Driver driver;
  std::shared_ptr<AppDelegate> appDelegate;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::NavigationController> firstNav;
  std::shared_ptr<platform::TabBarController> tabs;
  std::shared_ptr<platform::NavigationController> nav;

 private:
  static void eraseStore() {
    const std::filesystem::path file = platform::UserDefaults::standardUserDefaults().file();
    platform::UserDefaults::resetStandardUserDefaults();
    std::filesystem::remove(file);
  }

  static void resetNetworks() {
    platform::OfferWallAdapterRegistry::shared().forgetAdaptersForTesting();
    platform::AdwoOfferWall::resetForTesting();
    platform::AppDriverWall::resetForTesting();
    platform::DianRuWall::resetForTesting();
    platform::DomobWallController::resetForTesting();
    platform::ImmobWallView::resetForTesting();
    platform::MiidiWall::resetForTesting();
    platform::WapsOffers::resetForTesting();
    platform::YjfClient::resetForTesting();
    platform::YouMiWall::resetForTesting();
  }

  platform::Settings savedSettings_;
};

}  // namespace ombrix::test
