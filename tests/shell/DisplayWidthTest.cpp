/*
 * Checks the column widths that DisplayWidth gives against a reference built from ICU's character
 * database, over the code point ranges the app shows. It then checks widths of whole UTF-8 texts,
 * padding and truncation by columns, and the escaping that printableText applies to anything that
 * could steer a terminal.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

#include "platform/ui/DisplayWidth.h"

namespace platform {
namespace {

// What a terminal gives a character, by the Unicode character database of ICU.
int icuWidth(char32_t c) {
  // The reference width: 0 for NUL, controls, combining and enclosing marks and format characters,
  // 2 for East Asian Wide or Fullwidth, and 1 for everything else.
  const auto codePoint = static_cast<UChar32>(c);
  const int8_t category = u_charType(codePoint);
  if (category == U_CONTROL_CHAR || c == 0) return 0;
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR) return 0;
  // U+1160 to U+11FF are the Hangul medial vowels and final consonants. They join the leading
  // consonant before them, so they take no column of their own.
  if (c >= 0x1160 && c <= 0x11FF) return 0;
  const int width = u_getIntPropertyValue(codePoint, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

TEST(DisplayWidthTest, AgreesWithTheUnicodeDatabaseOnTheScriptsOfTheApp) {
  const std::pair<char32_t, char32_t> ranges[] = {
      {0x20, 0x7E},       // ASCII
      {0xA0, 0x24F},      // Latin
      {0x300, 0x36F},     // combining marks
      {0x370, 0x4FF},     // Greek, Cyrillic
      {0x1100, 0x11FF},   // Hangul Jamo
      {0x2000, 0x206F},   // punctuation, zero-width and format characters
      {0x2E80, 0x9FFF},   // CJK radicals, punctuation, kana, unified ideographs
      {0xAC00, 0xD7A3},   // Hangul syllables
      {0xF900, 0xFAFF},   // CJK compatibility
      {0xFE00, 0xFE6F},   // variation selectors, vertical and small forms
      {0xFF00, 0xFFEF},   // halfwidth and fullwidth forms
      {0x20000, 0x2A6DF}, // CJK extension B
  };
  int mismatches = 0;
  for (const auto& [first, last] : ranges) {
    for (char32_t c = first; c <= last; ++c) {
      // Every mismatch is counted, but only the first 10 are reported, so a wholesale disagreement
      // does not flood the log. The final EXPECT_EQ still fails on the total.
      if (displayWidth(c) != icuWidth(c) && ++mismatches <= 10) {
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": " << displayWidth(c) << " vs " << icuWidth(c);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DisplayWidthTest, TextsMixingScripts) {
  EXPECT_EQ(displayWidth(std::string("abc")), 3);
  EXPECT_EQ(displayWidth(std::string("任务")), 4);
  // Five wide characters at 2 columns each, plus a space and a digit at 1 each: 10 + 1 + 1 = 12.
  EXPECT_EQ(displayWidth(std::string("钻石开采区 1")), 12);
  EXPECT_EQ(displayWidth(std::string("ＡＢ")), 4) << "fullwidth forms";
  EXPECT_EQ(displayWidth(std::string("e\u0301")), 1) << "a combining accent takes no column";
  EXPECT_EQ(displayWidth(std::string("\u1112\u1161\u11ab")), 2) << "a Hangul syllable written as its jamo";
  EXPECT_EQ(displayWidth(std::string("\u1112\ud7b0")), 2) << "jamo vowels of the extended block join too";
  EXPECT_EQ(displayWidth(std::string("\xff\xfe")), 2) << "each invalid byte counts as one replacement";
  EXPECT_EQ(displayWidth(std::string("a\x1b")), 1);
}

TEST(DisplayWidthTest, PadAndTruncateByColumns) {
  EXPECT_EQ(padToDisplayWidth("任务", 6), "任务  ");
  EXPECT_EQ(padToDisplayWidth("longer", 3), "longer");
  // The ellipsis takes one column. Two wide characters take 4, leaving exactly 1 for the ellipsis
  // out of 5. At width 4 the whole text fits and is left as it is.
  EXPECT_EQ(truncateToDisplayWidth("兑换中心", 5), "兑换…");
  EXPECT_EQ(truncateToDisplayWidth("兑换", 4), "兑换");
  EXPECT_EQ(truncateToDisplayWidth("abcdef", 4), "abc…");
  EXPECT_EQ(truncateToDisplayWidth("abc", 0), "");
}

TEST(DisplayWidthTest, PrintableTextEscapesWhatWouldSteerATerminal) {
  EXPECT_EQ(printableText("plain 中文"), "plain 中文");
  EXPECT_EQ(printableText("a\nb\tc\rd"), "a\\nb\\tc\\rd");
  EXPECT_EQ(printableText("\x1b[2J"), "\\x1b[2J");
  EXPECT_EQ(printableText("\x7f"), "\\x7f");
  EXPECT_EQ(printableText("\xc2\x9b"), "\\u009b") << "a C1 control";
  EXPECT_EQ(printableText("bad\xff"), "bad\uFFFD");
  EXPECT_EQ(printableText(std::string("nul\0in", 6)), "nul\\x00in");
}

}  // namespace
}  // namespace platform
