#pragma once
// An offer-wall configuration of the test's own: written to a file of the app home's tmp/
// and named by a file:// address in the settings, as an operator would configure it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"

namespace offerwall_test {

// Points the settings at `url`.
inline void useServiceUrl(const std::string& url) {
  auto settings = platform::Settings::current();
  settings.offerWallServiceUrl = url;
  platform::Settings::setCurrent(settings);
}

// Writes `text` as the configuration file and points the settings at it.
inline std::filesystem::path useConfigurationText(const std::string& text) {
  const auto file = platform::AppFolders::tmp() / "offerwall-test-configuration.json";
  std::ofstream(file, std::ios::trunc) << text;
  useServiceUrl("file://" + file.string());
  return file;
}

inline std::filesystem::path useConfigurationFile(const platform::Json& document) {
  return useConfigurationText(document.dump());
}

// A configuration document in priority mode with `entries`.
inline platform::Json configuration(std::vector<platform::Json> entries) {
  platform::Json walls = platform::Json::array();
  for (auto& wall : entries) walls.push_back(std::move(wall));
  return platform::Json{{"mode", "priority"}, {"walls", walls}};
}

}  // namespace offerwall_test
