/*
 * Checks the text validators, the salted digest and the text measures against fixed cases, and
 * each failure names the case's text through a short description. The validators meet three kinds
 * of input: hand-picked edge cases; texts of a mebibyte or more, or texts built to keep a
 * backtracking matcher busy; and thousands of texts drawn by a seeded generator, whose expected
 * answers come from the reference patterns compiled with ICU. The digest tests pin the salt in the
 * current settings and the balance in the shared user info before each call, since the digest
 * depends on both, and restore them afterwards. The measuring tests use a system font whose
 * metrics are stated in numbers.
 */
#include "core/Addition.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/UserInfo.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

namespace ombrix {
namespace {

using Text = std::optional<std::string>;

// One validator input, which may be absent, and the answer the validator must give for it.
struct Case {
  Text text;
  bool expected;
};

// Gives failure messages a readable name for each text. A text over 80 bytes shows as its first 40
// bytes and its size, so a 100-byte text reads as those bytes followed by "... (100 bytes)".
// Shorter texts appear whole, in quotes.
std::string describe(const Text& text) {
  if (!text) return "(absent)";
  if (text->size() > 80) return text->substr(0, 40) + "... (" + std::to_string(text->size()) + " bytes)";
  return "\"" + *text + "\"";
}

// Runs the validator on every case and keeps going past failures. The trace set for each case
// makes any failing expectation carry that case's description.
template <typename Validator>
void expectAll(Validator validator, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.text));
    EXPECT_EQ(validator(c.text), c.expected);
  }
}

// Digits of other scripts: full-width 0-9 and Arabic-Indic.
std::string fullWidthDigits(int count) {
  // Each full-width digit is three bytes in UTF-8, so count characters make three times as many
  // bytes; fullWidthDigits(11) is 33 bytes.
  std::string text;
  for (int i = 0; i < count; ++i) text += "\xEF\xBC\x91";  // U+FF11 FULLWIDTH DIGIT ONE
  return text;
}
// Built once by a lambda that is called where it is defined. It holds eleven characters in 22
// bytes, and the two mobile validators disagree on it below: validateMobile accepts it and
// validateMobileNumber refuses it.
const std::string kArabicIndicElevenDigits = [] {
  std::string text;
  for (int i = 0; i < 11; ++i) text += "\xD9\xA3";  // U+0663 ARABIC-INDIC DIGIT THREE
  return text;
}();

// The empty text counts as numeric, but an absent text does not.
TEST(AdditionTest, ValidateNumeric) {
  // The four-byte case is built with an explicit length so that the NUL stays inside the text;
  // built from the literal alone, the text would end at the NUL.
  expectAll(validateNumeric, {
                                 {"", true},
                                 {"0123456789", true},
                                 {"007", true},
                                 {"12 34", false},
                                 {"12a4", false},
                                 {"-12", false},
                                 {"1" + fullWidthDigits(1) + "2", false},
                                 {std::string("12\0" "3", 4), false},
                                 {std::nullopt, false},
                             });
}

// Only exactly eleven ASCII digits pass. Ten or twelve digits, a leading plus, a letter and digits
// of other scripts all fail, even though the full-width and Arabic-Indic texts have eleven
// characters.
TEST(AdditionTest, ValidateMobileNumber) {
  expectAll(validateMobileNumber, {
                                      {"13800138000", true},
                                      {"00000000000", true},
                                      {"1380013800", false},
                                      {"138001380001", false},
                                      {"+13800138000", false},
                                      {"+1380013800", false},
                                      {"", false},
                                      {fullWidthDigits(11), false},
                                      {kArabicIndicElevenDigits, false},
                                      {"1380013800a", false},
                                      {std::nullopt, false},
                                  });
}

// Eleven decimal digits of any script pass. The answer covers the whole text, so a space at either
// end or a trailing newline makes it fail.
TEST(AdditionTest, ValidateMobile) {
  expectAll(validateMobile, {
                                {"13800138000", true},
                                {fullWidthDigits(11), true},
                                {kArabicIndicElevenDigits, true},
                                {"13800138000 ", false},
                                {" 13800138000", false},
                                {"13800138000\n", false},
                                {"1380013800", false},
                                {"138001380001", false},
                                {fullWidthDigits(10), false},
                                {"", false},
                                {std::nullopt, false},
                            });
}

// The first digit must be 1 to 9 and at least four ASCII digits must follow, with no upper bound,
// so 300 nines pass while "01234" and a text with full-width digits fail.
TEST(AdditionTest, ValidateQQNumber) {
  expectAll(validateQQNumber, {
                                  {"10000", true},
                                  {"12345", true},
                                  {"912345678901", true},
                                  {std::string(300, '9'), true},
                                  {"1234", false},
                                  {"01234", false},
                                  {"1234a", false},
                                  {"1" + fullWidthDigits(5), false},
                                  {"12345\n", false},
                                  {"", false},
                                  {std::nullopt, false},
                              });
}

// The cases follow the e-mail pattern compiled at 534. The local part needs at least two
// characters ("u@" fails), and "|" is allowed because it sits inside the bracket with "-" and ".".
// Separators may not repeat ("us..") or end the local part. Each domain label takes at most one
// hyphen group, so "my-own-site" fails. The last label needs two or more ASCII letters. Non-ASCII
// letters fail on either side.
TEST(AdditionTest, ValidateEmail) {
  expectAll(validateEmail, {
                               {"user@example.com", true},
                               {"first.last@mail.example.org", true},
                               {"User@Example.COM", true},
                               {"ab@my-site.com", true},
                               {"a|b@example.com", true},
                               {"a-b@example.com", true},
                               {"12@qq.com", true},
                               {"u@example.com", false},
                               {"user@localhost", false},
                               {"user@my-own-site.com", false},
                               {"user@example.c", false},
                               {"user@example.com.", false},
                               {"user@.com", false},
                               {"us..er@example.com", false},
                               {"user.@example.com", false},
                               {"user@example.com ", false},
                               {"用户@example.com", false},
                               {"user@example.中国", false},
                               {"", false},
                               {std::nullopt, false},
                           });
}

// Either a mobile in validateMobile's sense (full-width digits pass) or an e-mail address passes;
// "12345" is neither.
TEST(AdditionTest, ValidateAlipay) {
  expectAll(validateAlipay, {
                                {"13800138000", true},
                                {fullWidthDigits(11), true},
                                {"user@example.com", true},
                                {"12345", false},
                                {"", false},
                                {"u@example.com", false},
                                {std::nullopt, false},
                            });
}

// Only text made entirely of whitespace or separator characters, including the Unicode separators
// listed, lacks content. A zero-width space, a NUL and a byte that is not valid UTF-8 all count as
// content.
TEST(AdditionTest, HasContent) {
  expectAll(hasContent, {
                            {"", false},
                            {"   ", false},
                            {"\n\t\r\n", false},
                            {"\x0B\x0C", false},
                            {"\xC2\x85", false},          // U+0085 NEXT LINE
                            {"\xE3\x80\x80", false},      // U+3000 IDEOGRAPHIC SPACE
                            {"\xC2\xA0", false},          // U+00A0 NO-BREAK SPACE (Zs)
                            {"\xE2\x80\xA8\xE2\x80\xA9", false},  // line and paragraph separators
                            {" a ", true},
                            {"\n好\n", true},
                            {"\xE2\x80\x8B", true},  // U+200B ZERO WIDTH SPACE is not a separator
                            {std::string("\0", 1), true},
                            {"\xFF", true},
                            {std::nullopt, false},
                        });
}

// Texts built to keep a backtracking matcher busy, and texts far larger than any field.
// The validators must come back (with a refusal) instead of hanging.
TEST(AdditionTest, HostileInputsAreRefused) {
  // "a-" repeated 5000 times and then "a!" is 10002 characters. The final "!" fits no pattern, so
  // a backtracking matcher would try many ways to split the repeated groups before refusing. The
  // dot run likewise ends in a bare "@".
  std::string dashRun;
  for (int i = 0; i < 5000; ++i) dashRun += "a-";
  dashRun += "a!";
  std::string dotRun;
  for (int i = 0; i < 5000; ++i) dotRun += "a.";
  dotRun += "@";
  std::string longLocal(100000, 'a');
  longLocal += "@example.c";
  // A mebibyte of "1" is numeric but has no "@" and far more than eleven digits. The tail "x"
  // means an answer can come only after reaching the text's end.
  const std::string megabyte(1 << 20, '1');
  const std::string megabyteWithTail = megabyte + "x";

  expectAll(validateEmail, {{dashRun, false}, {dotRun, false}, {longLocal, false}, {megabyte, false}});
  expectAll(validateAlipay, {{dashRun, false}, {megabyteWithTail, false}});
  expectAll(validateMobile, {{megabyte, false}});
  expectAll(validateQQNumber, {{megabyteWithTail, false}});
  expectAll(validateMobileNumber, {{megabyte, false}});
  // The only expected pass among the hostile texts: numeric has no length limit.
  expectAll(validateNumeric, {{megabyte, true}, {megabyteWithTail, false}});
  // One non-space character after a mebibyte of spaces is enough for content.
  EXPECT_TRUE(hasContent(std::string(1 << 20, ' ') + "x"));
}

// Texts of a pattern's language pass whatever their length, and the texts that make a
// backtracking matcher run for long get their answer all the same.
TEST(AdditionTest, LongValidTextsPass) {
  // 1,048,577 characters starting with 9, so the QQ rule's first digit and minimum length both
  // hold.
  const std::string megabyteQQ = "9" + std::string(1 << 20, '0');
  std::string dottedLocal;
  for (int i = 0; i < 100000; ++i) dottedLocal += "ab.";
  dottedLocal += "c";
  std::string manyLabels;
  for (int i = 0; i < 50000; ++i) manyLabels += "mail-x1.";
  manyLabels += "com";
  const std::string longLocal(1 << 20, 'a');
  // Fifteen "a" and a "!", with no "@": a short text that still fails quickly.
  std::string backtrackingRun(15, 'a');
  backtrackingRun += "!";

  // Long texts of the language must still pass, so a validator may not refuse on length alone.
  expectAll(validateQQNumber, {{megabyteQQ, true}, {std::string(1 << 20, '7'), true}});
  // dottedLocal is "ab." 100000 times then "c", 300001 characters with single dots between runs;
  // manyLabels has 50000 labels, each with one hyphen group, which is within the label rule.
  expectAll(validateEmail, {
                               {dottedLocal + "@example.com", true},
                               {"user@" + manyLabels, true},
                               {longLocal + "@example.com", true},
                               {"ab@example." + std::string(1 << 20, 'z'), true},
                               {backtrackingRun, false},
                               {longLocal + "!", false},
                           });
  // The dotted address passes through the e-mail branch, and the backtracking run matches neither
  // branch.
  expectAll(validateAlipay, {{dottedLocal + "@example.com", true}, {backtrackingRun, false}});
}

// The answers are those of the ICU patterns the validators were specified with, run without
// any limit on short texts: texts drawn from the characters that matter to each pattern.
class IcuPattern {
 public:
  // Compiles with no flags. A failed compile is recorded as a failed expectation, since the
  // constructor cannot stop the test.
  explicit IcuPattern(const char* source) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    pattern_.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source), 0, parseError, status));
    EXPECT_TRUE(U_SUCCESS(status)) << source;
  }

  // matches() asks whether the whole text fits the pattern, which is the validators' reading too,
  // unlike a search for a matching part.
  bool matches(const std::string& text) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(subject, status));
    // The short-circuit keeps the matcher from being used when creating it failed.
    const bool whole = U_SUCCESS(status) && matcher->matches(status);
    EXPECT_TRUE(U_SUCCESS(status));
    return whole;
  }

 private:
  std::unique_ptr<icu::RegexPattern> pattern_;
};

// Texts of `minLength` to `maxLength` pieces, each piece drawn from `pieces`; the same
// texts on every run, as the generator is seeded with a constant.
std::vector<std::string> drawnTexts(std::mt19937& random, const std::vector<std::string>& pieces,
                                    std::size_t minLength, std::size_t maxLength, int count) {
  // Needs maxLength >= minLength and a non-empty pieces list, or the modulo has no valid divisor.
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    // The length counts pieces, not bytes: with minLength 10 and maxLength 12, random() % 3 adds 0
    // to 2, so each text has 10, 11 or 12 pieces.
    const std::size_t length = minLength + random() % (maxLength - minLength + 1);
    std::string text;
    for (std::size_t j = 0; j < length; ++j) text += pieces[random() % pieces.size()];
    texts.push_back(text);
  }
  return texts;
}

// Compares the validator with the reference on every text and counts the reference's passes.
template <typename Validator>
void expectSameAnswersAs(const IcuPattern& reference, Validator validator, const std::vector<std::string>& texts,
                         int leastPassing) {
  int passing = 0;
  for (const auto& text : texts) {
    const bool expected = reference.matches(text);
    passing += expected ? 1 : 0;
    EXPECT_EQ(validator(text), expected) << describe(text);
  }
  // The drawn texts must reach into the language, or the comparison shows little.
  EXPECT_GE(passing, leastPassing);
}

TEST(AdditionTest, AnswersAreThoseOfTheIcuPatterns) {
  // A constant seed gives the same drawn texts, and so the same cases, on every run.
  std::mt19937 random(20240601);
  const std::string fullWidthOne = "\xEF\xBC\x91";
  const std::string arabicIndicThree = "\xD9\xA3";
  // Four bytes in UTF-8 and two UTF-16 units in ICU's strings, so it tests that a validator counts
  // characters rather than code units.
  const std::string mathematicalSeven = "\xF0\x9D\x9F\x95";  // U+1D7D5, outside the BMP
  const std::vector<std::string> digits = {"0", "1", "9", fullWidthOne, arabicIndicThree, mathematicalSeven};
  // The digit list is repeated three times, so 18 of the 22 pieces are digit pieces and an
  // eleven-piece text is often all digits. The four other pieces are a letter, a newline, a stray
  // lead byte and a byte that is not valid UTF-8.
  auto mobilePieces = digits;
  mobilePieces.insert(mobilePieces.end(), digits.begin(), digits.end());
  mobilePieces.insert(mobilePieces.end(), digits.begin(), digits.end());
  mobilePieces.insert(mobilePieces.end(), {"a", "\n", "\xFF", "\xD9"});
  expectSameAnswersAs(IcuPattern(R"(^\d{11}$)"), validateMobile, drawnTexts(random, mobilePieces, 10, 12, 4000), 100);
  // Eight of the ten pieces are ASCII digits and lengths run from 0 to 9 pieces, so texts both
  // under and over the five-digit minimum occur.
  expectSameAnswersAs(IcuPattern(R"(^[1-9][0-9]{4,}$)"), validateQQNumber,
                      drawnTexts(random, {"0", "1", "5", "9", "0", "1", "5", "9", fullWidthOne, "a"}, 0, 9, 4000), 300);

  // E-mail texts: a local part and a domain drawn apart from pieces of their own, so that
  // many come near the language.
  const IcuPattern email(
      R"(^([a-z0-9A-Z]+[-|\.]?)+[a-z0-9A-Z]@([a-z0-9A-Z]+(-[a-z0-9A-Z]+)?\.)+[a-zA-Z]{2,}$)");
  // "_" and "@" are outside the local part's characters, and "-", "|" and "." test where
  // separators may stand.
  const auto locals = drawnTexts(random, {"a", "Z", "7", "ab", "ab", "-", "|", ".", "_", "@"}, 1, 5, 10000);
  // Most pieces end in a dot, and zero pieces is allowed, so the domain is sometimes the ending
  // alone, which the pattern refuses.
  const auto labels =
      drawnTexts(random, {"ab.", "x-y.", "7.", "ab.", "a-b-c.", ".", "-a.", "a", "\xC3\xA9."}, 0, 3, 10000);
  const auto endings = drawnTexts(random, {"co", "Zq", "a", "co", "1", "-", ".", "\xC3\xA9"}, 1, 2, 10000);
  std::vector<std::string> addresses;
  // The three lists have the same count, so the index pairs them one to one.
  for (std::size_t i = 0; i < locals.size(); ++i) addresses.push_back(locals[i] + "@" + labels[i] + endings[i]);
  expectSameAnswersAs(email, validateEmail, addresses, 100);
}

// The mobile text is 11 bytes, of which only ten are digits, so a byte count alone would see
// eleven.
TEST(AdditionTest, TextsThatAreNotUtf8AreRefused) {
  const std::string broken("1380013800\xFF", 11);
  EXPECT_FALSE(validateMobileNumber(broken));
  EXPECT_FALSE(validateMobile(broken));
  EXPECT_FALSE(validateQQNumber(std::string("12345\xC0", 6)));
  EXPECT_FALSE(validateEmail(std::string("us\xFFr@example.com")));
}

// Pins the salt and starts from a fresh shared user info so that the digests depend only on what
// each test sets; TearDown restores both.
class DigestTest : public testing::Test {
 protected:
  void SetUp() override {
    // The current settings are copied, so TearDown can put them back after the salt is changed.
    saved_ = platform::Settings::current();
    auto settings = saved_;
    settings.digestSalt = "AbCdEfGh12345678";
    platform::Settings::setCurrent(settings);
    UserInfo::resetSharedForTesting();
  }
  void TearDown() override {
    platform::Settings::setCurrent(saved_);
    UserInfo::resetSharedForTesting();
  }

  platform::Settings saved_;
};

// Expected digests computed outside the code, e.g. printf '%s' '-5abcAbCdEfGh12345678' | md5sum
TEST_F(DigestTest, KnownAnswers) {
  // A balance, a text and its expected digest: 32 lowercase hexadecimal characters.
  struct Known {
    int points;
    Text text;
    std::string digest;
  };
  // The last balance is written as -2147483647 - 1 because 2147483648 alone does not fit in an
  // int, so negating it would not give the int minimum. The empty text still has a digest, and the
  // Chinese text is hashed as its UTF-8 bytes.
  const std::vector<Known> known = {
      {-5, "abc", "f0ccc1b474e0fb43938de5103416d347"},
      {0, "abc", "c3d5429ace2803c7dd2845158bdf8758"},
      {120, "key-1", "b71cdd710291d5ca3c84f365fad07e85"},
      {0, "", "578dd23f5ed09fe444fd25a13db369d9"},
      {2147483647, "钥匙", "3c462f4ef282d534bb5bb0e8fb418bcb"},
      {-2147483647 - 1, "x", "fd4feac7d751f08e01ade9b4eb8bb2d0"},
  };
  for (const auto& k : known) {
    SCOPED_TRACE(std::to_string(k.points) + " " + describe(k.text));
    // The balance is set before each digest because it is part of the hashed text.
    UserInfo::shareUserInfo().setRemainPoints(k.points);
    EXPECT_EQ(MD5withSalt(k.text), k.digest);
  }
}

// Checks the form (32 lowercase hex characters), that the same inputs give the same digest, and
// that moving the balance from 100 to 101 changes it.
TEST_F(DigestTest, DependsOnTheBalanceAndIsStable) {
  UserInfo::shareUserInfo().setRemainPoints(100);
  const auto first = MD5withSalt("key");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 32u);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(MD5withSalt("key"), first);
  UserInfo::shareUserInfo().setRemainPoints(101);
  EXPECT_NE(MD5withSalt("key"), first);
}

// Unlike the empty text, which has a digest above, an absent text gives none.
TEST_F(DigestTest, AbsentTextHasNoDigest) { EXPECT_FALSE(MD5withSalt(std::nullopt)); }

TEST(TextMeasureTest, LinesHeightsAndWidths) {
  // 10 points: ascent 8, descent 2, so 11 points from line to line; a Latin letter is
  // 5 points wide, a Chinese character 10.
  const auto font = platform::Font::systemFont(10);
  // Line count, total height (lines times the 11-point line height) and widest line's width, for a
  // text measured in a line of lineWidth points.
  struct Case {
    Text text;
    int lineWidth;
    long lines;
    platform::Float height;
    platform::Float width;
  };
  // "abcde" in 10 points fits two 5-point letters per line, so 3 lines and 33 points. Three
  // Chinese characters take one per line at 15 points and two per line at 20. A width of zero or
  // below still places one letter per line. A trailing newline adds no line, while "\n\n" is two
  // empty lines of width 0.
  const std::vector<Case> cases = {
      {"", 100, 0, 0, 0},
      {std::nullopt, 100, 0, 0, 0},
      {"abcd", 100, 1, 11, 20},
      {"abcd", 10, 2, 22, 20},
      {"abcde", 10, 3, 33, 25},
      {"中文字", 15, 3, 33, 30},
      {"中文字", 20, 2, 22, 30},
      {"abc", 0, 3, 33, 15},
      {"abc", -5, 3, 33, 15},
      {"a\nb", 100, 2, 22, 5},
      {"a\n", 100, 1, 11, 5},
      {"ab\nabcd", 100, 2, 22, 20},
      {"\n\n", 100, 2, 22, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.text) + " in " + std::to_string(c.lineWidth));
    EXPECT_EQ(numberOfLinesWithFont(c.text, font, c.lineWidth), c.lines);
    EXPECT_FLOAT_EQ(heightWithFont(c.text, font, c.lineWidth), c.height);
    EXPECT_FLOAT_EQ(widthWithFont(c.text, font), c.width);
  }
}

// Sizes such as 13.5 give line heights that are not whole points, and every count from 1 to 60
// lines of "x" must still come out exact.
TEST(TextMeasureTest, LineCountHoldsForFractionalMetrics) {
  for (const float size : {12.0f, 13.5f, 14.0f, 17.0f}) {
    SCOPED_TRACE(size);
    const auto font = platform::Font::boldSystemFont(size);
    for (long lines = 1; lines <= 60; ++lines) {
      std::string text;
      for (long i = 0; i < lines; ++i) text += "x\n";
      EXPECT_EQ(numberOfLinesWithFont(text, font, 320), lines);
    }
  }
}

TEST(TextMeasureTest, AbsurdFontsGiveNoCrash) {
  const std::string text(1000, 'x');
  // A zero, negative, huge or NaN size only has to give non-negative results without crashing.
  for (const float size : {0.0f, -10.0f, 3.0e38f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(size);
    const auto font = platform::Font::systemFont(size);
    EXPECT_GE(numberOfLinesWithFont(text, font, 100), 0);
    EXPECT_GE(heightWithFont(text, font, 100), 0);
    EXPECT_GE(widthWithFont(text, font), 0);
  }
}

}  // namespace
}  // namespace ombrix
