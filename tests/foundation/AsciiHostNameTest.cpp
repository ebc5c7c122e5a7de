#include "platform/foundation/AsciiHostName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(AsciiHostNameTest, InternationalNamesTakeTheirAsciiForm) {
  const struct {
    std::string name;
    std::optional<std::string> ascii;
  } cases[] = {
      {"a-b_c.Example", "a-b_c.Example"},
      {"xn--fsqu00a.xn--0zwm56d", "xn--fsqu00a.xn--0zwm56d"},
      {"例子.测试", "xn--fsqu00a.xn--0zwm56d"},
      {"Bücher.example", "xn--bcher-kva.example"},
      // IDNA2008 as libcurl converts: ß and final ς stay letters of their own, where
      // IDNA2003 made them "ss" and σ.
      {"faß.de", "xn--fa-hia.de"},
      {"βόλος.com", "xn--nxasmm1c.com"},
      // Full-width letters, digits and dots are ASCII ones.
      {"ＥＸＡＭＰＬＥ．ｃｏｍ", "example.com"},
      {"１２７．０．０．１", "127.0.0.1"},
      // IPv6 addresses, as libcurl gives them.
      {"[::1]", "[::1]"},
      {"[fe80::1]", "[fe80::1]"},
      {"[::FFFF:127.0.0.1]", "[::FFFF:127.0.0.1]"},
      // No ASCII form: a joiner with nothing to join, right-to-left letters before a
      // left-to-right one, an empty label, bytes that are no UTF-8.
      {"a\u200db.example", std::nullopt},
      {"\u05d0a.example", std::nullopt},
      {"例子..测试", std::nullopt},
      {"ho\xffst", std::nullopt},
      // Brackets around anything but an IPv6 address.
      {"[a@b]", std::nullopt},
      {"[]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(asciiHostName(c.name), c.ascii) << c.name;
}

// What no host may hold, written in ASCII or as the character that UTS #46 maps to it
// (the full-width forms, and "˚", a space with a combining ring): a name that holds it
// would spell a URL's delimiters once written into an address.
TEST(AsciiHostNameTest, NoNameHoldsWhatNoHostMayHold) {
  const struct {
    std::string ascii;
    std::string mappedFrom;  // empty: none maps to it
  } forbidden[] = {
      {"\x01", ""}, {"\t", ""},        {"\n", ""},       {"\r", ""},       {"\x1f", ""},      {" ", "\u02DA"},
      {"\x7f", ""}, {"#", "\uFF03"},  {"%", "\uFF05"}, {"/", "\uFF0F"}, {":", "\uFF1A"}, {"<", "\uFF1C"},
      {">", "\uFF1E"}, {"?", "\uFF1F"}, {"@", "\uFF20"}, {"[", "\uFF3B"}, {"\\", "\uFF3C"}, {"]", "\uFF3D"},
      {"^", "\uFF3E"}, {"|", "\uFF5C"},
  };
  for (const auto& c : forbidden) {
    EXPECT_EQ(asciiHostName("a" + c.ascii + "b.example"), std::nullopt) << int(c.ascii[0]);
    EXPECT_EQ(asciiHostName("例子" + c.ascii + "测试"), std::nullopt) << int(c.ascii[0]);
    if (!c.mappedFrom.empty()) {
      EXPECT_EQ(asciiHostName("例子" + c.mappedFrom + "测试"), std::nullopt) << c.mappedFrom;
    }
  }
  EXPECT_EQ(asciiHostName(std::string("a\0b", 3)), std::nullopt);
  // What hosts may hold beside letters, digits and hyphens.
  for (const std::string allowed : {"_", "!", "$", "&", "'", "(", ")", "*", "+", ",", ";", "=", "~", "`", "{", "}"}) {
    EXPECT_NE(asciiHostName("a" + allowed + "b"), std::nullopt) << allowed;
  }
}

}  // namespace
