#include "platform/foundation/Hex.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

TEST(HexTest, BytesBecomeTwoDigitsEachInTheCaseAskedFor) {
  const std::array<std::uint8_t, 5> bytes{0x00, 0x0F, 0xA5, 0x7E, 0xFF};
  EXPECT_EQ(hexText(bytes), "000fa57eff");
  EXPECT_EQ(hexText(bytes, HexCase::upper), "000FA57EFF");
  EXPECT_EQ(hexText({}), "");
  EXPECT_EQ(hexDigit(11), 'b');
  EXPECT_EQ(hexDigit(11, HexCase::upper), 'B');
}

TEST(HexTest, DigitsReadInEitherCaseAndNothingElseIsADigit) {
  for (unsigned value = 0; value < 16; ++value) {
    EXPECT_EQ(hexValue(hexDigit(value)), static_cast<int>(value));
    EXPECT_EQ(hexValue(hexDigit(value, HexCase::upper)), static_cast<int>(value));
  }
  for (const char c : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xff'}) EXPECT_EQ(hexValue(c), -1) << int(c);
}

}  // namespace
}  // namespace platform
