/*
 * Parses the service's configuration document into a mode and a list of wall entries, and reads
 * whole-number network types out of entries. fromText parses the JSON text and then hands the
 * result to fromJson, which rejects a document without an object root or a "walls" list. The
 * whole-number reader is also used by the point book.
 */
#include "platform/offerwall/OfferWallConfiguration.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/SystemLog.h"

namespace platform {

namespace {

// Fills in the optional problem text and returns the failure value, so each check can refuse in
// one line.
std::optional<OfferWallConfiguration> refuse(std::string* problem, std::string why) {
  if (problem != nullptr) *problem = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<OfferWallConfiguration> OfferWallConfiguration::fromJson(const Json& document, std::string* problem) {
  if (!document.is_object()) return refuse(problem, "the configuration is not a JSON object");
  OfferWallConfiguration configuration;
  // "mode" may be absent, in which case the default priority mode stays; if present, it must be a
  // string.
  if (const auto mode = document.find("mode"); mode != document.end()) {
    if (!mode->is_string()) return refuse(problem, "\"mode\" is not a text");
    configuration.mode = mode->get<std::string>();
  }
  const auto walls = document.find("walls");
  if (walls == document.end() || !walls->is_array()) return refuse(problem, "\"walls\" is not a list");
  std::size_t skipped = 0;
  // Non-object entries are counted and logged rather than refusing the whole document. For
  // example, [{…}, 5, {…}] keeps two entries and logs one skip.
  for (const auto& entry : *walls) {
    if (entry.is_object()) {
      configuration.entries.push_back(entry);
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) {
    SystemLog::log("OfferWall", "configuration: " + std::to_string(skipped) + " wall entries that are not objects left out");
  }
  return configuration;
}

std::optional<OfferWallConfiguration> OfferWallConfiguration::fromText(const std::string& text, std::string* problem) {
  std::string why;
  const auto document = JsonText::parse(text, &why);
  if (!document) return refuse(problem, "the configuration is " + why);
  return fromJson(*document, problem);
}

std::optional<int> OfferWallConfiguration::networkTypeOf(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto type = entry.find("type");
  if (type == entry.end()) return std::nullopt;
  return wholeNumber(*type);
}

std::optional<int> OfferWallConfiguration::wholeNumber(const Json& value) {
  constexpr auto lowest = std::numeric_limits<int>::min();
  constexpr auto highest = std::numeric_limits<int>::max();
  // An unsigned value can't be negative, so only the upper bound is checked. For example,
  // 3000000000 is refused.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(highest)) return std::nullopt;
    return static_cast<int>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < lowest || number > highest) return std::nullopt;
    return static_cast<int>(number);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // A float passes only when it is finite and whole and fits an int. For example, 263.0 gives
    // 263, while 263.5 and 1e10 are refused.
    if (!std::isfinite(number) || number != std::trunc(number) || number < lowest || number > highest) {
      return std::nullopt;
    }
    return static_cast<int>(number);
  }
  return std::nullopt;
}

}  // namespace platform
