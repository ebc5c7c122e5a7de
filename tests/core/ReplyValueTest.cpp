/*
 * Checks the helpers that read values out of server replies held as JSON. integerValue turns
 * numbers, numeric text, booleans and null into an int that is held within the int range. The
 * keyed forms look a field up in a dictionary reply. leadingInteger and leadingLongLong read the
 * integer at the start of a text. Each table pairs an input with its expected result, so a new
 * edge case is one more row.
 */
#include "core/ReplyValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace ombrix {
namespace {

using platform::Json;

// Fractions are cut toward zero (2.9 gives 2, -2.9 gives -2). Text is read as optional whitespace,
// one sign and then ASCII digits, so "- 5" and "--5" give 0. Arrays and objects give 0, and
// anything beyond 32 bits stops at INT_MAX or INT_MIN.
TEST(ReplyValueTest, IntegerValues) {
  const struct {
    Json value;
    int expected;
  } cases[] = {
      {7, 7},
      {-7, -7},
      {2.9, 2},
      {-2.9, -2},
      {0.5, 0},
      {"42", 42},
      {"  \t\n-13abc", -13},
      {"+5", 5},
      {"3.99", 3},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"--5", 0},
      {"\xEF\xBC\x95", 0},  // a full-width digit is no ASCII digit
      {true, 1},
      {false, 0},
      {nullptr, 0},
      {Json::array({7}), 0},
      {Json{{"a", 7}}, 0},
      // Beyond 32 bits: clamped.
      {2147483647, INT_MAX},
      {2147483648LL, INT_MAX},
      {-2147483648LL, INT_MIN},
      {-2147483649LL, INT_MIN},
      {std::uint64_t{18446744073709551615ULL}, INT_MAX},
      {1e30, INT_MAX},
      {-1e30, INT_MIN},
      {2147483647.5, INT_MAX},
      {"99999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999", INT_MIN},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},
  };
  // The failing value's dump is printed with the failure, so a row is found by its value rather
  // than its position.
  for (const auto& c : cases) EXPECT_EQ(integerValue(c.value), c.expected) << c.value.dump();
}

// A null field and an absent one behave alike: integerValue gives 0 and the optional forms give
// nothing. textValue writes a number as text but refuses arrays and objects, while exactText takes
// only a JSON string.
TEST(ReplyValueTest, FieldsOfAReply) {
  const Json reply = {{"status", "3"}, {"gone", nullptr}, {"n", 12}, {"t", "text"}, {"list", {1}}, {"map", {{"a", 1}}}};
  EXPECT_EQ(integerValue(reply, "status"), 3);
  EXPECT_EQ(integerValue(reply, "gone"), 0);
  EXPECT_EQ(integerValue(reply, "missing"), 0);
  EXPECT_FALSE(replyField(reply, "gone"));
  EXPECT_FALSE(replyField(reply, "missing"));
  EXPECT_EQ(replyField(reply, "n"), Json(12));

  EXPECT_EQ(textValue(reply, "t"), "text");
  EXPECT_EQ(textValue(reply, "n"), "12");
  EXPECT_FALSE(textValue(reply, "gone"));
  EXPECT_FALSE(textValue(reply, "missing"));
  EXPECT_FALSE(textValue(reply, "list"));
  EXPECT_FALSE(textValue(reply, "map"));

  EXPECT_EQ(exactText(reply, "t"), "text");
  EXPECT_FALSE(exactText(reply, "n"));

  // A reply that is not a dictionary has no fields.
  EXPECT_EQ(integerValue(Json::array({1}), "status"), 0);
  EXPECT_FALSE(textValue(Json("x"), "message"));
}

TEST(ReplyValueTest, LeadingInteger) {
  EXPECT_EQ(leadingInteger("1024"), 1024);
  EXPECT_EQ(leadingInteger("007"), 7);
  // Ten thousand nines overflow every integer type, so the reading must stop at INT_MAX rather
  // than wrap. The next line shows that leading zeros, however many, add nothing toward overflow.
  EXPECT_EQ(leadingInteger(std::string(10000, '9')), INT_MAX);
  EXPECT_EQ(leadingInteger("-" + std::string(10000, '0') + "5"), -5);
}

TEST(ReplyValueTest, LeadingLongLong) {
  struct Case {
    std::string text;
    long long value;
  };
  const std::vector<Case> cases = {
      {"2147483647000", 2147483647000LL},
      {" -2147483648000 diamonds", -2147483648000LL},
      {"9223372036854775807", LLONG_MAX},
      {"9223372036854775808", LLONG_MAX},
      {"-9223372036854775808", LLONG_MIN},
      {"-9223372036854775809", LLONG_MIN},
      {std::string(10000, '9'), LLONG_MAX},
      {"-" + std::string(10000, '9'), LLONG_MIN},
      {"+12.9", 12},
      {"暂无", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(leadingLongLong(c.text), c.value) << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace ombrix
