#pragma once
// The common ground of the exchange screens' tests: the screens' ground (ScreenFixture) on
// a 480-point screen, the exchange screens' classes registered, and a key window.
#include "screens/ExchangeClasses.h"
#include "tests/screens/ScreenFixture.h"

namespace ombrix::test {

class ExchangeTest : public ScreenFixture {
 protected:
  ExchangeTest() : ScreenFixture(480) {}

  void SetUp() override {
    ScreenFixture::SetUp();
    registerExchangeClasses();
    makeWindow();
  }

  void TearDown() override {
    dismissAlerts();
    ScreenFixture::TearDown();
  }
};

}  // namespace ombrix::test
