/*
 * Sets up and tears down the shared state every wall test depends on, and gives the tests their
 * helpers. SetUp first clears the network clients, the application, the saved configuration copy
 * and the point book file. It then sets a user with tid and user id, builds a key window whose
 * root navigation controller holds the tab bar controller, and installs a TabBarHolder as the
 * application delegate. Last, it counts the app's log lines, so appLog returns only lines written
 * during the test.
 */
#include "WallsTest.h"

#include <filesystem>

#include "core/UserInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/CacheFile.h"
#include "platform/offerwall/OfferWallConfigurationLoader.h"
#include "platform/offerwall/OfferWallPointBook.h"
#include "platform/ui/Application.h"
#include "tests/offerwall/NetworkClientsReset.h"
#include "tests/offerwall/WallConfigurationFile.h"

namespace walls_test {

void WallsTest::SetUp() {
  offerwall_test::resetNetworkClients();
  platform::Application::sharedApplication().reset();
  // std::filesystem::remove returns false rather than throwing when the file does not exist, so a
  // first run needs no files.
  std::filesystem::remove(platform::OfferWallConfigurationLoader::savedCopyFile());
  std::filesystem::remove(platform::OfferWallPointBook::defaultFile());
  auto settings = platform::Settings::current();
  settings.offerWallServiceUrl.clear();
  platform::Settings::setCurrent(settings);

  // The shared user is reset before the ids are set, so nothing from an earlier test carries over;
  // tests compare against 10086.
  ombrix::UserInfo::resetSharedForTesting();
  ombrix::UserInfo::shareUserInfo().setTid(Json("tid-1"));
  ombrix::UserInfo::shareUserInfo().setUserId(Json("10086"));

  window = platform::Window::make(platform::Application::mainScreenBounds());
  tabs = std::make_shared<platform::TabBarController>();
  tabs->setViewControllers({std::make_shared<platform::ViewController>()});
  // The tab bar controller is the navigation controller's root, with the bar hidden. Walls are
  // presented over the tab bar controller, which is what presentedWall reads.
  nav = platform::NavigationController::make(tabs);
  nav->setNavigationBarHidden(true);
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  appDelegate = std::make_shared<TabBarHolder>();
  appDelegate->window_ = window;
  appDelegate->tabs_ = tabs;
  platform::Application::sharedApplication().setDelegate(appDelegate);
  // Recorded after the rest of setup, so appLog skips every earlier line of the app's log.
  logLinesBefore_ = platform::SystemLog::query(std::string(platform::SystemLog::appSender)).size();
}

void WallsTest::TearDown() {
  offerwall_test::resetNetworkClients();
  platform::Application::sharedApplication().reset();
  // Clears the ids set in SetUp; the shared user itself is reset only at the next SetUp.
  ombrix::UserInfo::shareUserInfo().setTid(std::nullopt);
  ombrix::UserInfo::shareUserInfo().setUserId(std::nullopt);
}

void WallsTest::useWalls(const std::vector<Json>& entries) {
  offerwall_test::useConfigurationFile(offerwall_test::configuration(entries));
}

std::vector<Json> WallsTest::bundledWalls() {
  const auto path = platform::Bundle::mainBundle().pathForResource("offerwalls", "json");
  // A missing or unreadable bundle file yields no entries. Text that fails to parse becomes an
  // empty object before "walls" is read.
  if (!path) return {};
  const auto text = platform::CacheFile::read(*path);
  if (!text) return {};
  const Json document = platform::JsonText::parse(*text).value_or(Json::object());
  return document.at("walls").get<std::vector<Json>>();
}

Json WallsTest::bundledWall(int type) {
  for (const auto& entry : bundledWalls()) {
    if (entry.at("type") == type) return entry;
  }
  // A null Json when no bundled entry has the type.
  return nullptr;
}

void WallsTest::pump() { platform::RunLoop::main().pump(); }

std::shared_ptr<platform::NetworkWallScreen> WallsTest::presentedWall() const {
  // Null when nothing is presented, or when the presented controller is not a network wall screen.
  return std::dynamic_pointer_cast<platform::NetworkWallScreen>(tabs->presentedViewController());
}

std::vector<std::string> WallsTest::appLog() const {
  const auto entries = platform::SystemLog::query(std::string(platform::SystemLog::appSender));
  std::vector<std::string> lines;
  // Entries before the count taken in SetUp are skipped, and only each entry's Message values are
  // kept, in log order.
  for (std::size_t at = logLinesBefore_; at < entries.size(); ++at) {
    const auto& entry = entries[at];
    for (const auto& [key, value] : entry) {
      if (key == "Message") lines.push_back(value);
    }
  }
  return lines;
}

}  // namespace walls_test
