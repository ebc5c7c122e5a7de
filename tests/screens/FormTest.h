#pragma once
// The common ground of the profile tab's form tests: the screens' ground (ScreenFixture),
// the form classes registered, a key window, and the user's hands.
#include <string>
#include <vector>

#include "platform/net/NetworkReachability.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "screens/FormClasses.h"
#include "tests/screens/ScreenFixture.h"

namespace ombrix::test {

class FormTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    registerFormClasses();
    makeWindow();
    replySetInfo(Json{{"status", "Y"}});
  }

  void TearDown() override {
    navigation.reset();
    window.reset();
    // Countdowns still running let go of their screens with the run loop's timers.
    platform::RunLoop::main().reset();
    ScreenFixture::TearDown();
  }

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

  // Waits until `count` requests to "setInfo" have come and their replies are delivered.
  bool waitForRequests(std::size_t count) { return ScreenFixture::waitForRequests("setInfo", count); }

  std::vector<testsupport::RecordedRequest> setInfoRequests() const { return server.requestsTo("setInfo"); }
  // The names of the fields the request carried, sorted.
  static std::vector<std::string> fieldNames(const testsupport::RecordedRequest& request) {
    std::vector<std::string> names;
    for (const auto& [name, value] : request.form) names.push_back(name);
    return names;
  }

  void replySetInfo(const Json& body) { replyJson("setInfo", body); }

  std::shared_ptr<platform::NavigationController> navigation;
  platform::Driver driver;
};

}  // namespace ombrix::test
