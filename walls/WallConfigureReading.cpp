/*
 * Reads a wall entry's JSON and the user record into the forms the network clients take, and
 * normalises what the clients give back. Keys and flags come out of the entry, points are clipped
 * to an int, and errors are printed in the platform's style. Each reader gives no value, or false,
 * instead of failing on a missing or mismatched field.
 */
#include "walls/WallConfigureReading.h"

#include <cmath>
#include <limits>

#include "core/TextForm.h"
#include "core/UserInfo.h"

namespace ombrix {

namespace {

std::optional<std::string> textOf(const platform::Json& value) {
  // Strings and numbers both become text, so a numeric key such as 12345 reaches the client as
  // "12345"; objects, arrays, booleans and null give none.
  if (value.is_string() || value.is_number()) return textForm(value);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> wallKey(const WallConfigure& configure) {
  if (!configure.is_object()) return std::nullopt;
  const auto key = configure.find("key");
  return key == configure.end() ? std::nullopt : textOf(*key);
}

std::optional<std::string> wallKey(const WallConfigure& configure, const std::string& subKey) {
  if (!configure.is_object()) return std::nullopt;
  const auto key = configure.find("key");
  // A plain string "key" has no sub-keys, so this form gives none for it.
  if (key == configure.end() || !key->is_object()) return std::nullopt;
  const auto value = key->find(subKey);
  return value == key->end() ? std::nullopt : textOf(*value);
}

bool wallFlag(const WallConfigure& configure, const std::string& key) {
  if (!configure.is_object()) return false;
  const auto value = configure.find(key);
  if (value == configure.end()) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  if (value->is_string()) {
    // The platform reads a text's leading white space and sign, then its first character.
    const auto& text = value->get_ref<const std::string&>();
    // Example: " +007" skips the space, the sign and the zeros and reads '7', giving true; "0",
    // "-0" or a blank text run out of characters and give false.
    std::size_t at = text.find_first_not_of(" \t\n\r");
    if (at != std::string::npos && (text[at] == '+' || text[at] == '-')) ++at;
    while (at != std::string::npos && at < text.size() && text[at] == '0') ++at;
    if (at == std::string::npos || at >= text.size()) return false;
    const char first = text[at];
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
  }
  return false;
}

std::optional<std::string> wallUserId() { return textForm(UserInfo::shareUserInfo().userId()); }

std::optional<int> wholePoints(double points) {
  if (!std::isfinite(points)) return std::nullopt;
  const double whole = std::trunc(points);
  // Clamping comes after truncation: 3.9 gives 3, -2.7 gives -2, and 1e12 gives the int maximum
  // instead of overflowing the cast.
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

std::string errorText(const platform::Error& error) {
  return "Error Domain=" + error.domain + " Code=" + std::to_string(error.code) + " \"" +
         error.localizedDescription() + "\"";
}

}  // namespace ombrix
