#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Utf8.h"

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

// Each server address as each key takes it: the app server's address has each call's path
// appended, so it carries no query or fragment, even an empty one; the offer-wall address may
// also name a file. "http://" alone would have the app post its first call to "http:/init".
TEST_F(SettingsTest, ServerAddressesAreTakenPerKey) {
  enum Takers : unsigned {
    none = 0,
    server = 1,
    priceList = 2,
    offerWalls = 4,
    pages = priceList | offerWalls,
    all = server | pages,
  };
  struct Address {
    std::string text;
    unsigned takers;
    std::string used = {};  // what the app is given when not the text as written
  };
  const std::vector<Address> addresses = {
      {"http://127.0.0.1:18080", all},
      {"https://a.example", all},
      {"http://a.example/base", all},
      {"http://user:secret@a.example:1", all},
      {"http://xn--fsq.example:65535/p", all},
      {"http://a-b_c.example", all},
      // An international host name, given to the app in its ASCII form: libcurl converts one
      // only in a UTF-8 locale.
      {"http://例子.测试/", all, "http://xn--fsqu00a.xn--0zwm56d/"},
      {"http://xn--fsqu00a.xn--0zwm56d/", all},
      {"http://é.example:8080/p", all, "http://xn--9ca.example:8080/p"},
      {"http://Bücher.example", all, "http://xn--bcher-kva.example"},
      // Longer in ASCII than any guess from its bytes: each "㌀" is "アパート".
      {"http://㌀.㌀.㌀.㌀.㌀.㌀.㌀.㌀/", all,
       "http://xn--cckzd0a3n.xn--cckzd0a3n.xn--cckzd0a3n.xn--cckzd0a3n.xn--cckzd0a3n.xn--cckzd0a3n.xn--cckzd0a3n."
       "xn--cckzd0a3n/"},
      {"http://%E4%BE%8B%E5%AD%90.测试/例", all, "http://xn--fsqu00a.xn--0zwm56d/例"},
      {"HTTPS://user:例@例子.测试:443/p?q=例子#例", pages, "https://user:例@xn--fsqu00a.xn--0zwm56d:443/p?q=例子#例"},
      // IDNA2008's letters: ß and ς stay themselves, as IDNA2003 would not have them.
      {"http://faß.de/", all, "http://xn--fa-hia.de/"},
      {"http://βόλος.example/", all, "http://xn--nxasmm1c.example/"},
      // Full-width digits and dots are the ASCII ones.
      {"http://１２７．０．０．１:18080/", all, "http://127.0.0.1:18080/"},
      // A host read apart from its international form is still one host, whatever its form
      // spells: "＠" is "@", "：" is ":", "˚" is a space with a ring, and a '%' that libcurl
      // left in the host meets the letters punycode puts beside it.
      {"http://例子．＠127.0.0.1:18080/", none},
      {"http://例子.测试＠evil.example/", none},
      {"http://例子.测试：1/", none},
      {"http://例子.测试／evil/", none},
      {"http://例子.测试＃/", none},
      {"http://a˚:18080", none},
      {"http://a%2ëex/", none},
      // Nor may a host libcurl decodes hold what no host may.
      {"http://%7F/", none},
      {"http://a%25b/", none},
      {"http://a|b/", none},
      {"http://a%7Cb/", none},
      // "‼" is "!!", which libcurl takes in no host: only reading the address again with its
      // ASCII host finds that.
      {"http://例子‼.test/", none},
      // IPv6, with a zone as RFC 6874 writes it.
      {"http://[::1]:8080", all},
      {"http://[fe80::1%25eth0]:80", all},
      {"http://[::ffff:127.0.0.1]", all},
      // A scheme is case-insensitive: the app is given it in lowercase, the rest as written.
      {"HTTP://127.0.0.1:18080", all, "http://127.0.0.1:18080"},
      {"Https://User@A.Example/Base", all, "https://User@A.Example/Base"},
      {"hTTp://a.example/p?v=1", pages, "http://a.example/p?v=1"},
      // An empty port is the scheme's own.
      {"http://127.0.0.1:/", all},
      {"http://host:", all},
      {"http://[::1]:/p", all},
      {"http://host:00080", all},
      // Whatever follows the path of a page.
      {"http://a.example/list.shtml?v=1", pages},
      {"https://a.example/p#top", pages},
      {"http://a.example?", pages},
      {"http://a.example#", pages},
      {"http://a.example/?", pages},
      // A file, read from the path after the scheme.
      {"file:///opt/ombrix/offerwalls.json", offerWalls},
      {"file://offerwalls.json", offerWalls},
      {"file:///opt/My Files/offerwalls.json", offerWalls},
      {"FILE:///opt/offerwalls.json", offerWalls, "file:///opt/offerwalls.json"},
      // No host.
      {"http://", none},
      {"https://", none},
      {"http:///init", none},
      {"https:///a.example/", none},
      {"http:/host", none},
      {"http:/127.0.0.1", none},
      {"http:host", none},
      {"http:\\\\host", none},
      {"http://:18080", none},
      {"http://:", none},
      {"http://?a=1", none},
      {"http://#top", none},
      {"http://user@", none},
      {"http://user@:80", none},
      {"http://.", none},
      {"http://...", none},
      {"http://.:80/", none},
      {"http://%2E%2E/", none},
      {"http://[]:80", none},
      {"http://[::1", none},
      // No address: for the offer walls, the bundled file.
      {"", offerWalls},
      {"HTTP//host", none},
      {"ftp://host", none},
      {"file://", none},
      {"offerwalls.json", none},
      {"/opt/offerwalls.json", none},
      {"http://[zz]:80", none},
      {"http://[1::2::3]", none},
      {"http://[1.2.3.4]", none},
      {"http://[::1]x", none},
      {"http://ho$t/", none},
      {"http://ho<st/", none},
      {"http://host\\path", none},
      // A backslash anywhere: browsers read it as a slash, libcurl as a character of the user
      // name or the path, so the two would send a request to different hosts or paths.
      {"http://127.0.0.1\\@127.0.0.2:18181/", none},
      {"http://u\\@127.0.0.1:18080/", none},
      {"http://127.0.0.1:18181\\@127.0.0.2:18181/", none},
      {"http://127.0.0.1\\@127.0.0.2:9/x", none},
      {"http://u\\:p@127.0.0.1/", none},
      {"http://u:p\\@127.0.0.1/", none},
      {"http://a.example\\", none},
      {"http://a.example/api\\x", none},
      {"http://a.example/p?q=\\", none},
      {"http://a.example/p#\\", none},
      // A host name with no ASCII form: not UTF-8, right-to-left letters before a left-to-right
      // one, a joiner with nothing to join, an empty label.
      {"http://ho\xffst/", none},
      {"http://\u05d0a.example/", none},
      {"http://a\u200db.example/", none},
      {"http://例子..测试/", none},
      // A port out of 1 to 65535, or not a number.
      {"http://host:0", none},
      {"http://host:00000", none},
      {"http://[::1]:0", none},
      {"http://host:65536", none},
      {"http://host:123456", none},
      {"http://host:80x", none},
      {"http://host:+80", none},
      {"http://host:80:80", none},
      // Spaces and control characters, anywhere.
      {" http://host", none},
      {"http://host ", none},
      {"http://host name", none},
      {"http://host/a b", none},
      {"http://host/?a b", none},
      {"http://host/#a b", none},
      {"http://us er@host", none},
      {"http://host\n", none},
      {"http://host/\t", none},
      {"http://host/\x01", none},
      {"http://host/?\x7f", none},
      {"http://host/#\x1b", none},
      {std::string("http://host/\0/x", 15), none},
      {std::string("file:///opt/a.json\0.txt", 23), none},
  };
  struct Key {
    const char* name;
    const char* environment;
    Takers taker;
  };
  const Key keys[] = {
      {"serverBaseUrl", "OMBRIX_SERVER_URL", server},
      {"priceListUrl", "OMBRIX_PRICE_LIST_URL", priceList},
      {"offerWallServiceUrl", "OMBRIX_OFFERWALL_URL", offerWalls},
  };
  auto valueOf = [](const Settings& s, const std::string& key) {
    return key == "serverBaseUrl" ? s.serverBaseUrl : key == "priceListUrl" ? s.priceListUrl : s.offerWallServiceUrl;
  };
  for (const auto& address : addresses) {
    for (const auto& key : keys) {
      SCOPED_TRACE(std::string(key.name) + " " +
                   Json(address.text).dump(-1, ' ', false, Json::error_handler_t::replace));
      // An environment variable cannot carry a NUL byte, and a JSON file only UTF-8.
      const bool environmentCarries = address.text.find('\0') == std::string::npos;
      const bool fileCarries = isValidUtf8(address.text);
      for (const bool fromEnvironment : {false, true}) {
        if (fromEnvironment ? !environmentCarries : !fileCarries) continue;
        if (fromEnvironment) setenv(key.environment, address.text.c_str(), 1);
        const auto file = fromEnvironment ? std::nullopt : std::optional(write(Json{{key.name, address.text}}.dump()));
        if ((address.takers & key.taker) != 0) {
          try {
            const Settings s = Settings::load(file);
            EXPECT_EQ(valueOf(s, key.name), address.used.empty() ? address.text : address.used);
          } catch (const SettingsError& error) {
            ADD_FAILURE() << "refused" << (fromEnvironment ? " from the environment: " : ": ") << error.what();
          }
        } else {
          try {
            Settings::load(file);
            ADD_FAILURE() << "accepted" << (fromEnvironment ? " from the environment" : "");
          } catch (const SettingsError& error) {
            EXPECT_EQ(error.key(), key.name);
          }
        }
        unsetenv(key.environment);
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
