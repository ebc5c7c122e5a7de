/*
 * Pins the exact text of the form encoder, from single characters to nested parameter objects,
 * along with query appending, media type parsing and decoding back. Each case compares the whole
 * output string, so any change in escapes or order shows.
 */
#include "platform/net/FormEncoding.h"

#include <gtest/gtest.h>

#include "platform/net/MediaType.h"

namespace platform {
namespace {

TEST(FormEncodingTest, PercentEncodeKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
  // Reserved characters and spaces all become %XX, with upper-case hex digits.
  EXPECT_EQ(percentEncode("a b&c=d+e/f?g#h%"), "a%20b%26c%3Dd%2Be%2Ff%3Fg%23h%25");
  EXPECT_EQ(percentEncode("中"), "%E4%B8%AD");
  // The explicit length keeps the leading NUL, where a C string would end.
  EXPECT_EQ(percentEncode(std::string("\0\r\n", 3)), "%00%0D%0A");
  EXPECT_EQ(percentEncode(""), "");
}

TEST(FormEncodingTest, ValueTexts) {
  const struct {
    Json value;
    std::string text;
  } cases[] = {
      {"abc", "abc"},
      {"", ""},
      {42, "42"},
      {-7, "-7"},
      {std::uint64_t{18446744073709551615ULL}, "18446744073709551615"},
      {1.0, "1"},
      {2.5, "2.5"},
      {-0.125, "-0.125"},
      {1e300, "1e+300"},
      {true, "1"},
      {false, "0"},
      {nullptr, ""},
  };
  // The largest uint64 is printed whole, whole doubles drop ".0", booleans become 1 and 0, and
  // null gives an empty value.
  for (const auto& c : cases) EXPECT_EQ(formValueText(c.value), c.text) << c.value.dump();
}

TEST(FormEncodingTest, PairsFollowTheParametersOrder) {
  Json parameters = Json::object();
  parameters["tid"] = "t 1";
  parameters["points"] = 100;
  parameters["account"] = "a&b=c";
  EXPECT_EQ(formEncode(parameters), "tid=t%201&points=100&account=a%26b%3Dc");
}

TEST(FormEncodingTest, NestedValuesUseBrackets) {
  Json parameters = Json::object();
  parameters["list"] = Json::array({1, "x"});
  parameters["map"] = Json{{"k", "v"}};
  // Arrays repeat their key with [] and objects add [key]; the brackets themselves are
  // percent-encoded.
  EXPECT_EQ(formEncode(parameters), "list%5B%5D=1&list%5B%5D=x&map%5Bk%5D=v");
}

TEST(FormEncodingTest, NothingToEncode) {
  EXPECT_EQ(formEncode(nullptr), "");
  EXPECT_EQ(formEncode(Json::object()), "");
  // Only an object yields pairs: null and a top-level array give nothing.
  EXPECT_EQ(formEncode(Json::array({1, 2})), "");
}

TEST(FormEncodingTest, AppendQuery) {
  EXPECT_EQ(appendQuery("http://h/p", "a=1"), "http://h/p?a=1");
  EXPECT_EQ(appendQuery("http://h/p?x=2", "a=1"), "http://h/p?x=2&a=1");
  // The query goes before the fragment.
  EXPECT_EQ(appendQuery("http://h/p#top", "a=1"), "http://h/p?a=1#top");
  EXPECT_EQ(appendQuery("http://h/p", ""), "http://h/p");
}

TEST(MediaTypeTest, DropsParametersBlanksAndCase) {
  const struct {
    std::string header;
    std::string media;
  } cases[] = {
      {"application/json", "application/json"},
      {"application/json; charset=utf-8", "application/json"},
      {"  Text/HTML ;charset=GBK", "text/html"},
      {"TEXT/PLAIN", "text/plain"},
      {"", ""},
      {";", ""},
      {"application/xml", "application/xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(mediaTypeOf(c.header), c.media) << c.header;
}

TEST(FormDecodingTest, DecodesWhatTheEncoderWritesAndKeepsBrokenEscapes) {
  const Json form = {{"nickName", "小明 & co=1"}, {"empty", ""}, {"plus", "a+b"}};
  const auto pairs = formDecodePairs(formEncode(form));
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"nickName", "小明 & co=1"}));
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"empty", ""}));
  // The "+" survives the round trip because the encoder writes it as %2B, while decoding turns a
  // bare "+" into a space.
  EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>{"plus", "a+b"}));

  EXPECT_EQ(formDecode("a+b%20c"), "a b c");
  // Broken or incomplete escapes are kept as written.
  EXPECT_EQ(formDecode("100%"), "100%");
  EXPECT_EQ(formDecode("%zz%4"), "%zz%4");
  // Empty pieces are skipped, a key without '=' gets an empty value, and only the first '=' splits
  // key from value.
  const auto odd = formDecodePairs("&&flag&k=v=w&");
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[0], (std::pair<std::string, std::string>{"flag", ""}));
  EXPECT_EQ(odd[1], (std::pair<std::string, std::string>{"k", "v=w"}));
}

}  // namespace
}  // namespace platform
