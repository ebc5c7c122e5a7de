/*
 * Checks JsonReplyDecoder::decode on its own. Each result holds a value, an error with the
 * cannotDecodeReply code, or neither, which happens for an empty body. The cases pin down what it
 * accepts (any JSON value, a leading byte-order mark, non-ASCII text) and what it refuses
 * (malformed text, invalid UTF-8, numbers beyond double range, and nesting deeper than 512
 * levels).
 */
#include "platform/net/JsonReplyDecoder.h"

#include <gtest/gtest.h>

#include "platform/net/HttpError.h"

namespace platform {
namespace {

// For example, nested(3) gives "[[[]]]".
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReplyDecoderTest, EmptyBodyGivesNoObjectAndNoError) {
  // Only a truly empty body gives neither a value nor an error. A single space is refused as an
  // error.
  const auto result = JsonReplyDecoder::decode("");
  EXPECT_FALSE(result.value);
  EXPECT_FALSE(result.error);
}

TEST(JsonReplyDecoderTest, DecodesObjectsListsAndScalars) {
  EXPECT_EQ(*JsonReplyDecoder::decode(R"({"a":1,"b":"中"})").value, (Json{{"a", 1}, {"b", "中"}}));
  EXPECT_EQ(*JsonReplyDecoder::decode("[1,2]").value, Json::array({1, 2}));
  EXPECT_EQ(*JsonReplyDecoder::decode(" 3 ").value, Json(3));
  EXPECT_EQ(*JsonReplyDecoder::decode("null").value, Json(nullptr));
  // A byte-order mark is allowed in front.
  EXPECT_EQ(*JsonReplyDecoder::decode("\xEF\xBB\xBF{}").value, Json::object());
}

TEST(JsonReplyDecoderTest, RefusesWhatIsNotJson) {
  // "1e400" and "-1e999" are well-formed but overflow a double, so they are refused rather than
  // turned into infinity.
  for (const std::string& body : std::initializer_list<std::string>{"{", "{\"a\":}", "<html></html>", "[1,2", "{'a':1}", " ", "1e400", "-1e999"}) {
    const auto result = JsonReplyDecoder::decode(body);
    EXPECT_FALSE(result.value) << body;
    ASSERT_TRUE(result.error) << body;
    EXPECT_TRUE(isHttpError(*result.error, HttpErrorCode::cannotDecodeReply)) << body;
  }
}

TEST(JsonReplyDecoderTest, RefusesInvalidUtf8) {
  for (const std::string& body : std::initializer_list<std::string>{
           std::string("{\"a\":\"\xFF\"}"),
           std::string("{\"a\":\"\xC0\xAF\"}"),          // overlong
           std::string("{\"a\":\"\xED\xA0\x80\"}"),      // surrogate
           std::string("{\"a\":\"\xE4\xB8\"}"),          // cut short
           std::string("{\"a\":\"\xF4\x90\x80\x80\"}"),  // above U+10FFFF
           std::string("{\"a\":1}\x80"),
       }) {
    const auto result = JsonReplyDecoder::decode(body);
    EXPECT_FALSE(result.value);
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(isHttpError(*result.error, HttpErrorCode::cannotDecodeReply));
    // Each of these errors names UTF-8 in its message. That holds even for a stray byte after a
    // complete value.
    EXPECT_NE(result.error->localizedDescription().find("UTF-8"), std::string::npos) << body;
  }
  // Text outside the ASCII range decodes where JSON allows it.
  EXPECT_EQ(JsonReplyDecoder::decode("{\"a\":\"中文 \xF0\x9F\x98\x80\"}").value, (Json{{"a", "中文 \xF0\x9F\x98\x80"}}));
}

TEST(JsonReplyDecoderTest, NestingLimit) {
  // 512 levels are accepted and 513 are refused, so the limit is inclusive at 512.
  EXPECT_TRUE(JsonReplyDecoder::decode(nested(512)).value);
  const auto tooDeep = JsonReplyDecoder::decode(nested(513));
  EXPECT_FALSE(tooDeep.value);
  ASSERT_TRUE(tooDeep.error);
  EXPECT_TRUE(isHttpError(*tooDeep.error, HttpErrorCode::cannotDecodeReply));
  // A million levels are refused without being parsed.
  EXPECT_TRUE(JsonReplyDecoder::decode(std::string(1'000'000, '[')).error);
}

TEST(JsonReplyDecoderTest, BracketsInsideStringsDoNotCount) {
  // Neither bracket run inside a string counts toward depth, even after an escaped quote. Counted,
  // 1000 levels would exceed 512.
  const std::string body = "{\"a\":\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"}";
  const auto result = JsonReplyDecoder::decode(body);
  ASSERT_TRUE(result.value);
  EXPECT_EQ(*result.value, (Json{{"a", std::string(1000, '[') + "\"" + std::string(1000, '{')}}));
}

TEST(JsonReplyDecoderTest, NumbersBeyond64BitsArriveAsDoubles) {
  // These are one past the largest unsigned 64-bit value, one below the smallest signed 64-bit
  // value, and a large exponent. All three decode as doubles rather than failing.
  const auto big = JsonReplyDecoder::decode("[18446744073709551616, -9223372036854775809, 1e300]").value;
  ASSERT_TRUE(big);
  EXPECT_TRUE((*big)[0].is_number_float());
  EXPECT_TRUE((*big)[1].is_number_float());
  EXPECT_TRUE((*big)[2].is_number_float());
  // These are the exact 64-bit bounds, which keep their integer types.
  const auto fits = JsonReplyDecoder::decode("[18446744073709551615, -9223372036854775808]").value;
  EXPECT_TRUE((*fits)[0].is_number_unsigned());
  EXPECT_TRUE((*fits)[1].is_number_integer());
}

}  // namespace
}  // namespace platform
