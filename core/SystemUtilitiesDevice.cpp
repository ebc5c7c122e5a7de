// Device and system facts: the device's kind and system, processors and frequencies,
// accessories, battery, uptime and the process list.
#include <sys/utsname.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <utility>

#include "core/SystemUtilities.h"
#include "platform/device/AccessoryManager.h"
#include "platform/device/Device.h"
#include "platform/device/ProcessInfo.h"
#include "platform/device/SystemControl.h"

namespace ombrix {

namespace {

// The hardware identifiers with a name of their own, in the order they are tried.
constexpr std::pair<const char*, const char*> kModelNames[] = {
    {"i386", "iPhone Simulator"}, {"iPhone1,1", "iPhone"},   {"iPhone1,2", "iPhone 3G"},  {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},    {"iPhone4,1", "iPhone 5"}, {"iPod1,1", "1st Gen iPod"}, {"iPod2,1", "2nd Gen iPod"},
    {"iPod3,1", "3rd Gen iPod"},  {"iPad1,1", "iPad"},       {"iPad2,2", "iPad 2"},       {"iPad3,3", "New iPad"},
    {"iPad4,4", "iPad 4"},
};

// An absent text never matches.
bool startsWith(const std::optional<std::string>& text, std::string_view prefix) {
  return text && text->starts_with(prefix);
}

// The pattern must fit the types of `values`. Output longer than 127 characters is cut short by
// `snprintf`.
std::string printed(const char* pattern, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// A 32-bit hardware reading; none when the machine gives none.
std::optional<std::int32_t> hardwareReading(int which) {
  const int name[2] = {platform::kCtlHw, which};
  std::int32_t value = 0;
  std::size_t size = sizeof value;
  // If the call fails, the result is none, and `value` is never used.
  if (platform::SystemControl::current()->sysctl(name, 2, &value, &size, nullptr, 0) < 0) return std::nullopt;
  return value;
}

// Hertz to whole megahertz; readings below 1 pass unchanged.
std::int32_t megahertz(std::int32_t hertz) { return hertz >= 1 ? hertz / 1000000 : hertz; }

// Whole days between two instants as the local calendar counts them: the day count that
// brings the start's local date and time closest to, but not past, the end.
long calendarDays(std::time_t start, double fraction, double end) {
  // Returns 0 when the start cannot be turned into a local date.
  std::tm startLocal{};
  if (localtime_r(&start, &startLocal) == nullptr) return 0;
  const auto dateAfter = [&](long days) {
    std::tm moved = startLocal;
    moved.tm_mday += static_cast<int>(days);
    // A value of -1 lets `mktime` settle daylight saving for the moved date, so the local clock
    // time stays the same across a change.
    moved.tm_isdst = -1;
    return static_cast<double>(std::mktime(&moved)) + fraction;
  };
  // A local day can be 23 or 25 hours long, so dividing by 86400 can be one day off; the two loops
  // correct it. For example, from 10:00 to 09:00 three days later, 2.96 truncates to 2. After 2
  // days it is 10:00, which is not past the end, and after 3 days it is 10:00, which is past it,
  // so the count stays 2.
  long days = static_cast<long>((end - (static_cast<double>(start) + fraction)) / 86400.0);
  while (days > 0 && dateAfter(days) > end) --days;
  while (dateAfter(days + 1) <= end) ++days;
  return days;
}

}  // namespace

std::string SystemUtilities::getModel() { return platform::Device::currentDevice()->model(); }

std::string SystemUtilities::getName() { return platform::Device::currentDevice()->systemName(); }

std::string SystemUtilities::getSystemName() { return platform::Device::currentDevice()->systemName(); }

std::string SystemUtilities::getSystemVersion() { return platform::Device::currentDevice()->systemVersion(); }

std::optional<std::string> SystemUtilities::getDeviceType() {
  try {
    struct utsname names {};
    if (platform::SystemControl::current()->uname(&names) < 0) return std::nullopt;
    // `strnlen` keeps the copy inside `machine` even when the field has no terminator.
    return std::string(names.machine, strnlen(names.machine, sizeof names.machine));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// An exact match is looked up first; any other identifier starting with "iPad" then maps to
// "iPad". For example, "iPad2,1" gives "iPad", and "iPhone6,1" gives none.
std::optional<std::string> SystemUtilities::getRealDeviceType() {
  const auto type = getDeviceType();
  if (!type) return std::nullopt;
  for (const auto& [identifier, name] : kModelNames) {
    if (*type == identifier) return std::string(name);
  }
  if (type->starts_with("iPad")) return std::string("iPad");
  return std::nullopt;
}

// "Not Available" is returned as a value, while a known identifier with an unknown name gives
// none. For example, "iPad2,1" gives "iPad2,1 (iPad)".
std::optional<std::string> SystemUtilities::getDeviceTypeAndReal() {
  const auto type = getDeviceType();
  if (!type) return std::string("Not Available");
  const auto real = getRealDeviceType();
  if (!real) return std::nullopt;
  return *type + " (" + *real + ")";
}

// Goes by the marketing name, so an "iPad…" identifier that is not in the table still counts
// through the prefix fallback.
bool SystemUtilities::isRunningIPad() { return startsWith(getRealDeviceType(), "iPad"); }

bool SystemUtilities::isIPhone() { return startsWith(getDeviceType(), "iPhone"); }

bool SystemUtilities::isIPhone4() {
  const auto type = getDeviceType();
  return type && (*type == "iPhone3,1" || *type == "iPhone4,1" || *type == "iPhone5,1");
}

// A device that gives no answer counts as not supporting multitasking.
bool SystemUtilities::doesSupportMultitasking() {
  return platform::Device::currentDevice()->isMultitaskingSupported().value_or(false);
}

bool SystemUtilities::isProximitySensorAvailable() {
  const auto device = platform::Device::currentDevice();
  // Monitoring has to be switched on for the answer to mean anything, and it is not switched back
  // off.
  device->setProximityMonitoringEnabled(true);
  return device->isProximityMonitoringEnabled();
}

std::string SystemUtilities::getProcessorInfo() {
  const auto info = platform::ProcessInfo::processInfo();
  const int count = info->processorCount();
  const int active = info->activeProcessorCount();
  // A count below 2, including 0, shows no active count: "0 processor core".
  if (count < 2) return printed("%d processor core", count);
  if (count == 2) return printed("dual processor cores (%d active)", active);
  return printed("%d processor cores (%d active)", count, active);
}

std::optional<std::string> SystemUtilities::getCPUFrequency() {
  const auto hertz = hardwareReading(platform::kHwCpuFreq);
  if (!hertz) return std::nullopt;
  const std::int32_t value = megahertz(*hertz);
  // A reading below one megahertz truncates to 0. For example, 500000 Hz and 0 Hz both give "1
  // GHz", while 1300000000 Hz gives "1300 MHz".
  if (value == 0) return std::string("1 GHz");
  return printed("%d MHz", value);
}

std::optional<std::string> SystemUtilities::getBusFrequency() {
  const auto hertz = hardwareReading(platform::kHwBusFreq);
  if (!hertz) return std::nullopt;
  // There is no special case here, so a reading below one megahertz prints "0 MHz".
  return printed("%d MHz", megahertz(*hertz));
}

// Each accessory is named by its name, else its manufacturer, else "?". For example, two
// accessories give "Dock, ? connected".
std::string SystemUtilities::getAccessoryInfo() {
  const auto accessories = platform::AccessoryManager::sharedAccessoryManager()->connectedAccessories();
  if (accessories.empty()) return "None connected";
  std::string text;
  for (const auto& accessory : accessories) {
    if (!text.empty()) text += ", ";
    if (!accessory.name.empty()) {
      text += accessory.name;
    } else if (!accessory.manufacturer.empty()) {
      text += accessory.manufacturer;
    } else {
      text += "?";
    }
  }
  return text + " connected";
}

float SystemUtilities::getBatteryLevel() {
  const auto device = platform::Device::currentDevice();
  // Without monitoring switched on, the level reads as unknown (-1).
  device->setBatteryMonitoringEnabled(true);
  return device->batteryLevel();
}

std::string SystemUtilities::getBatteryLevelInfo() {
  const auto device = platform::Device::currentDevice();
  device->setBatteryMonitoringEnabled(true);
  const float level = device->batteryLevel();
  const char* state = "unknown";
  switch (device->batteryState()) {
    case platform::BatteryState::Full:
      state = "plugged in and charged";
      break;
    case platform::BatteryState::Charging:
      state = "plugged in and charging";
      break;
    case platform::BatteryState::Unplugged:
      state = "discharging";
      break;
    case platform::BatteryState::Unknown:
      break;
  }
  // A level of 0 or below, including the unknown -1, shows as 0%. The "%.f" format rounds, so
  // 0.853 gives "85%". The percent sign is passed through "%s" so that it is not read as a
  // conversion.
  const double percent = level > 0 ? static_cast<double>(level * 100) : 0.0;
  return printed("%.f%s (%s)", percent, "%", state);
}

double SystemUtilities::uptime(long* days, long* hours, long* mins) {
  double seconds = platform::ProcessInfo::processInfo()->systemUptime();
  // A reading that is no time span counts as none at all.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // The current time in fractional seconds since the clock's epoch.
  const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // No system started before the clock's epoch: a longer reading is counted from there.
  const double start = now - std::min(seconds, now);
  // The start is split into whole seconds, for the `time_t` calls, and a fraction that is carried
  // beside them.
  const double wholeStart = std::floor(start);
  const long dayCount = calendarDays(static_cast<std::time_t>(wholeStart), start - wholeStart, now);

  std::tm startLocal{};
  const std::time_t startTime = static_cast<std::time_t>(wholeStart);
  localtime_r(&startTime, &startLocal);
  // Moving the start's local date forward by whole days measures the hours and minutes from the
  // same clock time. For example, a start on Monday at 22:30 with now on Thursday at 01:15 gives 2
  // days, Wednesday at 22:30, then 2 h 45 min.
  startLocal.tm_mday += static_cast<int>(dayCount);
  startLocal.tm_isdst = -1;
  const double afterDays = static_cast<double>(std::mktime(&startLocal)) + (start - wholeStart);
  // Held at 0 in case the moved date lands after now.
  const double rest = std::max(0.0, now - afterDays);
  const long hourCount = static_cast<long>(rest / 3600);
  const long minuteCount = static_cast<long>((rest - static_cast<double>(hourCount) * 3600) / 60);

  if (days != nullptr) *days = dayCount;
  if (hours != nullptr) *hours = hourCount;
  if (mins != nullptr) *mins = minuteCount;
  // Returns the cleaned reading, not the sum of the parts.
  return seconds;
}

std::string SystemUtilities::getSystemUptime() {
  long days = 0;
  long hours = 0;
  long mins = 0;
  uptime(&days, &hours, &mins);
  return std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(mins) + "min";
}

std::optional<std::vector<std::string>> SystemUtilities::getProcessInfo() {
  const auto control = platform::SystemControl::current();
  const int name[4] = {platform::kCtlKern, platform::kKernProc, platform::kKernProcAll, 0};
  constexpr std::size_t kRecordSize = sizeof(platform::ProcessRecord);
  // The list may grow between asking its size and reading it: ask again with more room
  // while it does not fit. The room grows by at least one record, so a size of 0 (the
  // first call failed) cannot keep the loop standing still, and a list that never fits
  // after this many tries counts as a failed call rather than a hang.
  constexpr int kMostTries = 64;

  std::size_t size = 0;
  // Asks only for the size; if this call fails, `size` stays 0 and the loop starts from one
  // record.
  control->sysctl(name, 4, nullptr, &size, nullptr, 0);

  std::vector<std::uint8_t> buffer;
  for (int tries = 0;; ++tries) {
    // The room grows by a tenth or by one record, whichever is larger. For example, a size of 0
    // grows to one record.
    const std::size_t growth = std::max(size / 10, kRecordSize);
    if (size > SIZE_MAX - growth) {
      errno = ENOMEM;
      std::perror("Error: realloc failed.");
      return std::nullopt;
    }
    size += growth;
    try {
      buffer.resize(size);
    } catch (const std::exception&) {
      errno = ENOMEM;
      std::perror("Error: realloc failed.");
      return std::nullopt;
    }
    // On success, `size` holds the number of bytes written, which can be less than the buffer.
    if (control->sysctl(name, 4, buffer.data(), &size, nullptr, 0) == 0) break;
    // Only `ENOMEM`, meaning the list outgrew the room, is retried; any other failure, or the 64th
    // try, ends the call.
    if (errno != ENOMEM || tries + 1 >= kMostTries) {
      std::perror("Error: sysctl(KERN_PROC) failed.");
      return std::nullopt;
    }
    // The next try grows from the room just offered, not from a size the failed call may have
    // changed.
    size = buffer.size();
  }

  // A trailing part record is left out: only whole records count.
  const std::size_t count = std::min(size, buffer.size()) / kRecordSize;
  if (count == 0) {
    std::perror("Error: getProcessInfo.");
    return std::nullopt;
  }

  std::vector<std::string> processes;
  try {
    processes.reserve(count);
    // Walks from the last record back to the first.
    for (std::size_t i = count; i-- > 0;) {
      platform::ProcessRecord record;
      // Copied out because a record inside the byte buffer may not be aligned for `ProcessRecord`.
      std::memcpy(static_cast<void*>(&record), buffer.data() + i * kRecordSize, kRecordSize);
      const auto& process = record.kp_proc;
      const std::string command(process.p_comm, strnlen(process.p_comm, sizeof process.p_comm));
      // Each process costs one more system query for its parent, which gives -1 if the process
      // ended in between.
      processes.push_back(printed("%d,%s,%d,%d,%d,%d", process.p_pid, command.c_str(), getParentPID(process.p_pid),
                                  static_cast<int>(process.p_estcpu), static_cast<int>(process.p_stat),
                                  process.p_flag));
    }
  } catch (const std::exception&) {
    // The walk ends; what was gathered stands.
  }
  return processes;
}

int SystemUtilities::getParentPID(int pid) {
  const int name[4] = {platform::kCtlKern, platform::kKernProc, platform::kKernProcPid, pid};
  platform::ProcessRecord record;
  std::size_t size = sizeof record;
  if (platform::SystemControl::current()->sysctl(name, 4, &record, &size, nullptr, 0) < 0) return -1;
  // A read that succeeds with no bytes means there is no such process.
  if (size == 0) return -1;
  return record.kp_eproc.e_ppid;
}

}  // namespace ombrix
