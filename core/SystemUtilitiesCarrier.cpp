// Carrier facts and the country table of mobile country codes.
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "core/SystemUtilities.h"
#include "platform/device/TelephonyNetworkInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/Utf8.h"

namespace ombrix {

namespace {

// The country table: codes and names side by side, loaded once for the process.
struct CountryTable {
  std::mutex mutex;
  std::vector<std::string> codes;
  std::vector<std::string> names;
  bool loaded = false;
};

CountryTable& countryTable() {
  static CountryTable table;
  return table;
}

std::optional<platform::Carrier> provider() {
  return platform::TelephonyNetworkInfo::networkInfo()->subscriberCellularProvider();
}

std::string orNull(const std::optional<std::string>& text) { return text.value_or("(null)"); }

// The byte offset of character `index` of a UTF-8 text; none when the text has fewer
// characters.
std::optional<std::size_t> offsetOfCharacter(const std::string& text, std::size_t index) {
  std::size_t counted = 0;
  const platform::Utf8View characters(text);
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    if (counted == index) return it.offset();
    ++counted;
  }
  if (counted == index) return text.size();
  return std::nullopt;
}

// Loads the table; throws when a line cannot be taken, leaving the table unloaded.
void loadTable(CountryTable& table) {
  const auto path = platform::Bundle::mainBundle().resourcePath() / "country_codes.txt";
  const auto read = platform::FileReader::read(path, platform::FileReader::documentBytes);
  if (!read) return;
  const std::string& text = *read.bytes;
  if (!platform::isValidUtf8(text)) return;

  // A table is only ever whole: the new one replaces the loaded one only once every line was
  // taken, so a load that fails keeps answering from the table loaded before.
  std::vector<std::string> codes;
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Three characters of code, one of separator, then the name: a shorter line is not an entry.
    const auto codeEnd = offsetOfCharacter(line, 3);
    const auto nameStart = offsetOfCharacter(line, 4);
    if (!codeEnd || !nameStart) throw std::runtime_error("country line too short");
    codes.push_back(line.substr(0, *codeEnd));
    names.push_back(line.substr(*nameStart));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  table.codes = std::move(codes);
  table.names = std::move(names);
  table.loaded = true;
}

}  // namespace

std::optional<std::string> SystemUtilities::getCarrierName() {
  const auto carrier = provider();
  return carrier ? carrier->carrierName : std::nullopt;
}

std::optional<std::string> SystemUtilities::getCarrierMobileCountryCode() {
  const auto carrier = provider();
  return carrier ? carrier->mobileCountryCode : std::nullopt;
}

std::optional<std::string> SystemUtilities::getCarrierISOCountryCode() {
  const auto carrier = provider();
  return carrier ? carrier->isoCountryCode : std::nullopt;
}

std::optional<std::string> SystemUtilities::getCarrierMobileNetworkCode() {
  const auto carrier = provider();
  return carrier ? carrier->mobileNetworkCode : std::nullopt;
}

bool SystemUtilities::doesCarrierAllowVOIP() {
  const auto carrier = provider();
  return carrier && carrier->allowsVOIP;
}

std::string SystemUtilities::getCarrierInfo() {
  const auto name = getCarrierName();
  const auto countryCode = getCarrierMobileCountryCode();
  const auto networkCode = getCarrierMobileNetworkCode();
  const auto country = getMCC_country(countryCode);
  platform::NSLog("carrier mobile network code is " + orNull(networkCode));
  const bool voip = doesCarrierAllowVOIP();
  return orNull(name) + " " + orNull(country) + " " + (voip ? "(VOIP allowed)" : "(VOIP not allowed)");
}

std::optional<std::string> SystemUtilities::getMCC_country(const std::optional<std::string>& code) {
  try {
    return getCountry(code);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> SystemUtilities::getCountry(const std::optional<std::string>& code) {
  auto& table = countryTable();
  std::lock_guard lock(table.mutex);
  try {
    if (!table.loaded) loadTable(table);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!code) return std::nullopt;
  for (std::size_t i = 0; i < table.codes.size() && i < table.names.size(); ++i) {
    if (table.codes[i] == *code) return table.names[i];
  }
  return std::nullopt;
}

void SystemUtilities::loadCodes() {
  auto& table = countryTable();
  std::lock_guard lock(table.mutex);
  try {
    loadTable(table);
  } catch (const std::exception&) {
    // The table stays unloaded; the next lookup tries again.
  }
}

std::string SystemUtilities::getCellIMSI() {
  const auto carrier = provider();
  if (!carrier) return "";
  // A fact the carrier does not give is left out rather than written as a value it is not.
  platform::Json facts = platform::Json::object();
  if (carrier->carrierName) facts["Carriername"] = *carrier->carrierName;
  if (carrier->mobileCountryCode) facts["MobileCountryCode"] = *carrier->mobileCountryCode;
  if (carrier->mobileNetworkCode) facts["MobileNetworkCode"] = *carrier->mobileNetworkCode;
  if (carrier->isoCountryCode) facts["ISOCountryCode"] = *carrier->isoCountryCode;
  facts["AllowsVOIP"] = carrier->allowsVOIP ? "YES" : "NO";
  return facts.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
}

void SystemUtilities::resetCountryTableForTesting() {
  auto& table = countryTable();
  std::lock_guard lock(table.mutex);
  table.codes.clear();
  table.names.clear();
  table.loaded = false;
}

}  // namespace ombrix
