#pragma once
// The common ground of the server-call tests: a fake app server on loopback that the
// shared client points at, a key window for toasts, a first-run account record, and a
// package with known resources.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/NQClient.h"
#include "core/NetAction.h"
#include "core/UserInfo.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeServer.h"

namespace ombrix {

class ServerCallTest : public testing::Test {
 protected:
  using Json = platform::Json;
  using Error = platform::Error;

  static constexpr const char* kPriceListPath = "/Zelvo/getmobleprodlist.shtml";
  static constexpr auto kWait = std::chrono::seconds(10);

  // What one call delivered.
  struct Outcome {
    int calls = 0;
    std::optional<Json> reply;
    std::optional<Error> error;
    std::optional<std::string> toastAtCall;  // the toast standing when the callback ran
  };

  void SetUp() override {
    savedSettings_ = platform::Settings::current();
    platform::Settings settings = savedSettings_;
    settings.serverBaseUrl = server.baseUrl();
    settings.priceListUrl = server.url(kPriceListPath);
    settings.systemVersion = "7.0";
    settings.deviceIdentifiers = true;
    platform::Settings::setCurrent(settings);
    NQClient::resetSharedForTesting();

    eraseStore();
    UserInfo::resetSharedForTesting();

    savedResources_ = platform::Bundle::mainBundle().resourcePath();
    resources_ = platform::AppFolders::tmp() / "server-call-resources";
    std::filesystem::remove_all(resources_);
    std::filesystem::create_directories(resources_);
    writeResource("Info.json", R"({"CFBundleVersion": "2.3.1"})");
    platform::Bundle::mainBundle().setResourcePath(resources_);

    platform::Application::sharedApplication().reset();
    window_ = platform::Window::make(platform::Application::mainScreenBounds());
    window_->makeKeyAndVisible();
  }

  void TearDown() override {
    NQClient::resetSharedForTesting();
    platform::Settings::setCurrent(savedSettings_);
    platform::Application::sharedApplication().reset();
    platform::Bundle::mainBundle().setResourcePath(savedResources_);
    std::filesystem::remove_all(resources_);
    eraseStore();
    UserInfo::resetSharedForTesting();
  }

  static void eraseStore() {
    const std::filesystem::path file = platform::UserDefaults::standardUserDefaults().file();
    platform::UserDefaults::resetStandardUserDefaults();
    std::filesystem::remove(file);
  }

  // Writes a file of the package; the package is then read anew, as a new install would be.
  void writeResource(const std::string& name, const std::string& content) {
    std::ofstream(resources_ / name, std::ios::binary) << content;
    platform::Bundle::mainBundle().setResourcePath(resources_);
  }

  static UserInfo& user() { return UserInfo::shareUserInfo(); }

  // Runs `operation` with `dic` and waits for its callback; checks that no second call follows.
  template <typename Operation>
  Outcome run(Operation operation, const Json& dic = Json::object()) {
    Outcome outcome;
    operation(dic, [this, &outcome](std::optional<Json> reply, std::optional<Error> error) {
      ++outcome.calls;
      outcome.reply = std::move(reply);
      outcome.error = std::move(error);
      outcome.toastAtCall = toast();
    });
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return outcome.calls > 0; }, kWait));
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(10));
    EXPECT_EQ(outcome.calls, 1);
    return outcome;
  }

  // The text of the toast standing on the key window, if one stands.
  std::optional<std::string> toast() const {
    auto notice = std::dynamic_pointer_cast<platform::NoticeOverlay>(window_->viewWithTag(891));
    if (!notice || !notice->isShowing()) return std::nullopt;
    return notice->labelText();
  }

  // Lets the standing toasts hide (2 seconds of the run loop's clock).
  static void letToastsHide() { platform::RunLoop::main().advance(platform::seconds(2.5)); }

  void replyJson(const std::string& path, const Json& body) { server.reply(path, testsupport::FakeReply::json(body)); }
  void replyText(const std::string& path, const std::string& body, const std::string& type = "application/json") {
    server.reply(path, testsupport::FakeReply::text(body, type));
  }

  testsupport::FakeServer server;
  std::shared_ptr<platform::Window> window_;

 private:
  platform::Settings savedSettings_;
  std::filesystem::path savedResources_;
  std::filesystem::path resources_;
};

}  // namespace ombrix
