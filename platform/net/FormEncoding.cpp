/*
 * Builds and parses application/x-www-form-urlencoded text. formEncode walks a JSON object through
 * appendPairs, which flattens nested objects and lists into bracketed keys and renders each leaf
 * with formValueText before percent-encoding key and value. appendQuery places the result ahead of
 * any fragment. formDecodePairs splits on "&" and "=" and undoes escapes with formDecode.
 */
#include "platform/net/FormEncoding.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/foundation/Hex.h"

namespace platform {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Whole finite values below 1e15 in magnitude print as integers, e.g. 3.0 gives "3". The bound
// keeps them exact in a double and in range of long long. Anything else, such as 0.5, takes
// to_chars' shortest round-trip form.
std::string numberText(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// The key grows one level per nesting, e.g. {"a":{"b":[1,2]}} gives a[b][]=1&a[b][]=2 before
// encoding, with the brackets escaped. An empty object or list adds no pair at all.
void appendPairs(std::string& out, const std::string& key, const Json& value) {
  if (value.is_object()) {
    for (const auto& [subKey, subValue] : value.items()) appendPairs(out, key + "[" + subKey + "]", subValue);
    return;
  }
  if (value.is_array()) {
    for (const auto& item : value) appendPairs(out, key + "[]", item);
    return;
  }
  // The separator goes only before a pair that follows another, so the text never starts with "&".
  if (!out.empty()) out += '&';
  out += percentEncode(key);
  out += '=';
  out += percentEncode(formValueText(value));
}

}  // namespace

std::string percentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // The high nibble comes first, then the low one.
      out.push_back(hexDigit(c >> 4, HexCase::upper));
      out.push_back(hexDigit(c, HexCase::upper));
    }
  }
  return out;
}

std::string formValueText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return value.get_ref<const std::string&>();
    case Json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return numberText(value.get<double>());
    case Json::value_t::boolean:
      return value.get<bool>() ? "1" : "0";
    case Json::value_t::null:
    case Json::value_t::discarded:
      return {};
    default:
      // Objects and lists reaching here directly are dumped as compact JSON. Invalid UTF-8 is
      // replaced rather than throwing.
      return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::string formEncode(const Json& parameters) {
  std::string out;
  // A list, number or other non-object gives the empty text.
  if (!parameters.is_object()) return out;
  for (const auto& [key, value] : parameters.items()) appendPairs(out, key, value);
  return out;
}

std::string appendQuery(const std::string& url, const std::string& query) {
  if (query.empty()) return url;
  // The query goes before the fragment, e.g. "a?x=1#top" plus "y=2" gives "a?x=1&y=2#top". The "?"
  // is searched for only in the part before "#".
  const auto fragment = url.find('#');
  std::string base = url.substr(0, fragment);
  const std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
  base += base.find('?') == std::string::npos ? '?' : '&';
  base += query;
  return base + tail;
}

std::string formDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> formDecodePairs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    // Gaps left by "&&" or a trailing "&" are skipped.
    if (pair.empty()) continue;
    const auto equals = pair.find('=');
    // A lone "flag" yields the pair ("flag", "").
    if (equals == std::string_view::npos) {
      pairs.emplace_back(formDecode(pair), std::string());
    } else {
      pairs.emplace_back(formDecode(pair.substr(0, equals)), formDecode(pair.substr(equals + 1)));
    }
  }
  return pairs;
}

}  // namespace platform
