#include "platform/foundation/JsonText.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct ParseCase {
  const char* name;
  std::string text;
  std::optional<Json> value;
  const char* problem;
};

TEST(JsonTextTest, ParsesWhatNestsUpToTheLimitAndSaysWhyItRefusesTheRest) {
  Json deepest = Json::array();
  for (std::size_t i = 1; i < JsonText::maximumDepth; ++i) deepest = Json::array({deepest});
  const ParseCase cases[] = {
      {"object", R"({"a":[1,{"b":"中"}]})", Json{{"a", Json::array({1, Json{{"b", "中"}}})}}, ""},
      {"scalar", " 3 ", Json(3), ""},
      {"at the limit", nested(JsonText::maximumDepth), deepest, ""},
      {"one level more", nested(JsonText::maximumDepth + 1), std::nullopt, "nested deeper than 512 levels"},
      {"100,000 levels", "{\"k\":" + nested(100'000) + "}", std::nullopt, "nested deeper than 512 levels"},
      {"unclosed, deep", std::string(1'000'000, '{'), std::nullopt, "nested deeper than 512 levels"},
      {"brackets in a string", "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]",
       Json::array({std::string(1000, '[') + "\"" + std::string(1000, '{')}), ""},
      {"not JSON", "{\"a\":", std::nullopt, "not valid JSON"},
      {"not UTF-8 in a string", "[\"Test\xff\"]", std::nullopt, "not valid UTF-8 text"},
      {"not UTF-8 outside strings", "[1]\xc3", std::nullopt, "not valid UTF-8 text"},
      {"UTF-8 but not JSON", "[\"中\" 文]", std::nullopt, "not valid JSON"},
      {"empty", "", std::nullopt, "not valid JSON"},
      {"number beyond a double", "[1e999]", std::nullopt, "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_EQ(JsonText::parse(c.text, &problem), c.value);
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(JsonTextTest, NestingDepthSkipsStringsAndStopsCountingPastTheLimit) {
  EXPECT_EQ(JsonText::nestingDepth(R"({"a":"[[{{\"[[","b":[[]]})", 10), 3u);
  EXPECT_EQ(JsonText::nestingDepth(nested(3), 2), 3u);
  EXPECT_EQ(JsonText::nestingDepth(std::string(1'000'000, '['), 2), 3u);
  EXPECT_EQ(JsonText::nestingDepth("]]]" + nested(2), 10), 2u) << "stray closing brackets do not go below zero";
  // A quote after an odd run of backslashes is part of the string; after an even run it ends it.
  EXPECT_EQ(JsonText::nestingDepth(R"(["\"[[", "\\"[[]], "\\\"[")", 10), 3u);
  EXPECT_EQ(JsonText::nestingDepth(R"([["\"]]]])", 10), 2u) << "an unclosed string runs to the end";
  EXPECT_EQ(JsonText::nestingDepth(R"("\)", 10), 0u);
}

}  // namespace
}  // namespace platform
