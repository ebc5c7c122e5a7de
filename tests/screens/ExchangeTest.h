#pragma once
// The common ground of the exchange screens' tests: the app's own interface files and
// images, a fake app server on loopback that the shared client points at (the price list
// too), a key window as large as a 480-point screen, and a first-run account record.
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
#include "screens/ExchangeClasses.h"
#include "tests/support/FakeServer.h"

namespace ombrix::test {

class ExchangeTest : public testing::Test {
 protected:
  using Json = platform::Json;

  static constexpr const char* kPriceListPath = "/Zelvo/getmobleprodlist.shtml";
  static constexpr auto kWait = std::chrono::seconds(10);

  void SetUp() override {
    savedSettings_ = platform::Settings::current();
    platform::Settings settings = savedSettings_;
    settings.serverBaseUrl = server.baseUrl();
    settings.priceListUrl = server.url(kPriceListPath);
    settings.systemVersion = "7.0";
    settings.screenHeight = 480;
    platform::Settings::setCurrent(settings);
    NQClient::resetSharedForTesting();
    eraseStore();
    UserInfo::resetSharedForTesting();
    platform::Application::sharedApplication().reset();
    platform::NavigationBar::resetAppearance();
    platform::Keyboard::reset();
    registerExchangeClasses();
    window = platform::Window::make(platform::Application::mainScreenBounds());
    window->makeKeyAndVisible();
  }

  void TearDown() override {
    // Standing alerts are answered so that their completions let go of what they hold.
    for (int guard = 0; guard < 10 && !alerts().empty(); ++guard) alerts().front()->pressButtonAtIndex(0);
    window.reset();
    platform::Application::sharedApplication().reset();
    platform::Keyboard::reset();
    NQClient::resetSharedForTesting();
    platform::Settings::setCurrent(savedSettings_);
    eraseStore();
    UserInfo::resetSharedForTesting();
  }

  // A taller screen; the key window is made anew to fit it.
  void useScreenHeight(int height) {
    platform::Settings settings = platform::Settings::current();
    settings.screenHeight = height;
    platform::Settings::setCurrent(settings);
    window = platform::Window::make(platform::Application::mainScreenBounds());
    window->makeKeyAndVisible();
  }

  void useSystemVersion(const std::string& version) {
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
  // Lets time pass on the main run loop's manual clock.
  static void advance(double seconds) { platform::RunLoop::main().advance(platform::seconds(seconds)); }
  // Lets replies in flight arrive and run.
  static void settle() {
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(150));
  }

  void replyJson(const std::string& path, const Json& body) { server.reply(path, testsupport::FakeReply::json(body)); }

  // The text of the toast standing on the key window, if one stands.
  std::optional<std::string> toast() const {
    auto notice = std::dynamic_pointer_cast<platform::NoticeOverlay>(window->viewWithTag(891));
    if (!notice || !notice->isShowing()) return std::nullopt;
    return notice->labelText();
  }

  static std::vector<std::shared_ptr<platform::AlertView>> alerts() {
    return platform::Application::sharedApplication().standingAlerts();
  }

  testsupport::FakeServer server;
  std::shared_ptr<platform::Window> window;

 private:
  platform::Settings savedSettings_;
};

}  // namespace ombrix::test
