#pragma once
// The ground every screen test starts from: the app's own package on a fake app server
// (FakeServerFixture), and the bar appearance and the keyboard as at launch. With it, what
// those tests share: waiting for replies, letting time pass, the alerts that stand.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"
#include "tests/core/FakeServerFixture.h"

namespace ombrix::test {

class ScreenFixture : public FakeServerFixture {
 protected:
  explicit ScreenFixture(int screenHeight = 568) : FakeServerFixture(screenHeight) {}

  void SetUp() override {
    FakeServerFixture::SetUp();
    platform::NavigationBar::resetAppearance();
    platform::Keyboard::reset();
  }

  void TearDown() override {
    window.reset();
    FakeServerFixture::TearDown();
    platform::Keyboard::reset();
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

  // Runs the main run loop until `done` answers true (real time, for the HTTP replies).
  template <typename Predicate>
  static bool waitFor(Predicate done) {
    return platform::RunLoop::main().runUntil(done, kWait);
  }
  // Runs the main run loop until the app's server client has no request out: every reply
  // has been handled, however long the machine took, and what those replies posted has run.
  // A reply held at a gate keeps this waiting until its time-out. Other clients (pages,
  // images) are not waited for.
  static bool waitForServerReplies() {
    const bool handled = waitFor([] { return NQClient::shareClient().pendingRequestCount() == 0; });
    pump();
    return handled;
  }
  // Waits until `count` requests to `path` have come and every reply is handled.
  bool waitForRequests(const std::string& path, std::size_t count) {
    return waitFor([&] { return server.requestsTo(path).size() >= count; }) && waitForServerReplies();
  }
  // Lets every request out (of any client) be answered and its reply handled, with what it
  // posted: for checks that something does not happen. A request sent by then has reached
  // the server, and a reply that came has been delivered.
  static void settle() { ASSERT_TRUE(waitUntilNoRequestIsOut()) << "requests are still out"; }
  static void pump() { platform::RunLoop::main().pump(); }
  // Lets time pass on the main run loop's manual clock.
  static void advance(double seconds) { platform::RunLoop::main().advance(platform::seconds(seconds)); }

  static std::vector<std::shared_ptr<platform::AlertView>> alerts() {
    return platform::Application::sharedApplication().standingAlerts();
  }
  // Answers the standing alerts, so that their completions let go of what they hold.
  static void dismissAlerts() {
    for (int guard = 0; guard < 10 && !alerts().empty(); ++guard) alerts().front()->pressButtonAtIndex(0);
  }

  std::shared_ptr<platform::Window> window;
};

}  // namespace ombrix::test
