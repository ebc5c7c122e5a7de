#include "OfferWallTestSupport.h"

#include <fstream>

#include "platform/foundation/AppFolders.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"

namespace offerwall_test {

void RecordingDelegate::wallConfigurationDidArrive() {
  ++configurationReports;
  if (onConfiguration) onConfiguration();
}

void RecordingDelegate::wallListDidArrive(const std::vector<Json>& configures) { lists.push_back(configures); }

void RecordingDelegate::wallOpenDidFail(const platform::OfferWallFailure& reason) { failures.push_back(reason); }

void RecordingDelegate::wallDidOpen(const Json& configure) { opened.push_back(configure); }

std::shared_ptr<platform::ViewController> RecordingDelegate::wallPresentingController() {
  ++controllerRequests;
  return controller;
}

std::vector<AdapterEvent>& adapterEvents() {
  static std::vector<AdapterEvent> events;
  return events;
}

void registerRecordingAdapters() {
  auto& registry = platform::OfferWallAdapterRegistry::shared();
  registry.registerAdapterClass<AdapterA>();
  registry.registerAdapterClass<AdapterB>();
  registry.forgetAdaptersForTesting();
  adapterEvents().clear();
  AdapterA::nextOpening = "none";
  AdapterB::nextOpening = "none";
}

Json entry(int type, const std::string& name) {
  return Json{{"type", type}, {"key", "k-" + name}, {"nname", name}, {"weight", 1}, {"nid", name}};
}

std::filesystem::path useConfigurationText(const std::string& text) {
  const auto file = platform::AppFolders::tmp() / "offerwall-test-configuration.json";
  std::ofstream(file, std::ios::trunc) << text;
  useServiceUrl("file://" + file.string());
  return file;
}

std::filesystem::path useConfigurationFile(const Json& document) { return useConfigurationText(document.dump()); }

Json configuration(std::vector<Json> entries) {
  Json walls = Json::array();
  for (auto& wall : entries) walls.push_back(std::move(wall));
  return Json{{"mode", "priority"}, {"walls", walls}};
}

void useServiceUrl(const std::string& url) {
  auto settings = platform::Settings::current();
  settings.offerWallServiceUrl = url;
  platform::Settings::setCurrent(settings);
}

}  // namespace offerwall_test
