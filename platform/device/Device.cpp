/*
 * Answers device questions from the Sources given at construction, with the monitoring flags
 * guarded by a mutex. Battery readings look up the battery folder again at every call, so a
 * battery that appears or goes is seen at once; each reading first checks that battery monitoring
 * is on. A process-wide device sits in a service slot that tests can replace.
 */
#include "platform/device/Device.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

#include "platform/device/ServiceSlot.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/Settings.h"

namespace platform {

namespace {

ServiceSlot<Device>& slot() {
  static ServiceSlot<Device> instance([] { return std::make_shared<Device>(); });
  return instance;
}

}  // namespace

Device::Device() : Device(Sources{}) {}

Device::Device(Sources sources) : sources_(std::move(sources)) {}

std::shared_ptr<Device> Device::currentDevice() { return slot().get(); }

void Device::setCurrentDevice(std::shared_ptr<Device> device) { slot().set(std::move(device)); }

std::string Device::model() const { return sources_.model; }

std::string Device::systemName() const { return sources_.systemName; }

std::string Device::systemVersion() const {
  // The setting is read at each call, so a changed setting shows when no version was given.
  return sources_.systemVersion.empty() ? Settings::current().systemVersion : sources_.systemVersion;
}

std::optional<bool> Device::isMultitaskingSupported() const { return sources_.multitaskingSupported; }

void Device::setProximityMonitoringEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  // Without a sensor the flag stays false whatever is asked, and the default Sources have none.
  proximityMonitoring_ = enabled && sources_.hasProximitySensor;
}

bool Device::isProximityMonitoringEnabled() const {
  std::lock_guard lock(mutex_);
  return proximityMonitoring_;
}

void Device::setBatteryMonitoringEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  batteryMonitoring_ = enabled;
}

bool Device::isBatteryMonitoringEnabled() const {
  std::lock_guard lock(mutex_);
  return batteryMonitoring_;
}

std::optional<std::filesystem::path> Device::batteryFolder() const {
  std::error_code error;
  std::vector<std::filesystem::path> supplies;
  // The listing stops at the first error and the supplies found are sorted, so "AC" is looked at
  // before "BAT0" and skipped unless its type is "Battery".
  for (std::filesystem::directory_iterator it(sources_.powerSupplyFolder, error), end; !error && it != end;
       it.increment(error)) {
    supplies.push_back(it->path());
  }
  std::sort(supplies.begin(), supplies.end());
  for (const auto& supply : supplies) {
    if (FileReader::firstLine(supply / "type") == "Battery") return supply;
  }
  return std::nullopt;
}

float Device::batteryLevel() const {
  // The monitoring lock is taken and released inside this check; the file reads below run without
  // it.
  if (!isBatteryMonitoringEnabled()) return -1.0F;
  const auto folder = batteryFolder();
  if (!folder) return -1.0F;
  const auto text = FileReader::firstLine(*folder / "capacity");
  if (!text) return -1.0F;
  int percent = 0;
  const auto result = std::from_chars(text->data(), text->data() + text->size(), percent);
  // The whole line must be the number: "85" gives 0.85, while "85%", " 85", "+85" and "101" all
  // give -1.0.
  if (result.ec != std::errc() || result.ptr != text->data() + text->size() || percent < 0 || percent > 100) {
    return -1.0F;
  }
  return static_cast<float>(percent) / 100.0F;
}

BatteryState Device::batteryState() const {
  if (!isBatteryMonitoringEnabled()) return BatteryState::Unknown;
  const auto folder = batteryFolder();
  if (!folder) return BatteryState::Unknown;
  // A missing status file reads as no value and falls through to Unknown.
  const auto status = FileReader::firstLine(*folder / "status");
  if (status == "Charging") return BatteryState::Charging;
  if (status == "Discharging") return BatteryState::Unplugged;
  // "Not charging": on the charger and held where it is, as a phone that is full.
  if (status == "Full" || status == "Not charging") return BatteryState::Full;
  return BatteryState::Unknown;
}

}  // namespace platform
