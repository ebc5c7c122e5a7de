#include "platform/html/HtmlCharacterReference.h"

#include <algorithm>

#include "platform/foundation/Ascii.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Utf8.h"
#include "platform/html/HtmlNamedCharacters.h"

namespace platform {
namespace {

// A number past every character is held just past them, however many digits follow: the
// digits are all read, and the value neither overflows nor names a character.
constexpr char32_t pastEveryCharacter = 0x110000;

// What windows-1252 puts at 0x80 to 0x9F, where Unicode has control characters no page
// means; 0 where windows-1252 has nothing either, and the number stands for itself.
constexpr char32_t windows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t characterOfNumber(char32_t value) {
  if (value == 0 || value >= pastEveryCharacter || (value >= 0xD800 && value <= 0xDFFF)) return replacementCharacter;
  if (value >= 0x80 && value <= 0x9F && windows1252[value - 0x80] != 0) return windows1252[value - 0x80];
  return value;
}

// "&#" then digits at `at`: the character and where the reference ends, or 0 without digits.
std::size_t readNumber(std::string_view text, std::size_t at, std::string& out) {
  std::size_t next = at + 2;
  const bool hex = next < text.size() && (text[next] == 'x' || text[next] == 'X');
  if (hex) ++next;
  const char32_t base = hex ? 16 : 10;
  const std::size_t firstDigit = next;
  char32_t value = 0;
  for (; next < text.size(); ++next) {
    const int digit = hex ? hexValue(text[next]) : (isAsciiDigit(text[next]) ? text[next] - '0' : -1);
    if (digit < 0) break;
    value = std::min<char32_t>(pastEveryCharacter, value * base + static_cast<char32_t>(digit));
  }
  if (next == firstDigit) return 0;
  if (next < text.size() && text[next] == ';') ++next;
  appendUtf8(out, characterOfNumber(value));
  return next - at;
}

void appendCharacters(std::string& out, const HtmlNamedCharacter& named) {
  appendUtf8(out, named.first);
  if (named.second != 0) appendUtf8(out, named.second);
}

// '&' and a name at `at`: the characters and where the reference ends, or 0. A name with
// its ';' can only be the whole run of letters and digits after the '&', since a name has
// no other characters; a legacy name is a part of the run from its start, the longest one
// that is a name.
std::size_t readName(std::string_view text, std::size_t at, std::string& out, HtmlCharacterReference::Place place) {
  const std::size_t nameStart = at + 1;
  const std::size_t runLimit = std::min(text.size(), nameStart + HtmlNamedCharacters::longestName - 1);
  std::size_t runEnd = nameStart;
  while (runEnd < runLimit && isAsciiAlphanumeric(text[runEnd])) ++runEnd;
  if (runEnd < text.size() && text[runEnd] == ';') {
    if (const auto* named = HtmlNamedCharacters::find(text.substr(nameStart, runEnd + 1 - nameStart))) {
      appendCharacters(out, *named);
      return runEnd + 1 - at;
    }
  }
  const auto* legacy = HtmlNamedCharacters::findLegacyNameAtStart(text.substr(nameStart, runEnd - nameStart));
  if (!legacy) return 0;
  const std::size_t end = nameStart + legacy->name.size();
  if (place == HtmlCharacterReference::Place::attributeValue && end < text.size() &&
      (text[end] == '=' || isAsciiAlphanumeric(text[end]))) {
    return 0;
  }
  appendCharacters(out, *legacy);
  return end - at;
}

}  // namespace

std::size_t HtmlCharacterReference::read(std::string_view text, std::size_t at, std::string& out, Place place) {
  if (at + 1 >= text.size()) return 0;
  return text[at + 1] == '#' ? readNumber(text, at, out) : readName(text, at, out, place);
}

std::string HtmlCharacterReference::decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '&') {
      if (const std::size_t length = read(text, at, out, Place::attributeValue)) {
        at += length;
        continue;
      }
    }
    if (text[at] == '\0') {
      appendUtf8(out, replacementCharacter);
    } else {
      out.push_back(text[at]);
    }
    ++at;
  }
  return out;
}

}  // namespace platform
