/*
 * Tests Device against a fake power-supply folder, one per test and named after the test, in which
 * each subfolder is a supply with type, capacity and status files. Battery readings stay at -1 and
 * Unknown until monitoring is enabled. After that, a capacity percentage becomes a level from 0 to
 * 1 and the status text becomes a BatteryState. Further tests cover the proximity switch, model
 * and system values taken from Sources or Settings, and replacing the current device.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the test keeps tests apart under tmp; the folder is removed first in
    // case an earlier run left it behind.
    folder_ = AppFolders::tmp() / ("power-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The type file is always written; an empty capacity or status leaves that file out.
  void supply(const std::string& name, const std::string& type, const std::string& capacity,
              const std::string& status) {
    const auto dir = folder_ / name;
    fs::create_directories(dir);
    std::ofstream(dir / "type") << type << "\n";
    if (!capacity.empty()) std::ofstream(dir / "capacity") << capacity << "\n";
    if (!status.empty()) std::ofstream(dir / "status") << status << "\n";
  }

  // proximity sets whether the built Device has a proximity sensor.
  Device device(bool proximity = false) {
    Device::Sources sources;
    sources.powerSupplyFolder = folder_;
    sources.hasProximitySensor = proximity;
    return Device(sources);
  }

  fs::path folder_;
};

TEST_F(DeviceTest, BatteryIsUnknownUntilMonitored) {
  supply("BAT0", "Battery", "85", "Discharging");
  auto phone = device();
  EXPECT_FALSE(phone.isBatteryMonitoringEnabled());
  EXPECT_EQ(phone.batteryLevel(), -1.0F);
  EXPECT_EQ(phone.batteryState(), BatteryState::Unknown);
  phone.setBatteryMonitoringEnabled(true);
  // A capacity of "85" becomes a level of 0.85.
  EXPECT_FLOAT_EQ(phone.batteryLevel(), 0.85F);
  EXPECT_EQ(phone.batteryState(), BatteryState::Unplugged);
}

TEST_F(DeviceTest, BatteryStates) {
  // "Discharging" maps to Unplugged and "Not charging" maps to Full. An empty status writes no
  // status file and gives Unknown.
  const std::pair<std::string, BatteryState> cases[] = {
      {"Charging", BatteryState::Charging}, {"Discharging", BatteryState::Unplugged},
      {"Full", BatteryState::Full},         {"Not charging", BatteryState::Full},
      {"Unknown", BatteryState::Unknown},   {"", BatteryState::Unknown},
  };
  for (const auto& [status, state] : cases) {
    SCOPED_TRACE(status);
    // Each case rewrites BAT0 and builds a new Device, so no earlier status can carry over.
    fs::remove_all(folder_ / "BAT0");
    supply("BAT0", "Battery", "50", status);
    auto phone = device();
    phone.setBatteryMonitoringEnabled(true);
    EXPECT_EQ(phone.batteryState(), state);
  }
}

TEST_F(DeviceTest, TheFirstBatteryCountsAndMainsAreNotBatteries) {
  supply("AC", "Mains", "", "");
  supply("BAT1", "Battery", "20", "Charging");
  supply("BAT0", "Battery", "40", "Discharging");
  auto phone = device();
  phone.setBatteryMonitoringEnabled(true);
  // The supplies are made as AC, BAT1, then BAT0, yet the readings come from BAT0 (40,
  // Discharging): the first battery is chosen by name, and the Mains supply is skipped.
  EXPECT_FLOAT_EQ(phone.batteryLevel(), 0.40F);
  EXPECT_EQ(phone.batteryState(), BatteryState::Unplugged);
}

TEST_F(DeviceTest, NoBatteryOrAnUnreadableCharge) {
  auto phone = device();
  phone.setBatteryMonitoringEnabled(true);
  EXPECT_EQ(phone.batteryLevel(), -1.0F);
  EXPECT_EQ(phone.batteryState(), BatteryState::Unknown);

  supply("AC", "Mains", "", "");
  EXPECT_EQ(phone.batteryLevel(), -1.0F);

  // Capacities that are not a plain integer from 0 to 100 give -1: text, 101, a negative number, a
  // trailing percent sign, or no capacity file at all.
  for (const std::string capacity : {"abc", "101", "-3", "50%", ""}) {
    SCOPED_TRACE(capacity);
    fs::remove_all(folder_ / "BAT0");
    supply("BAT0", "Battery", capacity, "Charging");
    EXPECT_EQ(phone.batteryLevel(), -1.0F);
  }

  // A power-supply folder that does not exist reads the same as having no battery.
  Device::Sources missing;
  missing.powerSupplyFolder = folder_ / "not-there";
  Device absent(missing);
  absent.setBatteryMonitoringEnabled(true);
  EXPECT_EQ(absent.batteryLevel(), -1.0F);
  EXPECT_EQ(absent.batteryState(), BatteryState::Unknown);
}

TEST_F(DeviceTest, ProximityMonitoringNeedsASensor) {
  auto without = device(false);
  without.setProximityMonitoringEnabled(true);
  EXPECT_FALSE(without.isProximityMonitoringEnabled());

  auto with = device(true);
  with.setProximityMonitoringEnabled(true);
  EXPECT_TRUE(with.isProximityMonitoringEnabled());
  with.setProximityMonitoringEnabled(false);
  EXPECT_FALSE(with.isProximityMonitoringEnabled());
}

TEST_F(DeviceTest, KindAndSystem) {
  const auto saved = Settings::current();
  auto settings = saved;
  settings.systemVersion = "6.1.3";
  Settings::setCurrent(settings);

  // A default Device takes its version from Settings, so "6.1.3" here, together with the fixed
  // model, system name and multitasking values.
  Device phone;
  EXPECT_EQ(phone.model(), "iPhone");
  EXPECT_EQ(phone.systemName(), "iPhone OS");
  EXPECT_EQ(phone.systemVersion(), "6.1.3");
  EXPECT_EQ(phone.isMultitaskingSupported(), true);

  Device::Sources sources;
  sources.model = "iPad";
  sources.systemVersion = "5.1";
  // nullopt means multitasking support is unknown, and the getter returns it unchanged.
  sources.multitaskingSupported = std::nullopt;
  Device tablet(sources);
  EXPECT_EQ(tablet.model(), "iPad");
  EXPECT_EQ(tablet.systemVersion(), "5.1");
  EXPECT_EQ(tablet.isMultitaskingSupported(), std::nullopt);
  Settings::setCurrent(saved);
}

TEST_F(DeviceTest, CurrentDeviceCanBeReplaced) {
  const auto machine = Device::currentDevice();
  ASSERT_TRUE(machine);
  EXPECT_EQ(Device::currentDevice(), machine);
  auto own = std::make_shared<Device>();
  Device::setCurrentDevice(own);
  EXPECT_EQ(Device::currentDevice(), own);
  // Setting null drops the replacement, so the getter no longer returns own.
  Device::setCurrentDevice(nullptr);
  EXPECT_NE(Device::currentDevice(), own);
}

}  // namespace
}  // namespace platform
