/*
 * Runs the same table of command lines through ShellCommand::parse, checking for each the error
 * flag, whether a command comes out, its name and its words. It also checks that parseShellNumber
 * returns a value only for plain signed decimals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/ShellCommand.h"

namespace platform {
namespace {

struct LineCase {
  const char* line;
  const char* name;  // nullptr: no command
  std::vector<std::string> arguments;
  bool error = false;
};

class ShellCommandParseTest : public testing::TestWithParam<LineCase> {};

TEST_P(ShellCommandParseTest, SplitsWordsAndQuotes) {
  const LineCase& c = GetParam();
  const auto parsed = ShellCommand::parse(c.line);
  // The error flag is compared first, for every case, including those that give no command.
  EXPECT_EQ(parsed.error.has_value(), c.error) << c.line;
  if (c.name == nullptr) {
    EXPECT_FALSE(parsed.command.has_value()) << c.line;
    return;
  }
  ASSERT_TRUE(parsed.command.has_value()) << c.line;
  EXPECT_EQ(parsed.command->name, c.name);
  EXPECT_EQ(parsed.command->arguments, c.arguments) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ShellCommandParseTest,
    testing::Values(LineCase{"", nullptr, {}}, LineCase{"   \t ", nullptr, {}}, LineCase{"# a comment", nullptr, {}},
                    LineCase{"  # indented comment", nullptr, {}}, LineCase{"screen", "screen", {}},
                    LineCase{"tap 确定", "tap", {"确定"}}, LineCase{"tap   100   200  ", "tap", {"100", "200"}},
                    LineCase{"type \"请输入手机号\" 13800138000", "type", {"请输入手机号", "13800138000"}},
                    LineCase{"type \"two words\"", "type", {"two words"}},
                    LineCase{"type \"say \\\"hi\\\" \\\\ there\"", "type", {"say \"hi\" \\ there"}},
                    LineCase{"tap text=\"钻石开采区 1\"", "tap", {"text=钻石开采区 1"}},
                    LineCase{"type \"\"", "type", {""}}, LineCase{"tap a#b", "tap", {"a#b"}},
                    LineCase{"quit\r", "quit", {}}, LineCase{"type \"open", nullptr, {}, true}));

// The sign is optional and may be "+". A fraction is written with a point.
TEST(ShellNumberTest, AcceptsPlainDecimalsOnly) {
  EXPECT_EQ(parseShellNumber("70"), 70);
  EXPECT_EQ(parseShellNumber("-320"), -320);
  EXPECT_EQ(parseShellNumber("+2.5"), 2.5);
  EXPECT_EQ(parseShellNumber("0.25"), 0.25);
  // Rejected: empty input, letters, exponents, nan and infinities, surrounding spaces, a second
  // point, hex and a doubled sign. Each must give an empty optional, not zero.
  for (const char* bad : {"", "x", "1e9", "nan", "inf", "-inf", "3 ", " 3", "1.2.3", "0x10", "--1"}) {
    EXPECT_FALSE(parseShellNumber(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace platform
