/*
 * Tests how version text becomes a number and where it comes from. decimalValue reads only the
 * leading major and minor parts as a double, so "6.1.3" gives 6.1 and "10.3beta" gives 10.3.
 * Leading spaces and a sign are accepted; text with no digits, or 400 nines, gives 0. text() and
 * current() read Settings::systemVersion.
 */
#include "platform/device/SystemVersion.h"

#include <gtest/gtest.h>

#include "platform/foundation/Settings.h"

namespace platform {
namespace {

TEST(SystemVersionTest, DecimalReading) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"7.0", 7.0},   {"6.1.3", 6.1}, {"7.0.4", 7.0}, {"8", 8.0},   {"  5.1", 5.1}, {"10.3beta", 10.3},
      {"", 0.0},      {"abc", 0.0},   {".5", 0.5},    {"-1.5", -1.5}, {"+6.0", 6.0}, {"7.", 7.0},
      {".", 0.0},     {"-", 0.0},     {std::string(400, '9'), 0.0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_DOUBLE_EQ(SystemVersion::decimalValue(text), expected);
  }
}

TEST(SystemVersionTest, ComesFromTheSettings) {
  const Settings saved = Settings::current();
  auto settings = saved;
  settings.systemVersion = "6.1.3";
  Settings::setCurrent(settings);
  EXPECT_EQ(SystemVersion::text(), "6.1.3");
  EXPECT_DOUBLE_EQ(SystemVersion::current(), 6.1);
  EXPECT_LT(SystemVersion::current(), 7.0);
  // EXPECT failures do not abort, so this restore always runs.
  Settings::setCurrent(saved);
}

}  // namespace
}  // namespace platform
