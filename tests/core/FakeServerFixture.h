#pragma once
// The ground of the tests that run the app's code against a fake app server on loopback:
// the shared client and the price list pointed at the server, system 7.0 with device
// identifiers on a screen of the fixture's height, a first-run account record and a fresh
// application; the settings are put back afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/NQClient.h"
#include "core/UserInfo.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeServer.h"
#include "tests/support/RequestsOut.h"

namespace ombrix::test {

class FakeServerFixture : public testing::Test {
 protected:
  using Json = platform::Json;

  static constexpr const char* kPriceListPath = "/Zelvo/getmobleprodlist.shtml";
  // The bound of a wait that ends once its condition holds (a reply handled, a request
  // come): generous, as it costs nothing when the test passes and a busy machine is slow.
  static constexpr auto kWait = std::chrono::seconds(60);

  explicit FakeServerFixture(int screenHeight = 568) : screenHeight_(screenHeight) {}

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
  }

  void TearDown() override {
    platform::Application::sharedApplication().reset();
    NQClient::resetSharedForTesting();
    platform::Settings::setCurrent(savedSettings_);
    eraseStore();
    UserInfo::resetSharedForTesting();
  }

  static void eraseStore() {
    const std::filesystem::path file = platform::UserDefaults::standardUserDefaults().file();
    platform::UserDefaults::resetStandardUserDefaults();
    std::filesystem::remove(file);
  }

  static UserInfo& user() { return UserInfo::shareUserInfo(); }

  // Runs the main run loop until no HTTP client has a request out and what the last replies
  // posted has run: for checks that something did not happen, since whatever a request sent
  // by then would bring has come.
  static bool waitUntilNoRequestIsOut() { return testsupport::waitUntilNoRequestIsOut(kWait); }

  void replyJson(const std::string& path, const Json& body) { server.reply(path, testsupport::FakeReply::json(body)); }

  // The text of the toast standing on the key window, if one stands.
  static std::optional<std::string> toast() {
    const auto key = platform::Application::sharedApplication().keyWindow();
    auto notice = std::dynamic_pointer_cast<platform::NoticeOverlay>(key ? key->viewWithTag(891) : nullptr);
    if (!notice || !notice->isShowing()) return std::nullopt;
    return notice->labelText();
  }

  testsupport::FakeServer server;

 private:
  int screenHeight_;
  platform::Settings savedSettings_;
};

}  // namespace ombrix::test
