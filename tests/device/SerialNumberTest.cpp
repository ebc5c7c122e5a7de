/*
 * Tests SerialNumber::read, which takes a Sources of two file paths. It returns the trimmed
 * product serial when that is usable. Otherwise it returns a 32-character uppercase-hex id derived
 * from the machine id, never the machine id itself. It returns nothing when both files are
 * missing, blank, oversized or contain control bytes, or when Settings::deviceIdentifiers is off.
 * The fixture saves and restores the current Settings and gives each test a fresh, empty folder
 * for the two files.
 */
#include "platform/device/SerialNumber.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SerialNumberTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings::current();
    folder_ = AppFolders::tmp() / "serial-number";
    // Removing the folder first keeps files from an earlier run from feeding read.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    sources_.productSerial = folder_ / "product_serial";
    sources_.machineId = folder_ / "machine-id";
  }
  void TearDown() override {
    Settings::setCurrent(saved_);
    fs::remove_all(folder_);
  }
  static void write(const fs::path& path, const std::string& content) {
    // Binary and truncating, so each file holds exactly the given text.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }

  Settings saved_;
  fs::path folder_;
  SerialNumber::Sources sources_;
};

TEST_F(SerialNumberTest, ProductSerialFirst) {
  // Surrounding spaces and the newline are trimmed away; the product serial wins over the machine
  // id.
  write(sources_.productSerial, "  PF2ABCDE \n");
  write(sources_.machineId, "0123456789abcdef0123456789abcdef\n");
  EXPECT_EQ(SerialNumber::read(sources_), "PF2ABCDE");
}

TEST_F(SerialNumberTest, MachineIdNeverLeavesAsItIs) {
  write(sources_.machineId, "0123456789abcdef0123456789abcdef\n");
  const auto serial = SerialNumber::read(sources_);
  ASSERT_TRUE(serial);
  EXPECT_EQ(serial->size(), 32u);
  EXPECT_EQ(serial->find("0123456789abcdef"), std::string::npos);
  // The derived id is 32 uppercase hex characters that do not contain the machine id. The same
  // input gives the same id, and another input gives another.
  EXPECT_EQ(serial->find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(SerialNumber::read(sources_), serial);  // stable
  write(sources_.machineId, "fedcba9876543210fedcba9876543210\n");
  EXPECT_NE(SerialNumber::read(sources_), serial);
}

TEST_F(SerialNumberTest, TheIdMadeFromAMachineIdStaysTheSame) {
  // HMAC-SHA-256 of the machine id under the app's key, its first 16 bytes: what the server
  // has been sent from this machine so far.
  write(sources_.machineId, "0123456789abcdef0123456789abcdef\n");
  // Any change to the key or the derivation breaks this pinned value.
  EXPECT_EQ(SerialNumber::read(sources_), "22F7BB7D29270D60F4D48CAA3E6524B5");
}

TEST_F(SerialNumberTest, NoneWhereTheMachineGivesNone) {
  // Covered here: no files at all; a blank serial with an empty machine id; a 4096-character
  // serial; a serial holding byte 0x01.
  EXPECT_FALSE(SerialNumber::read(sources_));
  write(sources_.productSerial, " \n");
  write(sources_.machineId, "");
  EXPECT_FALSE(SerialNumber::read(sources_));
  write(sources_.productSerial, std::string(4096, 'A'));
  EXPECT_FALSE(SerialNumber::read(sources_));
  // The literal is split so that \x01 does not absorb the following C as another hex digit; the
  // explicit length keeps all four bytes.
  write(sources_.productSerial, std::string("AB\x01" "C", 4));
  EXPECT_FALSE(SerialNumber::read(sources_));
}

TEST_F(SerialNumberTest, NoneWhileIdentifiersAreOff) {
  write(sources_.productSerial, "PF2ABCDE\n");
  auto settings = Settings::current();
  settings.deviceIdentifiers = false;
  Settings::setCurrent(settings);
  // Identifiers switched off give nothing even with a valid product serial.
  EXPECT_FALSE(SerialNumber::read(sources_));
}

TEST_F(SerialNumberTest, MachineReaderAnswersTextOrNothing) {
  // The machine may have no serial; only a returned one is checked, for being non-empty.
  const auto serial = SerialNumber::read();
  if (serial) {
    EXPECT_FALSE(serial->empty());
  }
}

}  // namespace
}  // namespace platform
