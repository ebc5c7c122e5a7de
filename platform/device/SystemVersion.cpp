/*
 * Turns the systemVersion setting's text into a number by reading its leading decimal by hand.
 * Whitespace is skipped, then an optional sign, digits, and at most one point with digits are
 * read, and the result is parsed with from_chars.
 */
#include "platform/device/SystemVersion.h"

#include <charconv>
#include <cmath>

#include "platform/foundation/Settings.h"

namespace platform {

std::string SystemVersion::text() { return Settings::current().systemVersion; }

double SystemVersion::decimalValue(std::string_view text) {
  std::size_t position = 0;
  // Only space, tab and newline are skipped; a leading carriage return stops the reading at once.
  while (position < text.size() && (text[position] == ' ' || text[position] == '\t' || text[position] == '\n')) {
    ++position;
  }
  const std::size_t start = position;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
  const auto isDigit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  while (isDigit(position)) ++position;
  if (position < text.size() && text[position] == '.') {
    ++position;
    while (isDigit(position)) ++position;
  }
  // Only digits, one point and a sign take part: "6.1.3" stops at the second point.
  std::string number(text.substr(start, position - start));
  // from_chars rejects a leading '+', so it is dropped: "+7.1" reads as 7.1.
  if (!number.empty() && number.front() == '+') number.erase(0, 1);
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // An empty or sign-only run, as for "abc" or "-", fails to parse and reads as 0.
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

double SystemVersion::current() { return decimalValue(text()); }

}  // namespace platform
