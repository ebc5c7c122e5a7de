#pragma once
// The common ground of the profile tab's form tests: the app's own interface files and
// images, a fake app server on loopback that the shared client points at, a key window,
// a first-run account record, and the user's hands.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/NQClient.h"
#include "core/UserInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "screens/FormClasses.h"
#include "tests/support/FakeServer.h"

namespace ombrix::test {

class FormTest : public testing::Test {
 protected:
  using Json = platform::Json;

  static constexpr auto kWait = std::chrono::seconds(10);

  void SetUp() override {
    savedSettings_ = platform::Settings::current();
    platform::Settings settings = savedSettings_;
    settings.serverBaseUrl = server.baseUrl();
    settings.priceListUrl = server.url("/Zelvo/getmobleprodlist.shtml");
    settings.systemVersion = "7.0";
    settings.screenHeight = 568;
    platform::Settings::setCurrent(settings);
    NQClient::resetSharedForTesting();
    eraseStore();
    UserInfo::resetSharedForTesting();
    platform::Application::sharedApplication().reset();
    platform::NavigationBar::resetAppearance();
    platform::Keyboard::reset();
    registerFormClasses();
    makeWindow();
    server.reply("setInfo", testsupport::FakeReply::json(Json{{"status", "Y"}}));
  }

  void TearDown() override {
    navigation.reset();
    window.reset();
    platform::Application::sharedApplication().reset();
    platform::Keyboard::reset();
    // Countdowns still running let go of their screens with the run loop's timers.
    platform::RunLoop::main().reset();
    NQClient::resetSharedForTesting();
    platform::Settings::setCurrent(savedSettings_);
    eraseStore();
    UserInfo::resetSharedForTesting();
  }

  void makeWindow() {
    window = platform::Window::make(platform::Application::mainScreenBounds());
    window->makeKeyAndVisible();
  }

  // Another screen height; the key window is made anew to fit it.
  void useScreenHeight(int height) {
    platform::Settings settings = platform::Settings::current();
    settings.screenHeight = height;
    platform::Settings::setCurrent(settings);
    makeWindow();
  }

  static void useSystemVersion(const std::string& version) {
    platform::Settings settings = platform::Settings::current();
    settings.systemVersion = version;
    platform::Settings::setCurrent(settings);
  }

  static void eraseStore() {
    const std::filesystem::path file = platform::UserDefaults::standardUserDefaults().file();
    platform::UserDefaults::resetStandardUserDefaults();
    std::filesystem::remove(file);
  }

  static UserInfo& user() { return UserInfo::shareUserInfo(); }

  // Shows `screen` as the profile tab shows it: at the bottom of a navigation stack that
  // fills the key window.
  template <typename Screen>
  std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
    navigation = platform::NavigationController::make(screen);
    window->setRootViewController(navigation);
    return screen;
  }

  // Taps `field` and types `text` into it.
  void typeInto(const std::shared_ptr<platform::TextField>& field, const std::string& text) {
    ASSERT_TRUE(field);
    ASSERT_TRUE(driver.tap(field)) << "cannot tap the field";
    ASSERT_TRUE(driver.type(text));
  }

  // Closes the keyboard as a user would: "完成" on the bar riding on it, else the return key
  // (which moves along the form's fields until the last one closes it).
  void closeKeyboard() {
    for (int guard = 0; guard < 8 && platform::Keyboard::isVisible(); ++guard) {
      if (driver.find(platform::ViewQuery::text("完成"))) {
        ASSERT_TRUE(driver.tap(platform::ViewQuery::text("完成")));
      } else {
        ASSERT_TRUE(driver.pressReturn());
      }
    }
    ASSERT_FALSE(platform::Keyboard::isVisible());
  }

  static void forceNetwork(platform::NetworkReachabilityStatus status) {
    NQClient::shareClient().reachability().forceStatus(status);
  }

  // Runs the main run loop until `done` answers true (real time, for the HTTP replies).
  template <typename Predicate>
  static bool waitFor(Predicate done) {
    return platform::RunLoop::main().runUntil(done, kWait);
  }
  // Waits until `count` requests to "setInfo" have come and their replies are delivered.
  bool waitForRequests(std::size_t count) {
    const bool arrived = waitFor([&] { return server.requestsTo("setInfo").size() >= count; });
    settle();
    return arrived;
  }
  // Lets replies in flight arrive and run.
  static void settle() { platform::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(150)); }

  std::vector<testsupport::RecordedRequest> setInfoRequests() const { return server.requestsTo("setInfo"); }
  // The names of the fields the request carried, sorted.
  static std::vector<std::string> fieldNames(const testsupport::RecordedRequest& request) {
    std::vector<std::string> names;
    for (const auto& [name, value] : request.form) names.push_back(name);
    return names;
  }

  void replySetInfo(const Json& body) { server.reply("setInfo", testsupport::FakeReply::json(body)); }

  // The text of the notice standing on the key window, if one stands.
  std::optional<std::string> toast() const {
    auto notice = std::dynamic_pointer_cast<platform::NoticeOverlay>(window->viewWithTag(891));
    if (!notice || !notice->isShowing()) return std::nullopt;
    return notice->labelText();
  }

  static void advance(double seconds) { platform::RunLoop::main().advance(platform::seconds(seconds)); }

  testsupport::FakeServer server;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::NavigationController> navigation;
  platform::Driver driver;

 private:
  platform::Settings savedSettings_;
};

}  // namespace ombrix::test
