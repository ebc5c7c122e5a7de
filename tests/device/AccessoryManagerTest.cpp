/*
 * Tests AccessoryManager against a fake USB bus folder under the app's tmp folder, where each
 * subfolder stands for one device and holds the attribute files a scan reads. The tests check
 * which folders count as accessories, the order they come back in, that a missing bus folder
 * yields an empty list, and that the shared manager can be replaced and then reset.
 */
#include "platform/device/AccessoryManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/AppFolders.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes one fake device folder. An empty string, or withVendor set to false, leaves that
// attribute file out, so a test can model a device with that attribute missing.
void device(const fs::path& bus, const std::string& name, const std::string& deviceClass, const std::string& product,
            const std::string& manufacturer, bool withVendor = true) {
  const auto dir = bus / name;
  fs::create_directories(dir);
  if (withVendor) std::ofstream(dir / "idVendor") << "05ac\n";
  if (!deviceClass.empty()) std::ofstream(dir / "bDeviceClass") << deviceClass << "\n";
  if (!product.empty()) std::ofstream(dir / "product") << product << "\n";
  if (!manufacturer.empty()) std::ofstream(dir / "manufacturer") << manufacturer << "\n";
}

TEST(AccessoryManagerTest, DevicesButNotHubsInBusOrder) {
  const auto bus = AppFolders::tmp() / "usb-devices";
  // Cleared first so that folders left over from an earlier run cannot add devices.
  fs::remove_all(bus);
  device(bus, "usb1", "09", "xHCI Host Controller", "Linux");
  device(bus, "1-2", "00", "", "");
  device(bus, "1-1", "00", "Dock", "Acme");
  device(bus, "1-1:1.0", "", "an interface, not a device", "", false);
  device(bus, "1-3", "ef", "", "Maker Only");

  const auto accessories = AccessoryManager(bus).connectedAccessories();
  // Five folders are made but only three are expected: usb1 has class 09 and 1-1:1.0 has no
  // idVendor, and both are left out. The other three come back sorted by folder name, so 1-1 comes
  // before 1-2 even though 1-2 was made first.
  ASSERT_EQ(accessories.size(), 3u);
  EXPECT_EQ(accessories[0].name, "Dock");
  EXPECT_EQ(accessories[0].manufacturer, "Acme");
  // A device without product or manufacturer files is still listed, with empty strings for those
  // values.
  EXPECT_EQ(accessories[1].name, "");
  EXPECT_EQ(accessories[1].manufacturer, "");
  EXPECT_EQ(accessories[2].name, "");
  EXPECT_EQ(accessories[2].manufacturer, "Maker Only");
  fs::remove_all(bus);
}

TEST(AccessoryManagerTest, NoBusNoAccessories) {
  EXPECT_TRUE(AccessoryManager(AppFolders::tmp() / "no-usb-here").connectedAccessories().empty());
}

TEST(AccessoryManagerTest, SharedManagerCanBeReplaced) {
  auto own = std::make_shared<AccessoryManager>(AppFolders::tmp() / "nothing");
  AccessoryManager::setSharedAccessoryManager(own);
  EXPECT_EQ(AccessoryManager::sharedAccessoryManager(), own);
  AccessoryManager::setSharedAccessoryManager(nullptr);
  // Setting null does not leave the replacement in place; the getter then returns something other
  // than own.
  EXPECT_NE(AccessoryManager::sharedAccessoryManager(), own);
}

}  // namespace
}  // namespace platform
