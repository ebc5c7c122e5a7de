/*
 * Computes terminal column widths from ICU character properties, with a fast path for ASCII. On
 * top of those widths it builds escaped, padded and truncated texts, decoding UTF-8 through
 * Utf8View.
 */
#include "platform/ui/DisplayWidth.h"

#include <array>
#include <cstdio>

#include <unicode/uchar.h>

namespace platform {
namespace {

// Characters that draw on the cell of the character before them.
bool joinsThePreviousCharacter(UChar32 c) {
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
      return true;
    default:
      break;
  }
  // Leading jamo are not in this set; they take their width from the East Asian width property
  // below.
  const auto jamo = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
  return jamo == U_HST_VOWEL_JAMO || jamo == U_HST_TRAILING_JAMO;
}

}  // namespace

bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

int displayWidth(char32_t c) {
  // 0x7F is not handled by this fast path; it falls through to the control-character check and
  // also counts 0.
  if (c < 0x7F) return c < 0x20 ? 0 : 1;  // ASCII, the bulk of every screen
  if (isControlCharacter(c)) return 0;
  const auto codePoint = static_cast<UChar32>(c);
  if (joinsThePreviousCharacter(codePoint)) return 0;
  const auto width = u_getIntPropertyValue(codePoint, UCHAR_EAST_ASIAN_WIDTH);
  // Every other width class, ambiguous width included, counts as one column.
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

int displayWidth(std::string_view utf8) {
  int columns = 0;
  for (const char32_t c : Utf8View(utf8)) columns += displayWidth(c);
  return columns;
}

std::string printableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char32_t c : Utf8View(utf8)) {
    if (!isControlCharacter(c)) {
      appendUtf8(out, c);
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        // Eight bytes hold the longest escape, six characters for a C1 code point, plus the
        // terminating null.
        std::array<char, 8> buffer{};
        if (c < 0x80) {
          std::snprintf(buffer.data(), buffer.size(), "\\x%02x", static_cast<unsigned>(c));
        } else {
          std::snprintf(buffer.data(), buffer.size(), "\\u%04x", static_cast<unsigned>(c));
        }
        out += buffer.data();
      }
    }
  }
  return out;
}

std::string padToDisplayWidth(std::string_view utf8, int columns) {
  std::string out(utf8);
  const int width = displayWidth(utf8);
  // A text that is already as wide as columns, or wider, comes back unchanged; it is never cut
  // here.
  if (width < columns) out.append(static_cast<std::size_t>(columns - width), ' ');
  return out;
}

std::string truncateToDisplayWidth(std::string_view utf8, int columns) {
  if (displayWidth(utf8) <= columns) return std::string(utf8);
  if (columns <= 0) return {};
  std::string out;
  int used = 0;
  for (const char32_t c : Utf8View(utf8)) {
    const int width = displayWidth(c);
    // Example: "中文字" cut to 4 columns keeps 中 (2 columns), stops at 文 because 2 + 2 > 3, and gives
    // "中…", which is 3 columns. A wide character is never split.
    if (used + width > columns - 1) break;  // room for the ellipsis
    appendUtf8(out, c);
    used += width;
  }
  return out + "\u2026";
}

}  // namespace platform
