#pragma once
// The fixture of the wall tests: an application whose delegate holds a tab bar controller
// inside the outer navigation controller of a key window (as the app's delegate does, seen
// through the walls' own TabBarControllerHolder), a user with tid and user id, the nine
// network clients reset, and the configuration read from a file of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/offerwall/NetworkWallScreen.h"
#include "platform/offerwall/OfferWallDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "walls/TabBarControllerHolder.h"

namespace walls_test {

using platform::Json;

// A delegate of an aggregation client used directly, as the wall manager would be.
class RecordingDelegate : public platform::OfferWallDelegate {
 public:
  void wallConfigurationDidArrive() override { ++configurationReports; }
  void wallListDidArrive(const std::vector<Json>& configures) override { lists.push_back(configures); }
  void wallOpenDidFail(const platform::OfferWallFailure& reason) override { failures.push_back(reason); }
  void wallDidOpen(const Json& configure) override { opened.push_back(configure); }
  std::shared_ptr<platform::ViewController> wallPresentingController() override { return controller; }

  int configurationReports = 0;
  std::vector<std::vector<Json>> lists;
  std::vector<platform::OfferWallFailure> failures;
  std::vector<Json> opened;
  std::shared_ptr<platform::ViewController> controller;
};

// The application delegate of the wall tests: the window and the tab bar controller that
// every wall is presented over.
class TabBarHolder : public platform::ApplicationDelegate, public ombrix::TabBarControllerHolder {
 public:
  std::shared_ptr<platform::Window> window() const override { return window_; }
  std::shared_ptr<platform::TabBarController> tabBarController() const override { return tabs_; }

  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<platform::TabBarController> tabs_;
};

class WallsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a configuration with `entries` and points the settings at it.
  static void useWalls(const std::vector<Json>& entries);
  // The entries of the bundled configuration.
  static std::vector<Json> bundledWalls();
  // The bundled entry of `type`.
  static Json bundledWall(int type);

  static void pump();
  // What the tab bar controller presents now, as a network wall screen.
  std::shared_ptr<platform::NetworkWallScreen> presentedWall() const;
  // The app's log lines since the test started.
  std::vector<std::string> appLog() const;

  std::shared_ptr<TabBarHolder> appDelegate;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::TabBarController> tabs;
  std::shared_ptr<platform::NavigationController> nav;

 private:
  std::size_t logLinesBefore_ = 0;
};

}  // namespace walls_test
