#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Json.h"

using namespace platform;

namespace {

class SettingsTest : public testing::Test {
 protected:
  std::filesystem::path write(const std::string& text) {
    const auto path = AppFolders::tmp() / "settings.json";
    std::ofstream(path) << text;
    return path;
  }
  void TearDown() override {
    unsetenv("OMBRIX_SERVER_URL");
    unsetenv("OMBRIX_PRICE_LIST_URL");
    unsetenv("OMBRIX_OFFERWALL_URL");
    unsetenv("OMBRIX_SCREEN_HEIGHT");
  }
};

TEST_F(SettingsTest, DefaultsAreValidAndServeTheEmbeddedRun) {
  const Settings s = Settings::load(std::nullopt);
  EXPECT_EQ(s.systemVersion, "7.0");
  EXPECT_EQ(s.screenHeight, 568);
  EXPECT_NE(s.effectiveOfferWallServiceUrl().find("file://"), std::string::npos);
  EXPECT_NE(s.effectiveOfferWallServiceUrl().find("offerwalls.json"), std::string::npos);
}

TEST_F(SettingsTest, FileOverDefaultsAndEnvironmentOverFile) {
  const auto path = write(R"({"serverBaseUrl": "http://a.example", "screenHeight": 480})");
  setenv("OMBRIX_SERVER_URL", "http://b.example", 1);
  const Settings s = Settings::load(path);
  EXPECT_EQ(s.serverBaseUrl, "http://b.example");
  EXPECT_EQ(s.screenHeight, 480);
}

TEST_F(SettingsTest, MalformedFileOrValueNamesTheKey) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{not json", "--config"},
      {"[1, 2]", "--config"},
      {R"({"appKey": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}", "--config"},
      {R"({"appKey": "ABCDEF"})", "appKey"},
      {R"({"appKey": "0123456789abcdef0123456789abcdeg"})", "appKey"},
      {R"({"digestSalt": "short"})", "digestSalt"},
      {R"({"digestSalt": "abcdefgh-jklmnop"})", "digestSalt"},
      {R"({"screenHeight": 600})", "screenHeight"},
      {R"({"screenHeight": "568"})", "screenHeight"},
      {R"({"serverBaseUrl": "ftp://x"})", "serverBaseUrl"},
      {R"({"systemVersion": "seven"})", "systemVersion"},
      {R"({"serverBaseURL": "http://typo"})", "serverBaseURL"},
  };
  for (const auto& [text, key] : cases) {
    try {
      Settings::load(write(text));
      ADD_FAILURE() << "accepted " << text.substr(0, 40);
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.key(), key) << text.substr(0, 40);
    }
  }
  setenv("OMBRIX_SCREEN_HEIGHT", "1000", 1);
  EXPECT_THROW(Settings::load(std::nullopt), SettingsError);
}

// Each server address is a whole http:// or https:// address with a host: "http://" alone
// would have the app post its first call to "http:/init".
TEST_F(SettingsTest, ServerAddressesNeedAHost) {
  struct Address {
    const char* key;
    const char* environment;
    std::vector<std::string> good;
    std::vector<std::string> bad;
  };
  const std::vector<std::string> withoutAHost = {
      "http://", "https://", "http:///init", "http://:18080", "http://?a=1", "http://#top", "http://user@",
      "http://...", "http://[]:80", "http://[::1", "http://[::1]x", "http:/127.0.0.1", "HTTP//host", "ftp://host",
      "",
  };
  const std::vector<std::string> badAfterTheHost = {
      "http://host:", "http://host:0", "http://host:65536", "http://host:123456", "http://host:80x",
      "http://host name", "http://host/a b", "http://host\n", "http://host/\t", "http://ho$t/",
  };
  std::vector<std::string> bad = withoutAHost;
  bad.insert(bad.end(), badAfterTheHost.begin(), badAfterTheHost.end());
  const std::vector<std::string> good = {
      "http://127.0.0.1:18080", "https://a.example", "http://a.example/base", "http://[::1]:8080",
      "http://user:secret@a.example:1", "http://xn--fsq.example:65535/p", "http://a-b_c.example",
  };
  std::vector<std::string> badBase = bad;
  badBase.insert(badBase.end(), {"http://a.example/?v=1", "http://a.example#top"});
  std::vector<std::string> goodPage = good;
  goodPage.insert(goodPage.end(), {"http://a.example/list.shtml?v=1", "https://a.example/p#top"});
  std::vector<std::string> goodWalls = goodPage;
  goodWalls.insert(goodWalls.end(), {"file:///opt/ombrix/offerwalls.json", "file://offerwalls.json"});
  std::vector<std::string> badWalls = bad;
  badWalls.erase(std::remove(badWalls.begin(), badWalls.end(), ""), badWalls.end());
  badWalls.insert(badWalls.end(), {"file://", "offerwalls.json", "/opt/offerwalls.json"});
  const std::vector<Address> addresses = {
      {"serverBaseUrl", "OMBRIX_SERVER_URL", good, badBase},
      {"priceListUrl", "OMBRIX_PRICE_LIST_URL", goodPage, bad},
      {"offerWallServiceUrl", "OMBRIX_OFFERWALL_URL", goodWalls, badWalls},
  };
  for (const auto& address : addresses) {
    for (const auto& value : address.good) {
      SCOPED_TRACE(std::string(address.key) + " " + value);
      EXPECT_NO_THROW(Settings::load(write(Json{{address.key, value}}.dump())));
      setenv(address.environment, value.c_str(), 1);
      EXPECT_NO_THROW(Settings::load(std::nullopt));
      unsetenv(address.environment);
    }
    for (const auto& value : address.bad) {
      SCOPED_TRACE(std::string(address.key) + " " + value);
      for (const bool fromEnvironment : {false, true}) {
        if (fromEnvironment) setenv(address.environment, value.c_str(), 1);
        try {
          Settings::load(fromEnvironment ? std::nullopt : std::optional(write(Json{{address.key, value}}.dump())));
          ADD_FAILURE() << "accepted" << (fromEnvironment ? " from the environment" : "");
        } catch (const SettingsError& error) {
          EXPECT_EQ(error.key(), address.key);
        }
        unsetenv(address.environment);
      }
    }
  }
}

// The log line tells whether each secret is configured or still the built-in default, and
// never shows either.
TEST_F(SettingsTest, LogLineShowsSecretsOnlyAsConfiguredOrBuiltIn) {
  struct Case {
    std::string appKey;
    std::string digestSalt;
    std::string appKeyState;
    std::string saltState;
  };
  const Settings builtIn = Settings::defaults();
  const std::vector<Case> cases = {
      {builtIn.appKey, builtIn.digestSalt, "app key the built-in default,", "digest salt the built-in default,"},
      {"0123456789abcdef0123456789abcdef", "Salt0123456789ab", "app key set,", "digest salt set,"},
      {builtIn.appKey, "Salt0123456789ab", "app key the built-in default,", "digest salt set,"},
      {"0123456789abcdef0123456789abcdef", builtIn.digestSalt, "app key set,", "digest salt the built-in default,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appKeyState + " " + c.saltState);
    Settings s = builtIn;
    s.appKey = c.appKey;
    s.digestSalt = c.digestSalt;
    const std::string line = s.describeForLog();
    EXPECT_EQ(line.find(c.appKey), std::string::npos);
    EXPECT_EQ(line.find(c.digestSalt), std::string::npos);
    EXPECT_NE(line.find(c.appKeyState), std::string::npos) << line;
    EXPECT_NE(line.find(c.saltState), std::string::npos) << line;
  }
}

}  // namespace
