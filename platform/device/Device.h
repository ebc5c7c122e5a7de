#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The battery's states, with the phone's values.
enum class BatteryState : int {
  Unknown = 0,
  Unplugged = 1,  // discharging
  Charging = 2,   // plugged in, below full
  Full = 3,       // plugged in, not charging
};

// The device the app runs on (the phone's current device): its kind and system, and the
// battery and proximity monitors. On this machine the battery is the first power supply
// of type "Battery" under the power-supply folder; there is no proximity sensor, so
// switching its monitoring on reads back as off. Safe from any thread.
class Device {
 public:
  struct Sources {
    std::string model = "iPhone";
    std::string systemName = "iPhone OS";
    // The system version text; empty: the setting `systemVersion`.
    std::string systemVersion;
    // Whether apps run side by side; none: the device does not answer the question.
    std::optional<bool> multitaskingSupported = true;
    bool hasProximitySensor = false;
    std::filesystem::path powerSupplyFolder = "/sys/class/power_supply";
  };

  Device();
  explicit Device(Sources sources);

  // The device in force for the process; tests put in one made from their own sources.
  static std::shared_ptr<Device> currentDevice();
  // nullptr goes back to the machine's.
  static void setCurrentDevice(std::shared_ptr<Device> device);

  std::string model() const;
  std::string systemName() const;
  std::string systemVersion() const;
  std::optional<bool> isMultitaskingSupported() const;

  // Monitoring can be switched on only where there is a sensor.
  void setProximityMonitoringEnabled(bool enabled);
  bool isProximityMonitoringEnabled() const;

  void setBatteryMonitoringEnabled(bool enabled);
  bool isBatteryMonitoringEnabled() const;
  // 0.0 to 1.0; -1.0 while monitoring is off or where no battery gives its charge.
  float batteryLevel() const;
  // Unknown while monitoring is off or where there is no battery.
  BatteryState batteryState() const;

 private:
  // The folder of the first battery, when there is one.
  std::optional<std::filesystem::path> batteryFolder() const;

  Sources sources_;
  mutable std::mutex mutex_;
  bool proximityMonitoring_ = false;
  bool batteryMonitoring_ = false;
};

}  // namespace platform
