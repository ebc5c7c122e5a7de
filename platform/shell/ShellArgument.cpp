#include "platform/shell/ShellArgument.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

// A bound as written in messages: the bounds are whole numbers well inside a long long.
std::string boundText(double bound) { return std::to_string(static_cast<long long>(bound)); }

}  // namespace

ShellArgument::Fit ShellArgument::read(std::string_view word, double& value) const {
  if (kind == Kind::Text) return Fit::Yes;
  if (kind == Kind::Keyword) return word == name ? Fit::Yes : Fit::No;
  std::string_view digits = word;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return Fit::No;
  if (kind == Kind::WholeNumber) {
    const std::string_view magnitude = digits.front() == '-' ? digits.substr(1) : digits;
    if (magnitude.empty() || !std::all_of(magnitude.begin(), magnitude.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return Fit::No;
    }
  }
  double read = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), read, std::chars_format::fixed);
  if (end != digits.data() + digits.size()) return Fit::No;
  // Written as a number, but beyond what a double holds: out of any range.
  if (error == std::errc::result_out_of_range) return Fit::OutOfRange;
  if (error != std::errc() || !std::isfinite(read)) return Fit::No;
  if (read < least || read > most) return Fit::OutOfRange;
  value = read;
  return Fit::Yes;
}

std::string ShellArgument::rangeMessage() const {
  std::string message(name);
  message += " must be from ";
  message += boundText(least);
  message += " to ";
  message += boundText(most);
  return message;
}

}  // namespace platform
