/*
 * Builds the app's settings from built-in defaults, an optional JSON settings file and environment
 * variables, each later source overriding the earlier, then checks them and keeps one process-wide
 * current copy. load reads and parses the file, rejects unknown keys, overlays every value with
 * its environment override, validates the result and only then rewrites the address settings into
 * the form the app compares. validate throws SettingsError naming the first bad setting. current
 * and setCurrent guard the shared copy with a mutex.
 */
#include "platform/foundation/Settings.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string_view>

#include "platform/foundation/Ascii.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/HttpAddress.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"

namespace platform {

namespace {

// Guards the lookup and replacement of the process-wide settings below.
std::mutex currentMutex;
Settings& currentSettings() {
  // Built on first use from the defaults, so current() before any setCurrent answers the built-in
  // values.
  static Settings settings = Settings::defaults();
  return settings;
}

// Pairs a setting's key in the settings file with the environment variable that overrides it.
struct Key {
  const char* name;
  const char* environment;
};
constexpr Key serverBaseUrlKey{"serverBaseUrl", "OMBRIX_SERVER_URL"};
constexpr Key priceListUrlKey{"priceListUrl", "OMBRIX_PRICE_LIST_URL"};
constexpr Key offerWallServiceUrlKey{"offerWallServiceUrl", "OMBRIX_OFFERWALL_URL"};
constexpr Key appKeyKey{"appKey", "OMBRIX_APP_KEY"};
constexpr Key digestSaltKey{"digestSalt", "OMBRIX_DIGEST_SALT"};
constexpr Key systemVersionKey{"systemVersion", "OMBRIX_SYSTEM_VERSION"};
constexpr Key screenHeightKey{"screenHeight", "OMBRIX_SCREEN_HEIGHT"};
constexpr Key resourcesDirKey{"resourcesDir", "OMBRIX_RESOURCES"};
constexpr Key deviceIdentifiersKey{"deviceIdentifiers", "OMBRIX_DEVICE_IDENTIFIERS"};

// Lowercase only, so an app key written in uppercase hexadecimal fails validation.
bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

constexpr std::string_view fileScheme = "file://";

// A file:// address names a file: the path after the scheme is read as it is, so only a
// NUL byte, which would end it early, is not a path.
bool isFileAddress(const std::string& url) {
  // The scheme matches in any letter case and must be followed by at least one byte, so the bare
  // scheme alone is not a file address.
  return url.size() > fileScheme.size() && equalsIgnoringAsciiCase(url.substr(0, fileScheme.size()), fileScheme) &&
         url.find('\0') == std::string::npos;
}

// The server's address, to which the app appends each call's path: a query or a fragment
// would take the path in.
bool isServerBaseAddress(const std::string& url) {
  const auto address = HttpAddress::parse(url);
  return address && !address->hasQueryOrFragment();
}

bool isHttpAddress(const std::string& url) { return HttpAddress::parse(url).has_value(); }

// An address setting as the app is given it (see HttpAddress::text): a file address, too,
// with its scheme in lowercase, the one way the app's readers of an address compare it.
std::string addressForTheApp(const std::string& url) {
  // An http address is normalized by HttpAddress::text; a file address keeps its path bytes and
  // only its scheme is lowercased; anything else, such as an empty offer wall setting, is returned
  // unchanged.
  if (const auto address = HttpAddress::parse(url)) return address->text();
  if (isFileAddress(url)) return std::string(fileScheme) + url.substr(fileScheme.size());
  return url;
}

// True for an empty text; the length checks in validate run first, so that never lets an empty key
// or salt through.
bool allOf(const std::string& text, bool (*test)(char)) {
  for (const char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

// A file value, when present, must be a JSON string or the load stops; a set environment variable,
// even an empty one, then overrides both it and the fallback.
std::string textValue(const Json& file, const Key& key, std::string fallback) {
  if (auto found = file.find(key.name); found != file.end()) {
    if (!found->is_string()) throw SettingsError(key.name, "must be a text");
    fallback = found->get<std::string>();
  }
  if (const char* env = std::getenv(key.environment); env != nullptr) fallback = env;
  return fallback;
}

int screenHeightValue(const Json& file, int fallback) {
  const Key& key = screenHeightKey;
  if (auto found = file.find(key.name); found != file.end()) {
    if (!found->is_number_integer() && !found->is_number_unsigned()) {
      throw SettingsError(key.name, "must be the number 480 or 568");
    }
    const auto value = found->get<long long>();
    fallback = (value == 480 || value == 568) ? static_cast<int>(value) : 0;
  }
  if (const char* env = std::getenv(key.environment); env != nullptr) {
    const std::string text = env;
    fallback = text == "480" ? 480 : text == "568" ? 568 : 0;
  }
  return fallback;
}

// The file must hold a JSON boolean; the environment accepts only true, false, 1 or 0, in exactly
// that case, and any other text throws naming the variable.
bool flagValue(const Json& file, const Key& key, bool fallback) {
  if (auto found = file.find(key.name); found != file.end()) {
    if (!found->is_boolean()) throw SettingsError(key.name, "must be true or false");
    fallback = found->get<bool>();
  }
  if (const char* env = std::getenv(key.environment); env != nullptr) {
    const std::string text = env;
    if (text == "true" || text == "1") {
      fallback = true;
    } else if (text == "false" || text == "0") {
      fallback = false;
    } else {
      throw SettingsError(key.name, std::string("must be true or false (") + key.environment + ")");
    }
  }
  return fallback;
}

}  // namespace

// The quoted key goes into the message, and the bare key is kept in key_ beside it.
SettingsError::SettingsError(std::string key, const std::string& message)
    : std::runtime_error("setting \"" + key + "\": " + message), key_(std::move(key)) {}

// Every load starts from these values, and describeForLog compares against them to tell whether
// the secrets were left at their built-in values.
Settings Settings::defaults() {
  Settings s;
  s.serverBaseUrl = "http://127.0.0.1:18080";
  s.priceListUrl = "http://127.0.0.1:18080/Zelvo/getmobleprodlist.shtml";
  s.offerWallServiceUrl = "";
  // The embedded run's demo credentials; a real deployment sets its own in the settings file.
  s.appKey = "5f879fc541598cd478e4c0e4670502c7";
  s.digestSalt = "Kx7pQ2mZr9Lw4Tb8";
  s.systemVersion = "7.0";
  s.screenHeight = 568;
  s.resourcesDir = "";
  s.deviceIdentifiers = true;
  return s;
}

Settings Settings::load(const std::optional<std::filesystem::path>& file) {
  // Stays empty without a file, so every setting then comes from the defaults and the environment
  // alone.
  Json values = Json::object();
  if (file) {
    // Bounded by the same byte limit as a stored document; a failed read is reported under the
    // option name --config with the reader's reason.
    const auto read = FileReader::read(*file, FileReader::documentBytes);
    if (!read) {
      throw SettingsError("--config", "cannot read the settings file " + file->string() + ": it is " + read.reason);
    }
    // The message for a text that parses to something other than an object; the parser is given
    // its address for a failed parse's reason.
    std::string problem = "not a JSON object";
    auto parsed = JsonText::parse(*read.bytes, &problem);
    if (!parsed || !parsed->is_object()) {
      throw SettingsError("--config", "the settings file " + file->string() + " is " + problem);
    }
    values = std::move(*parsed);
    static const char* known[] = {serverBaseUrlKey.name, priceListUrlKey.name, offerWallServiceUrlKey.name,
                                  appKeyKey.name,        digestSaltKey.name,   systemVersionKey.name,
                                  screenHeightKey.name,  resourcesDirKey.name, deviceIdentifiersKey.name};
    // Any key outside the nine settings stops the load, so a misspelt key is reported rather than
    // ignored.
    for (const auto& [key, value] : values.items()) {
      bool isKnown = false;
      for (const char* name : known) isKnown = isKnown || key == name;
      if (!isKnown) throw SettingsError(key, "is not a setting");
    }
  }
  Settings s = defaults();
  s.serverBaseUrl = textValue(values, serverBaseUrlKey, s.serverBaseUrl);
  s.priceListUrl = textValue(values, priceListUrlKey, s.priceListUrl);
  s.offerWallServiceUrl = textValue(values, offerWallServiceUrlKey, s.offerWallServiceUrl);
  s.appKey = textValue(values, appKeyKey, s.appKey);
  s.digestSalt = textValue(values, digestSaltKey, s.digestSalt);
  s.systemVersion = textValue(values, systemVersionKey, s.systemVersion);
  s.screenHeight = screenHeightValue(values, s.screenHeight);
  s.resourcesDir = textValue(values, resourcesDirKey, s.resourcesDir);
  s.deviceIdentifiers = flagValue(values, deviceIdentifiersKey, s.deviceIdentifiers);
  // Checks run on the values as configured; the addresses are rewritten for the app only once
  // every check passes.
  s.validate();
  s.serverBaseUrl = addressForTheApp(s.serverBaseUrl);
  s.priceListUrl = addressForTheApp(s.priceListUrl);
  s.offerWallServiceUrl = addressForTheApp(s.offerWallServiceUrl);
  return s;
}

void Settings::validate() const {
  if (!isServerBaseAddress(serverBaseUrl)) {
    throw SettingsError(serverBaseUrlKey.name,
                        "must be an http:// or https:// address with a host, a port of 1 to 65535 or none, and no "
                        "query or fragment, such as http://127.0.0.1:18080");
  }
  if (!isHttpAddress(priceListUrl)) {
    throw SettingsError(priceListUrlKey.name,
                        "must be an http:// or https:// address with a host and a port of 1 to 65535 or none");
  }
  // Empty is allowed: effectiveOfferWallServiceUrl then builds a file address from the resources
  // directory.
  if (!offerWallServiceUrl.empty() && !isHttpAddress(offerWallServiceUrl) && !isFileAddress(offerWallServiceUrl)) {
    throw SettingsError(offerWallServiceUrlKey.name,
                        "must be an http:// or https:// address with a host and a port of 1 to 65535 or none, or a "
                        "file:// address with a path");
  }
  if (appKey.size() != 32 || !allOf(appKey, isLowerHex)) {
    throw SettingsError(appKeyKey.name, "must be 32 lowercase hexadecimal digits");
  }
  if (digestSalt.size() != 16 || !allOf(digestSalt, isAsciiAlphanumeric)) {
    throw SettingsError(digestSaltKey.name, "must be 16 letters and digits");
  }
  char* end = nullptr;
  // Only the leading number counts: 6.1.3 reads as 6.1 and passes, while a text that starts with a
  // letter converts nothing, and 0 or -2 is not above zero.
  const double version = std::strtod(systemVersion.c_str(), &end);
  if (systemVersion.empty() || end == systemVersion.c_str() || !(version > 0)) {
    throw SettingsError(systemVersionKey.name, "must be a version text such as 7.0 or 6.1.3");
  }
  if (screenHeight != 480 && screenHeight != 568) {
    throw SettingsError(screenHeightKey.name, "must be 480 or 568");
  }
}

const Settings& Settings::current() {
  std::lock_guard lock(currentMutex);
  return currentSettings();
}

// The copy is replaced in place, so a reference returned earlier by current reads the new values.
void Settings::setCurrent(Settings settings) {
  std::lock_guard lock(currentMutex);
  currentSettings() = std::move(settings);
}

std::string Settings::describeForLog() const {
  const Settings builtIn = defaults();
  // A secret is never shown; only whether it was configured. The built-in values are known
  // to anyone who has the source, so an operator must see that they are still in use.
  auto secretState = [](const std::string& value, const std::string& builtInValue) {
    if (value.empty()) return "unset";
    return value == builtInValue ? "the built-in default" : "set";
  };
  std::ostringstream line;
  // Offer walls shows the effective address, so an empty setting appears as the derived file
  // address; secrets appear only by their state.
  line << "server " << serverBaseUrl << ", price list " << priceListUrl << ", offer walls "
       << effectiveOfferWallServiceUrl() << ", app key " << secretState(appKey, builtIn.appKey) << ", digest salt "
       << secretState(digestSalt, builtIn.digestSalt) << ", system " << systemVersion << ", screen 320x"
       << screenHeight;
  return line.str();
}

// An empty offer wall setting falls back to a file address under resourcesDir, or under the
// compile-time resource directory when that is empty too; for a resources directory /r the result
// is the file scheme followed by /r/offerwalls.json.
std::string Settings::effectiveOfferWallServiceUrl() const {
  if (!offerWallServiceUrl.empty()) return offerWallServiceUrl;
  const std::string resources = resourcesDir.empty() ? std::string(OMBRIX_RESOURCE_DIR) : resourcesDir;
  return "file://" + resources + "/offerwalls.json";
}

}  // namespace platform
