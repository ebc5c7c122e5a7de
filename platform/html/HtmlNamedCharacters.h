#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// A name a character reference can give, and the one or two characters it stands for.
struct HtmlNamedCharacter {
  std::string_view name;  // with its ';', or without one for a legacy name
  char32_t first;
  char32_t second = 0;    // 0 when the name stands for one character
};

// HTML's named character references, all 2,231 of them: every name with its ';', and the
// 106 legacy names that pages wrote before the ';' was required (HTML 2 and 3.2's, such as
// "amp", "nbsp" and "copy") also without one.
class HtmlNamedCharacters {
 public:
  static constexpr std::size_t longestName = 32;  // "CounterClockwiseContourIntegral;"

  // The reference named exactly `name` (with its ';' if it has one), or nullptr.
  static const HtmlNamedCharacter* find(std::string_view name);
  // The longest legacy name that `text` starts with, or nullptr.
  static const HtmlNamedCharacter* findLegacyNameAtStart(std::string_view text);
};

}  // namespace platform
