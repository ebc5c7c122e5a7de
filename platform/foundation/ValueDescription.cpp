/*
 * Renders a JSON value in the platform's description form by recursing through describe, which
 * carries the depth for indentation and a nested flag that turns on quoting for texts inside lists
 * and dictionaries. Floating-point numbers go through numberText and binary values through
 * dataDescription.
 */
#include "platform/foundation/ValueDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/foundation/Hex.h"

namespace platform {

namespace {

std::string numberText(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
  char text[32];
  // to_chars with no format gives the shortest text that reads back to the same double: 0.1 prints
  // as 0.1 and 1e21 as 1e+21, well within 32 bytes.
  const auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, result.ptr);
}

std::string quotedIfNeeded(const std::string& text) {
  // An empty text starts as not plain, so it is quoted as two quote marks; a text such as say "hi"
  // becomes "say \"hi\"".
  bool plain = !text.empty();
  for (const char c : text) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '_' && c != '.' && c != '/') plain = false;
  }
  if (plain) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string describe(const Json& value, int depth, bool nested) {
  // Four spaces per level; items sit one level deeper than the closing bracket, so [1,[2]] at
  // depth 0 gives (, 4 spaces 1, a comma, 4 spaces (, 8 spaces 2, 4 spaces ), then ), each on its
  // own line.
  const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
  const std::string inner(static_cast<std::size_t>(depth + 1) * 4, ' ');
  switch (value.type()) {
    case Json::value_t::null:
      return "<null>";
    case Json::value_t::boolean:
      return value.get<bool>() ? "1" : "0";
    case Json::value_t::number_integer:
      return std::to_string(value.get<long long>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<unsigned long long>());
    case Json::value_t::number_float:
      return numberText(value.get<double>());
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return nested ? quotedIfNeeded(text) : text;
    }
    case Json::value_t::array: {
      std::string text = "(";
      for (std::size_t i = 0; i < value.size(); ++i) {
        text += "\n" + inner + describe(value[i], depth + 1, true);
        // Lists put a comma after every item but the last, while dictionary entries each end with
        // ";".
        if (i + 1 < value.size()) text += ",";
      }
      return text + "\n" + indent + ")";
    }
    case Json::value_t::object: {
      std::string text = "{";
      for (const auto& [key, item] : value.items()) {
        text += "\n" + inner + quotedIfNeeded(key) + " = " + describe(item, depth + 1, true) + ";";
      }
      return text + "\n" + indent + "}";
    }
    case Json::value_t::binary:
      return dataDescription(value.get_binary());
    // A discarded value, and any type not listed, falls through to its type name in angle
    // brackets, such as <discarded>.
    case Json::value_t::discarded:
      break;
  }
  std::string text = "<";  // appended: GCC 12 at -O3 misreads `"<" + std::string&&` as an overlap
  text += value.type_name();
  text += ">";
  return text;
}

}  // namespace

std::string valueDescription(const Json& value) { return describe(value, 0, false); }

std::string valueDescription(const std::optional<Json>& value) {
  if (!value) return "(null)";
  return valueDescription(*value);
}

std::string dataDescription(std::span<const std::uint8_t> bytes) {
  std::string text = "<";
  // Hex in groups of four bytes with a shorter last group: six bytes 01 to 06 give <01020304
  // 0506>.
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    if (i > 0) text += ' ';
    text += hexText(bytes.subspan(i, std::min<std::size_t>(4, bytes.size() - i)));
  }
  text += '>';
  return text;
}

}  // namespace platform
