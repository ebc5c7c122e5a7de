#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"

namespace platform::test {

// A fixture for toolkit tests: a clean shared application (no keyboard up) before and after
// each test, and a key window as large as the screen when asked for.
class UiTest : public testing::Test {
 protected:
  // The bound of a wait for replies over loopback that ends once they are handled: generous,
  // as it costs nothing when the test passes and a busy machine is slow.
  static constexpr auto kWait = std::chrono::seconds(60);

  void SetUp() override { resetToolkit(); }
  void TearDown() override { resetToolkit(); }

  std::shared_ptr<Window> makeKeyWindow() {
    auto window = std::make_shared<Window>(Application::mainScreenBounds());
    window->makeKeyAndVisible();
    return window;
  }

  static void advance(double secondsToAdvance) { RunLoop::main().advance(seconds(secondsToAdvance)); }

 private:
  static void resetToolkit() {
    Application::sharedApplication().reset();
    NavigationBar::resetAppearance();
    Keyboard::reset();
  }
};

}  // namespace platform::test
