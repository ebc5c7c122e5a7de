// The smaller stand-ins: process information, file-system attributes, the captive-network
// calls and telephony, on this machine and replaced by a test's own.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/device/CaptiveNetwork.h"
#include "platform/device/FileSystemAttributes.h"
#include "platform/device/ProcessInfo.h"
#include "platform/device/TelephonyNetworkInfo.h"
#include "platform/foundation/AppFolders.h"

namespace platform {
namespace {

// Uptime read twice must not go backwards.
TEST(ProcessInfoTest, TheMachinesProcessorsAndUptime) {
  const auto info = ProcessInfo::processInfo();
  EXPECT_GE(info->processorCount(), 1);
  EXPECT_GE(info->activeProcessorCount(), 1);
  EXPECT_LE(info->activeProcessorCount(), info->processorCount());
  const double first = info->systemUptime();
  EXPECT_GT(first, 0);
  EXPECT_GE(info->systemUptime(), first);
}

// Two overrides only processorCount; setting null afterwards must give a different instance than
// the replacement.
TEST(ProcessInfoTest, CanBeReplaced) {
  struct Two : ProcessInfo {
    int processorCount() const override { return 2; }
  };
  auto own = std::make_shared<Two>();
  ProcessInfo::setProcessInfo(own);
  EXPECT_EQ(ProcessInfo::processInfo()->processorCount(), 2);
  ProcessInfo::setProcessInfo(nullptr);
  EXPECT_NE(ProcessInfo::processInfo(), own);
}

TEST(FileSystemAttributesTest, TheAppHomesFileSystem) {
  std::error_code error;
  // On success the error is cleared and free space lies between 0 and the total size.
  const auto attributes = FileSystemAttributes::ofFileSystemForPath(AppFolders::home(), error);
  ASSERT_TRUE(attributes) << error.message();
  EXPECT_FALSE(error);
  EXPECT_GT(attributes->size, 0);
  EXPECT_GE(attributes->freeSize, 0);
  EXPECT_LE(attributes->freeSize, attributes->size);
}

TEST(FileSystemAttributesTest, NoSuchPath) {
  std::error_code error;
  EXPECT_FALSE(FileSystemAttributes::ofFileSystemForPath(AppFolders::home() / "no" / "such" / "path", error));
  // A missing path gives no attributes and the error no_such_file_or_directory.
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST(FileSystemAttributesTest, ReaderCanBeReplaced) {
  FileSystemAttributes::setReaderForTesting([](const std::filesystem::path&, std::error_code& error) {
    error.clear();
    return FileSystemAttributes{100, 37};
  });
  std::error_code error;
  const auto attributes = FileSystemAttributes::ofFileSystemForPath("/anywhere", error);
  // The reader is reset before the ASSERT, so a failed check cannot leave the replacement
  // installed for other tests.
  FileSystemAttributes::setReaderForTesting(nullptr);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->size, 100);
  EXPECT_EQ(attributes->freeSize, 37);
}

TEST(CaptiveNetworkTest, TheMachineGivesNoCurrentNetwork) {
  const auto network = CaptiveNetwork::current();
  const auto interfaces = network->supportedInterfaces();
  ASSERT_TRUE(interfaces);
  // The machine lists its interfaces, yet none of them, nor "en0", has current network info.
  for (const auto& name : *interfaces) EXPECT_FALSE(network->currentNetworkInfo(name));
  EXPECT_FALSE(network->currentNetworkInfo("en0"));
}

TEST(TelephonyNetworkInfoTest, TheMachineHasNoCarrier) {
  EXPECT_FALSE(TelephonyNetworkInfo::networkInfo()->subscriberCellularProvider());
  struct WithCarrier : TelephonyNetworkInfo {
    std::optional<Carrier> subscriberCellularProvider() const override { return Carrier{"Kestrin Mobile", {}, {}, {}, true}; }
  };
  TelephonyNetworkInfo::setNetworkInfo(std::make_shared<WithCarrier>());
  const auto carrier = TelephonyNetworkInfo::networkInfo()->subscriberCellularProvider();
  // The instance is reset before the checks for the same reason; afterwards the machine again
  // reports no carrier.
  TelephonyNetworkInfo::setNetworkInfo(nullptr);
  ASSERT_TRUE(carrier);
  EXPECT_EQ(carrier->carrierName, "Kestrin Mobile");
  EXPECT_FALSE(TelephonyNetworkInfo::networkInfo()->subscriberCellularProvider());
}

}  // namespace
}  // namespace platform
