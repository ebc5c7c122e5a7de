/*
 * Reads typed values out of a decoded JSON reply without throwing. `findReplyField` finds a
 * non-null member of an object, and every other reader builds on it. Numbers, texts and flags
 * become a clamped `int`. A text goes through `leadingLongLong`, which saturates at 64 bits, and
 * `leadingInteger` then narrows the result to 32 bits. JSON numbers go through `clampToInt` via
 * `long double`. Nothing is kept between calls.
 */
#include "core/ReplyValue.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/TextForm.h"

namespace ombrix {
namespace {

// Comparing as `long double` keeps an out-of-range value from reaching the `int` conversion. For
// example, 3e9 gives `INT_MAX`, -2.7 gives -2, and NaN gives 0.
int clampToInt(long double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<long double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<long double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);  // in range: the fraction is dropped toward zero
}

bool isLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// The pointer points into `reply` itself, so it stays usable only while that reply lives
// unchanged.
const platform::Json* findReplyField(const platform::Json& reply, const std::string& key) {
  if (!reply.is_object()) return nullptr;
  const auto found = reply.find(key);
  if (found == reply.end() || found->is_null()) return nullptr;
  return &*found;
}

std::optional<platform::Json> replyField(const platform::Json& reply, const std::string& key) {
  if (const auto* field = findReplyField(reply, key)) return *field;
  return std::nullopt;
}

// Examples: "  -42abc" gives -42, "abc" and "" give 0, and "99999999999999999999" gives
// `LLONG_MAX`.
long long leadingLongLong(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isLeadingSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The magnitude of the most negative value; past it the value is clamped, and the digits
  // stop counting before 64 bits overflow.
  constexpr unsigned long long limit = static_cast<unsigned long long>(LLONG_MAX) + 1;
  unsigned long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<unsigned long long>(text[i] - '0');
    // If `magnitude * 10 + digit` would pass `limit`, the value sticks at `limit` and stays there
    // for every later digit. For example, 922337203685477580 followed by the digit 9 becomes
    // `limit` rather than wrapping.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  // `LLONG_MIN` has no positive counterpart, so a magnitude of exactly `limit` is mapped directly
  // instead of negated.
  if (negative) return magnitude == limit ? LLONG_MIN : -static_cast<long long>(magnitude);
  return magnitude > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(magnitude);
}

// For example, "3000000000" gives `INT_MAX` and "-3000000000" gives `INT_MIN`.
int leadingInteger(std::string_view text) {
  const long long value = leadingLongLong(text);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int integerValue(const platform::Json& value) {
  switch (value.type()) {
    case platform::Json::value_t::number_integer:
      return clampToInt(static_cast<long double>(value.get<std::int64_t>()));
    case platform::Json::value_t::number_unsigned:
      return clampToInt(static_cast<long double>(value.get<std::uint64_t>()));
    case platform::Json::value_t::number_float:
      return clampToInt(static_cast<long double>(value.get<double>()));
    case platform::Json::value_t::string:
      // A text keeps only its leading integer, so "12.9" gives 12 while the number 12.9 gives 12
      // through the truncation in `clampToInt`.
      return leadingInteger(value.get_ref<const std::string&>());
    case platform::Json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    default:
      return 0;
  }
}

int integerValue(const platform::Json& reply, const std::string& key) {
  const auto* field = findReplyField(reply, key);
  return field ? integerValue(*field) : 0;
}

std::optional<std::string> textValue(const platform::Json& reply, const std::string& key) {
  const auto* field = findReplyField(reply, key);
  return field ? textForm(*field) : std::nullopt;
}

// Unlike `textValue`, a number field here gives none, so the number 1 never equals the text "1".
std::optional<std::string> exactText(const platform::Json& reply, const std::string& key) {
  const auto* field = findReplyField(reply, key);
  if (!field || !field->is_string()) return std::nullopt;
  return field->get<std::string>();
}

}  // namespace ombrix
