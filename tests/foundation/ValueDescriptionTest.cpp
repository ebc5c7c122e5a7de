/*
 * Checks how values print in the format the expectations spell out. A missing value prints as
 * (null) and JSON null as <null>, true as 1, and whole doubles with no fraction. Text at the top
 * is unquoted. Lists go in parentheses and dictionaries in braces, each member on its own line,
 * indented four spaces per level, in the order given. Binary data prints as hex in groups of four
 * bytes.
 */
#include "platform/foundation/ValueDescription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ValueDescriptionTest, EachKindOfValueAsTheFormatPrintsIt) {
  struct Case {
    const char* name;
    std::optional<Json> value;
    std::string description;
  };
  // Inside a list or dictionary, "plain_1.0/x" and the key b stay bare, but text with a space, a
  // quote, Chinese characters or nothing at all is quoted, with quotes and backslashes escaped.
  const Case cases[] = {
      {"no value", std::nullopt, "(null)"},
      {"JSON null", Json(nullptr), "<null>"},
      {"flags", Json(true), "1"},
      {"integer", Json(-42), "-42"},
      {"unsigned", Json(18446744073709551615u), "18446744073709551615"},
      {"fraction", Json(1.5), "1.5"},
      {"whole number that came with a fraction", Json(1024.0), "1024"},
      {"text, unquoted at the top", Json("兑换 Q币"), "兑换 Q币"},
      {"empty text", Json(""), ""},
      {"empty list", Json::array(), "(\n)"},
      {"empty dictionary", Json::object(), "{\n}"},
      {"list", Json::array({1, "two words", "plain_1.0/x", ""}),
       "(\n    1,\n    \"two words\",\n    plain_1.0/x,\n    \"\"\n)"},
      {"dictionary in the order given", Json{{"b", 1}, {"a key", "中文"}, {"quote", "say \"hi\" \\o/"}},
       "{\n    b = 1;\n    \"a key\" = \"中文\";\n    quote = \"say \\\"hi\\\" \\\\o/\";\n}"},
      {"nested", Json{{"size", Json::array({1, Json{{"n", nullptr}}})}},
       "{\n    size = (\n        1,\n        {\n            n = <null>;\n        }\n    );\n}"},
      {"data", Json::binary({0x0a, 0x1b, 0x2c, 0x3d, 0x4e}), "<0a1b2c3d 4e>"},
  };
  for (const auto& c : cases) EXPECT_EQ(valueDescription(c.value), c.description) << c.name;
}

TEST(ValueDescriptionTest, DataInGroupsOfFourBytes) {
  EXPECT_EQ(dataDescription(std::vector<std::uint8_t>{}), "<>");
  // Nine bytes make two full groups of four and then the last byte alone; no bytes print as <>.
  EXPECT_EQ(dataDescription(std::vector<std::uint8_t>{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0x82}),
            "<0a1b2c3d 4e5f6071 82>");
}

}  // namespace
}  // namespace platform
