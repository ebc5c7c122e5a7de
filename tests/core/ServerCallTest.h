#pragma once
// The common ground of the server-call tests: the app on a fake app server
// (FakeServerFixture), a key window for toasts, and a package with known resources.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/NetAction.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "tests/core/FakeServerFixture.h"
#include "tests/support/FakeServer.h"

namespace ombrix {

class ServerCallTest : public test::FakeServerFixture {
 protected:
  using Error = platform::Error;

  // What one call delivered.
  struct Outcome {
    int calls = 0;
    std::optional<Json> reply;
    std::optional<Error> error;
    std::optional<std::string> toastAtCall;  // the toast standing when the callback ran
  };

  void SetUp() override {
    FakeServerFixture::SetUp();
    savedResources_ = platform::Bundle::mainBundle().resourcePath();
    resources_ = platform::AppFolders::tmp() / "server-call-resources";
    std::filesystem::remove_all(resources_);
    std::filesystem::create_directories(resources_);
    writeResource("Info.json", R"({"CFBundleVersion": "2.3.1"})");
    platform::Bundle::mainBundle().setResourcePath(resources_);

    window_ = platform::Window::make(platform::Application::mainScreenBounds());
    window_->makeKeyAndVisible();
  }

  void TearDown() override {
    window_.reset();
    FakeServerFixture::TearDown();
    platform::Bundle::mainBundle().setResourcePath(savedResources_);
    std::filesystem::remove_all(resources_);
  }

  // Writes a file of the package; the package is then read anew, as a new install would be.
  void writeResource(const std::string& name, const std::string& content) {
    std::ofstream(resources_ / name, std::ios::binary) << content;
    platform::Bundle::mainBundle().setResourcePath(resources_);
  }

  // Runs `operation` with `dic` and waits for its callback; checks that no second call follows.
  template <typename Operation>
  Outcome run(Operation operation, const Json& dic = Json::object()) {
    Outcome outcome;
    operation(dic, [&outcome](std::optional<Json> reply, std::optional<Error> error) {
      ++outcome.calls;
      outcome.reply = std::move(reply);
      outcome.error = std::move(error);
      outcome.toastAtCall = toast();
    });
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return outcome.calls > 0; }, kWait));
    EXPECT_TRUE(waitUntilNoRequestIsOut());
    EXPECT_EQ(outcome.calls, 1);
    return outcome;
  }

  // Lets the standing toasts hide (2 seconds of the run loop's clock).
  static void letToastsHide() { platform::RunLoop::main().advance(platform::seconds(2.5)); }

  void replyText(const std::string& path, const std::string& body, const std::string& type = "application/json") {
    server.reply(path, testsupport::FakeReply::text(body, type));
  }

  std::shared_ptr<platform::Window> window_;

 private:
  std::filesystem::path savedResources_;
  std::filesystem::path resources_;
};

}  // namespace ombrix
