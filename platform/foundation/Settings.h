#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// A settings file or value that cannot be used; names the key at fault.
class SettingsError : public std::runtime_error {
 public:
  SettingsError(std::string key, const std::string& message);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// The app's settings: one JSON file (--config FILE), each key overridable by an
// environment variable, defaults serving the embedded run.
//
//   key                   environment                 default
//   serverBaseUrl         OMBRIX_SERVER_URL           http://127.0.0.1:18080
//   priceListUrl          OMBRIX_PRICE_LIST_URL       http://127.0.0.1:18080/Zelvo/getmobleprodlist.shtml
//   offerWallServiceUrl   OMBRIX_OFFERWALL_URL        file://<resources>/offerwalls.json
//   appKey                OMBRIX_APP_KEY              (32 lowercase hexadecimal digits)
//   digestSalt            OMBRIX_DIGEST_SALT          (16 letters and digits)
//   systemVersion         OMBRIX_SYSTEM_VERSION       7.0
//   screenHeight          OMBRIX_SCREEN_HEIGHT        568 (480 or 568)
//   resourcesDir          OMBRIX_RESOURCES            the build's resources folder
//   deviceIdentifiers     OMBRIX_DEVICE_IDENTIFIERS   true (false: the device gives no identifiers)
//
// The app key and the salt are secrets: never logged or shown (see describeForLog).
struct Settings {
  std::string serverBaseUrl;
  std::string priceListUrl;
  std::string offerWallServiceUrl;  // empty: the bundled offerwalls.json
  std::string appKey;
  std::string digestSalt;
  std::string systemVersion;
  int screenHeight = 568;
  std::string resourcesDir;  // empty: the build's resources folder
  bool deviceIdentifiers = true;

  static Settings defaults();
  // Reads `file` (when given) over the defaults, then the environment over both. Each
  // address comes as written but for its scheme in lowercase and an international host
  // name in ASCII (see HttpAddress). Throws SettingsError naming the key for a malformed
  // file or value.
  static Settings load(const std::optional<std::filesystem::path>& file);
  // Checks every value; throws SettingsError naming the first bad key.
  void validate() const;

  // The settings in force for the process (defaults until set).
  static const Settings& current();
  static void setCurrent(Settings settings);

  // One line for the log: addresses and plain values, secrets only as set or unset.
  std::string describeForLog() const;
  // The aggregation-service address with the bundled file filled in.
  std::string effectiveOfferWallServiceUrl() const;
};

}  // namespace platform
