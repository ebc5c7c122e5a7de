#include "WallsTest.h"

#include <filesystem>
#include <fstream>

#include "core/UserInfo.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/offerwall/AdwoOfferWall.h"
#include "platform/offerwall/AppDriverWall.h"
#include "platform/offerwall/CacheFile.h"
#include "platform/offerwall/DianRuWall.h"
#include "platform/offerwall/DomobWallController.h"
#include "platform/offerwall/ImmobWallView.h"
#include "platform/offerwall/MiidiWall.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/OfferWallConfigurationLoader.h"
#include "platform/offerwall/OfferWallPointBook.h"
#include "platform/offerwall/WapsOffers.h"
#include "platform/offerwall/YjfClient.h"
#include "platform/offerwall/YouMiWall.h"
#include "platform/ui/Application.h"

namespace walls_test {

namespace {

void resetNetworks() {
  platform::OfferWallAdapterRegistry::shared().forgetAdaptersForTesting();
  platform::AdwoOfferWall::resetForTesting();
  platform::AppDriverWall::resetForTesting();
  platform::DianRuWall::resetForTesting();
  platform::DomobWallController::resetForTesting();
  platform::ImmobWallView::resetForTesting();
  platform::MiidiWall::resetForTesting();
  platform::WapsOffers::resetForTesting();
  platform::YjfClient::resetForTesting();
  platform::YouMiWall::resetForTesting();
}

}  // namespace

void WallsTest::SetUp() {
  resetNetworks();
  platform::Application::sharedApplication().reset();
  std::filesystem::remove(platform::OfferWallConfigurationLoader::savedCopyFile());
  std::filesystem::remove(platform::OfferWallPointBook::defaultFile());
  auto settings = platform::Settings::current();
  settings.offerWallServiceUrl.clear();
  platform::Settings::setCurrent(settings);

  ombrix::UserInfo::resetSharedForTesting();
  ombrix::UserInfo::shareUserInfo().setTid(Json("tid-1"));
  ombrix::UserInfo::shareUserInfo().setUserId(Json("10086"));

  window = platform::Window::make(platform::Application::mainScreenBounds());
  tabs = std::make_shared<platform::TabBarController>();
  tabs->setViewControllers({std::make_shared<platform::ViewController>()});
  nav = platform::NavigationController::make(tabs);
  nav->setNavigationBarHidden(true);
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  appDelegate = std::make_shared<ombrix::AppDelegate>();
  appDelegate->setWindow(window);
  appDelegate->setTabBarController(tabs);
  appDelegate->setNav(nav);
  platform::Application::sharedApplication().setDelegate(appDelegate);
  logLinesBefore_ = platform::SystemLog::query(std::string(platform::SystemLog::appSender)).size();
}

void WallsTest::TearDown() {
  resetNetworks();
  platform::Application::sharedApplication().reset();
  ombrix::UserInfo::shareUserInfo().setTid(std::nullopt);
  ombrix::UserInfo::shareUserInfo().setUserId(std::nullopt);
}

void WallsTest::useWalls(const std::vector<Json>& entries) {
  const auto file = platform::AppFolders::tmp() / "walls-test-configuration.json";
  Json walls = Json::array();
  for (const auto& entry : entries) walls.push_back(entry);
  std::ofstream(file, std::ios::trunc) << Json{{"mode", "priority"}, {"walls", walls}}.dump();
  auto settings = platform::Settings::current();
  settings.offerWallServiceUrl = "file://" + file.string();
  platform::Settings::setCurrent(settings);
}

std::vector<Json> WallsTest::bundledWalls() {
  const auto path = platform::Bundle::mainBundle().pathForResource("offerwalls", "json");
  if (!path) return {};
  const auto text = platform::CacheFile::read(*path);
  if (!text) return {};
  const Json document = Json::parse(*text);
  return document.at("walls").get<std::vector<Json>>();
}

Json WallsTest::bundledWall(int type) {
  for (const auto& entry : bundledWalls()) {
    if (entry.at("type") == type) return entry;
  }
  return nullptr;
}

void WallsTest::pump() { platform::RunLoop::main().pump(); }

std::shared_ptr<platform::NetworkWallScreen> WallsTest::presentedWall() const {
  return std::dynamic_pointer_cast<platform::NetworkWallScreen>(tabs->presentedViewController());
}

std::vector<std::string> WallsTest::appLog() const {
  const auto entries = platform::SystemLog::query(std::string(platform::SystemLog::appSender));
  std::vector<std::string> lines;
  for (std::size_t at = logLinesBefore_; at < entries.size(); ++at) {
    const auto& entry = entries[at];
    for (const auto& [key, value] : entry) {
      if (key == "Message") lines.push_back(value);
    }
  }
  return lines;
}

}  // namespace walls_test
