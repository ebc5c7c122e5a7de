/*
 * Tests DeviceIdentifiers: how UUID texts are made and recognised, the three identifiers stored in
 * DeviceIdentifiers.json in the library folder, the Settings switch that turns them off, and
 * recovery from a damaged file. The fixture saves Settings, then deletes the file and clears the
 * class's cached state both before and after each test. That way every test starts as a fresh run
 * with no stored identifiers, and nothing it writes carries over to the next test.
 */
#include "platform/device/DeviceIdentifiers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class DeviceIdentifiersTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings::current();
    fs::remove(file());
    DeviceIdentifiers::resetForTesting();
  }
  void TearDown() override {
    Settings::setCurrent(saved_);
    fs::remove(file());
    DeviceIdentifiers::resetForTesting();
  }
  static fs::path file() { return AppFolders::library() / "DeviceIdentifiers.json"; }
  // Copies the current settings and changes only deviceIdentifiers, so every other setting is
  // kept; TearDown restores saved_.
  static void setIdentifiersOn(bool on) {
    auto settings = Settings::current();
    settings.deviceIdentifiers = on;
    Settings::setCurrent(settings);
  }

  Settings saved_;
};

TEST_F(DeviceIdentifiersTest, UUIDTextForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const auto text = DeviceIdentifiers::makeUUIDString();
    ASSERT_TRUE(DeviceIdentifiers::isUUIDString(text)) << text;
    // In the 8-4-4-4-12 layout, index 14 is the first character of the third group (8 hex digits,
    // a dash, 4 digits, a dash). Index 19 is the first character of the fourth group, which must
    // be 8, 9, A or B.
    EXPECT_EQ(text[14], '4');  // version 4
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
    seen.insert(text);
  }
  // All 100 texts must differ from one another.
  EXPECT_EQ(seen.size(), 100u);
}

TEST_F(DeviceIdentifiersTest, RecognisesOnlyUpperCaseUUIDTexts) {
  // Only upper-case hex in dashed 8-4-4-4-12 form is accepted. Lower case, no dashes, 35
  // characters, a non-hex G and the empty string are all rejected.
  EXPECT_TRUE(DeviceIdentifiers::isUUIDString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
  EXPECT_FALSE(DeviceIdentifiers::isUUIDString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
  EXPECT_FALSE(DeviceIdentifiers::isUUIDString("E621E1F8C36C495A93FC0C247A3E6E5F"));
  EXPECT_FALSE(DeviceIdentifiers::isUUIDString("E621E1F8-C36C-495A-93FC-0C247A3E6E5"));
  EXPECT_FALSE(DeviceIdentifiers::isUUIDString("E621E1F8-C36C-495A-93FC-0C247A3E6E5G"));
  EXPECT_FALSE(DeviceIdentifiers::isUUIDString(""));
}

TEST_F(DeviceIdentifiersTest, ThreeDistinctIdentifiersStableAcrossRuns) {
  const auto advertising = DeviceIdentifiers::advertisingIdentifier();
  const auto vendor = DeviceIdentifiers::identifierForVendor();
  const auto crossApplication = DeviceIdentifiers::crossApplicationIdentifier();
  ASSERT_TRUE(advertising && vendor && crossApplication);
  EXPECT_TRUE(DeviceIdentifiers::isUUIDString(*advertising));
  EXPECT_TRUE(DeviceIdentifiers::isUUIDString(*vendor));
  EXPECT_TRUE(DeviceIdentifiers::isUUIDString(*crossApplication));
  EXPECT_NE(*advertising, *vendor);
  EXPECT_NE(*vendor, *crossApplication);
  EXPECT_EQ(DeviceIdentifiers::advertisingIdentifier(), advertising);

  DeviceIdentifiers::resetForTesting();  // a new run reads them from the file
  EXPECT_EQ(DeviceIdentifiers::advertisingIdentifier(), advertising);
  EXPECT_EQ(DeviceIdentifiers::identifierForVendor(), vendor);
  EXPECT_EQ(DeviceIdentifiers::crossApplicationIdentifier(), crossApplication);
}

TEST_F(DeviceIdentifiersTest, NoneWhileTurnedOff) {
  setIdentifiersOn(false);
  EXPECT_FALSE(DeviceIdentifiers::advertisingIdentifier());
  EXPECT_FALSE(DeviceIdentifiers::identifierForVendor());
  EXPECT_FALSE(DeviceIdentifiers::crossApplicationIdentifier());
  // While turned off, nothing is written to disk.
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(DeviceIdentifiersTest, DamagedFileGivesNewIdentifiers) {
  // The four contents are: text that is not JSON, a number where a string is expected, a string
  // that is not a UUID, and a top-level array. Each must produce a fresh UUID.
  for (const std::string& content : {std::string("not json"), std::string(R"({"advertisingIdentifier": 5})"),
                                    std::string(R"({"advertisingIdentifier": "../../etc"})"), std::string("[]")}) {
    SCOPED_TRACE(content);
    {
      std::ofstream out(file(), std::ios::trunc);
      out << content;
    }
    DeviceIdentifiers::resetForTesting();
    const auto advertising = DeviceIdentifiers::advertisingIdentifier();
    ASSERT_TRUE(advertising);
    EXPECT_TRUE(DeviceIdentifiers::isUUIDString(*advertising));
    DeviceIdentifiers::resetForTesting();
    // After a second reset the same value comes back, which shows that the new identifier replaced
    // the damaged file.
    EXPECT_EQ(DeviceIdentifiers::advertisingIdentifier(), advertising);
  }
}

}  // namespace
}  // namespace platform
