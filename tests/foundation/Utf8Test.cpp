/*
 * Checks the strict UTF-8 helpers. Validation rejects overlong forms, surrogates, cut-off
 * sequences, values above U+10FFFF and stray continuation bytes. In these cases decoding turns
 * each byte of a bad sequence into its own U+FFFD. Utf8View walks a string and gives each code
 * point with its byte offset and length. Encoding maps values that are not characters to U+FFFD.
 */
#include "platform/foundation/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(Utf8Test, ValidatesStrictly) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"ascii 中文 \xF0\x9F\x98\x80", true},
      {"\xEF\xBF\xBD", true},  // a real U+FFFD
      {std::string("nul\0in", 6), true},
      {"\xFF", false},
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // surrogate
      {"\xE4\xB8", false},          // cut short
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"{\"a\":1}\x80", false},     // a stray continuation byte at the end
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(isValidUtf8(text), valid) << text;
}

TEST(Utf8Test, DecodesStrictly) {
  // Each byte of an ill-formed sequence gives one U+FFFD: two bytes give two, three give three,
  // four give four.
  EXPECT_EQ(decodeUtf8("\xc0\x80"), (std::u32string{0xFFFD, 0xFFFD})) << "overlong";
  EXPECT_EQ(decodeUtf8("\xed\xa0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD})) << "surrogate";
  EXPECT_EQ(decodeUtf8("\xf4\x90\x80\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})) << "past U+10FFFF";
  EXPECT_EQ(decodeUtf8("\xe4\xb8"), (std::u32string{0xFFFD, 0xFFFD})) << "cut short";
  EXPECT_EQ(decodeUtf8("𠀀"), (std::u32string{0x20000}));
  EXPECT_EQ(encodeUtf8(0x20000), "𠀀");
  EXPECT_EQ(encodeUtf8(0xD800), "\uFFFD");
}

TEST(Utf8Test, ViewGivesEachCodePointWithItsOffset) {
  struct Step {
    char32_t codePoint;
    std::size_t offset;
    std::size_t byteLength;
  };
  std::vector<Step> steps;
  // 'a' is at 0 and '中' takes bytes 1 to 3. The cut-off pair gives one U+FFFD at 4 and one at 5,
  // 'z' is at 6, and the four-byte character starts at 7.
  const Utf8View view("a中\xE4\xB8z😀");
  for (auto it = view.begin(); it != view.end(); ++it) steps.push_back({*it, it.offset(), it.byteLength()});
  const std::vector<std::pair<char32_t, std::size_t>> expected = {
      {U'a', 0}, {U'中', 1}, {0xFFFD, 4}, {0xFFFD, 5}, {U'z', 6}, {U'😀', 7}};
  ASSERT_EQ(steps.size(), expected.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].codePoint, expected[i].first) << i;
    EXPECT_EQ(steps[i].offset, expected[i].second) << i;
  }
  EXPECT_EQ(steps[1].byteLength, 3u);
  EXPECT_EQ(steps[2].byteLength, 1u) << "a cut-short sequence gives up one byte at a time";
  EXPECT_EQ(steps[5].byteLength, 4u);
  // An empty view's begin equals its end, so a loop over it never runs.
  EXPECT_EQ(Utf8View("").begin(), Utf8View("").end());
}

TEST(Utf8Test, EncodesEveryCodePointBackToItself) {
  std::string text;
  // The edges of each encoded length: one byte for 0 and 'a', two for é, three up to U+FFFF, and
  // four from U+10000 to the last code point U+10FFFF.
  for (const char32_t c : {U'\0', U'a', U'\u00e9', U'\u4e2d', U'\uffff', U'\U00010000', U'\U0010ffff'}) {
    appendUtf8(text, c);
  }
  EXPECT_TRUE(isValidUtf8(text));
  EXPECT_EQ(decodeUtf8(text), (std::u32string{0, U'a', 0xE9, 0x4E2D, 0xFFFF, 0x10000, 0x10FFFF}));
  // One past the last code point encodes as U+FFFD, as the surrogate 0xD800 does.
  EXPECT_EQ(encodeUtf8(0x110000), "\uFFFD");
}

}  // namespace
}  // namespace platform
