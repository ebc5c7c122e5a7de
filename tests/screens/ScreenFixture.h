#pragma once
// The ground every screen test starts from: the app's own package, a fake app server on
// loopback that the shared client and the price list point at, a first-run account record,
// system 7.0 on a screen of the fixture's height, and the application, the bar appearance
// and the keyboard as at launch. With it, what those tests share: waiting for replies,
// letting time pass, the toast and the alerts that stand.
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
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeServer.h"

namespace ombrix::test {

class ScreenFixture : public testing::Test {
 protected:
  using Json = platform::Json;

  static constexpr const char* kPriceListPath = "/Zelvo/getmobleprodlist.shtml";
  static constexpr auto kWait = std::chrono::seconds(10);

  explicit ScreenFixture(int screenHeight = 568) : screenHeight_(screenHeight) {}

  void SetUp() override {
    savedSettings_ = platform::Settings::current();
    platform::Settings settings = savedSettings_;
    settings.serverBaseUrl = server.baseUrl();
    settings.priceListUrl = server.url(kPriceListPath);
    settings.systemVersion = "7.0";
    settings.screenHeight = screenHeight_;
    settings.deviceIdentifiers = true;
    platform::Settings::setCurrent(settings);
    NQClient::resetSharedForTesting();
    eraseStore();
    UserInfo::resetSharedForTesting();
    platform::Application::sharedApplication().reset();
    platform::NavigationBar::resetAppearance();
    platform::Keyboard::reset();
  }

  void TearDown() override {
    window.reset();
    platform::Application::sharedApplication().reset();
    platform::Keyboard::reset();
    NQClient::resetSharedForTesting();
    platform::Settings::setCurrent(savedSettings_);
    eraseStore();
    UserInfo::resetSharedForTesting();
  }

  // A key window as large as the screen.
  void makeWindow() {
    window = platform::Window::make(platform::Application::mainScreenBounds());
    window->makeKeyAndVisible();
  }

  static void setScreenHeight(int height) {
    platform::Settings settings = platform::Settings::current();
    settings.screenHeight = height;
    platform::Settings::setCurrent(settings);
  }
  // Another screen height, with the key window made anew to fit it.
  void useScreenHeight(int height) {
    setScreenHeight(height);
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

  void replyJson(const std::string& path, const Json& body) { server.reply(path, testsupport::FakeReply::json(body)); }

  // Runs the main run loop until `done` answers true (real time, for the HTTP replies).
  template <typename Predicate>
  static bool waitFor(Predicate done) {
    return platform::RunLoop::main().runUntil(done, kWait);
  }
  // Waits until `count` requests to `path` have come and their replies are delivered.
  bool waitForRequests(const std::string& path, std::size_t count) {
    const bool arrived = waitFor([&] { return server.requestsTo(path).size() >= count; });
    settle();
    return arrived;
  }
  // Lets replies in flight arrive and run (real time on the run loop).
  static void settle(std::chrono::milliseconds time = std::chrono::milliseconds(150)) {
    platform::RunLoop::main().runUntil([] { return false; }, time);
  }
  static void pump() { platform::RunLoop::main().pump(); }
  // Lets time pass on the main run loop's manual clock.
  static void advance(double seconds) { platform::RunLoop::main().advance(platform::seconds(seconds)); }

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
  // Answers the standing alerts, so that their completions let go of what they hold.
  static void dismissAlerts() {
    for (int guard = 0; guard < 10 && !alerts().empty(); ++guard) alerts().front()->pressButtonAtIndex(0);
  }

  testsupport::FakeServer server;
  std::shared_ptr<platform::Window> window;

 private:
  int screenHeight_;
  platform::Settings savedSettings_;
};

}  // namespace ombrix::test
