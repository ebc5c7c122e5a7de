/*
 * Table-driven tests of the shell's line parser and of ShellArgument, the per-argument reader and
 * range check. Each LineCase gives a line and the command name and words expected from it, or no
 * command, or a parse error. Each ReadCase gives a word, the argument it is read as, the Fit
 * result and the value expected. The last test checks the text of a number argument's range
 * message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/ShellArgument.h"
#include "platform/shell/ShellCommand.h"

namespace platform {
namespace {

// A null name means the line yields no command: it is blank, a comment, or unparseable. In that
// case the arguments are not checked.
struct LineCase {
  const char* line;
  const char* name;  // nullptr: no command
  std::vector<std::string> arguments;
  // Only an unclosed quote sets the error among these cases. Blank and comment lines give no
  // command and no error.
  bool error = false;
};

class ShellCommandParseTest : public testing::TestWithParam<LineCase> {};

TEST_P(ShellCommandParseTest, SplitsWordsAndQuotes) {
  const LineCase& c = GetParam();
  const auto parsed = ShellCommand::parse(c.line);
  EXPECT_EQ(parsed.error.has_value(), c.error) << c.line;
  if (c.name == nullptr) {
    EXPECT_FALSE(parsed.command.has_value()) << c.line;
    return;
  }
  ASSERT_TRUE(parsed.command.has_value()) << c.line;
  EXPECT_EQ(parsed.command->name, c.name);
  EXPECT_EQ(parsed.command->arguments, c.arguments) << c.line;
}

// Leading and repeated whitespace are dropped and a trailing carriage return is stripped. A '#'
// starts a comment only as the first word, so "a#b" stays one word. A quote may sit in the middle
// of a word and joins into it, giving "text=钻石开采区 1". Backslash escapes a quote or a backslash. An
// empty pair of quotes is an empty word.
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

// PrintTo names the case in gtest output by the argument's name and the word, since the struct
// itself has no printer.
struct ReadCase {
  const char* word;
  ShellArgument argument;
  ShellArgument::Fit fit;
  double value = 0;
  friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.argument.name << " " << c.word; }
};

class ShellArgumentReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ShellArgumentReadTest, ReadsAndRangeChecksBeforeUse) {
  const ReadCase& c = GetParam();
  // The value starts at -1 so the test can tell whether read wrote it. Any result other than
  // Fit::Yes must leave it untouched. Text and keyword cases expect -1 even on Yes, because they
  // carry no number.
  double value = -1;
  EXPECT_EQ(c.argument.read(c.word, value), c.fit) << c.word;
  if (c.fit == ShellArgument::Fit::Yes) {
    EXPECT_EQ(value, c.value) << c.word;
  } else {
    EXPECT_EQ(value, -1) << "nothing is read out of " << c.word;
  }
}

// constexpr requires that ShellArgument::number and ShellArgument::wholeNumber can be evaluated at
// compile time.
constexpr ShellArgument distance = ShellArgument::number("DX", -1000, 1000);
constexpr ShellArgument position = ShellArgument::wholeNumber("N", 0, 1000000000);
const std::string fortyEightDigits(48, '9');
// 10^400 is beyond the largest finite double, near 1.8e308. It must still be reported as
// OutOfRange, not as an unreadable word.
const std::string beyondAnyDouble = "1" + std::string(400, '0');

using Fit = ShellArgument::Fit;

// The grammar check comes before the range check. A malformed word such as "1e9" or "0x10" is No
// even though its value would be in range, while a well-formed number outside the bounds is
// OutOfRange. For the whole-number argument, "2.5" is No and "-1" is OutOfRange. Keywords match
// exactly and are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Words, ShellArgumentReadTest,
    testing::Values(
        // Plain decimals only.
        ReadCase{"70", distance, Fit::Yes, 70}, ReadCase{"-320", distance, Fit::Yes, -320},
        ReadCase{"+2.5", distance, Fit::Yes, 2.5}, ReadCase{"0.25", distance, Fit::Yes, 0.25},
        ReadCase{"", distance, Fit::No}, ReadCase{"x", distance, Fit::No}, ReadCase{"1e9", distance, Fit::No},
        ReadCase{"nan", distance, Fit::No}, ReadCase{"inf", distance, Fit::No}, ReadCase{"-inf", distance, Fit::No},
        ReadCase{"3 ", distance, Fit::No}, ReadCase{" 3", distance, Fit::No}, ReadCase{"1.2.3", distance, Fit::No},
        ReadCase{"0x10", distance, Fit::No}, ReadCase{"--1", distance, Fit::No}, ReadCase{"+", distance, Fit::No},
        // Numbers out of range, however far.
        ReadCase{"1000", distance, Fit::Yes, 1000}, ReadCase{"-1000.5", distance, Fit::OutOfRange},
        ReadCase{"-12013850831420", distance, Fit::OutOfRange},
        ReadCase{fortyEightDigits.c_str(), distance, Fit::OutOfRange},
        ReadCase{beyondAnyDouble.c_str(), distance, Fit::OutOfRange},
        // Whole numbers: digits and a sign.
        ReadCase{"3", position, Fit::Yes, 3}, ReadCase{"+7", position, Fit::Yes, 7}, ReadCase{"2.5", position, Fit::No},
        ReadCase{"-", position, Fit::No}, ReadCase{"二", position, Fit::No}, ReadCase{"-1", position, Fit::OutOfRange},
        ReadCase{"1000000001", position, Fit::OutOfRange}, ReadCase{fortyEightDigits.c_str(), position, Fit::OutOfRange},
        ReadCase{beyondAnyDouble.c_str(), position, Fit::OutOfRange},
        // A text takes any word.
        ReadCase{"钻石开采区 1", ShellArgument::text("WHAT"), Fit::Yes, -1},
        // A keyword only itself, as written.
        ReadCase{"replies", ShellArgument::keyword("replies"), Fit::Yes, -1},
        ReadCase{"Replies", ShellArgument::keyword("replies"), Fit::No},
        ReadCase{"replies ", ShellArgument::keyword("replies"), Fit::No},
        ReadCase{"reply", ShellArgument::keyword("replies"), Fit::No},
        ReadCase{"", ShellArgument::keyword("replies"), Fit::No}));

// The message uses the argument's name and its bounds as given: -1000 to 1000 for DX, and 0 to
// 1000000000 for N.
TEST(ShellArgumentTest, SaysTheRangeOfANumber) {
  EXPECT_EQ(distance.rangeMessage(), "DX must be from -1000 to 1000");
  EXPECT_EQ(position.rangeMessage(), "N must be from 0 to 1000000000");
}

}  // namespace
}  // namespace platform
