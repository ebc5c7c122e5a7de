// Device, system, carrier, storage, memory and network-interface facts, on made-up
// platform answers (and, where the machine's own cannot make a test flaky, on its own).
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemUtilities.h"
#include "platform/device/AccessoryManager.h"
#include "platform/device/CaptiveNetwork.h"
#include "platform/device/Device.h"
#include "platform/device/FileSystemAttributes.h"
#include "platform/device/HostMemory.h"
#include "platform/device/InterfaceConfiguration.h"
#include "platform/device/ProcessInfo.h"
#include "platform/device/SystemControl.h"
#include "platform/device/TelephonyNetworkInfo.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;
using platform::ProcessRecord;
using testing::HasSubstr;

// The app's own log lines, oldest first.
std::vector<std::string> appLogLines() {
  // Each log entry is a list of key/value pairs, and only the values under "Message" are kept, so
  // an entry without one adds nothing.
  std::vector<std::string> lines;
  for (const auto& entry : platform::SystemLog::query(std::string(platform::SystemLog::appSender))) {
    for (const auto& [key, value] : entry) {
      if (key == "Message") lines.push_back(value);
    }
  }
  return lines;
}

// Counts the app's log lines from its making on.
class LogWatch {
 public:
  // Counts the lines present at construction, so lines() later returns only what was logged in
  // between. This holds only while new lines arrive at the end.
  LogWatch() : before_(appLogLines().size()) {}
  std::vector<std::string> lines() const {
    auto lines = appLogLines();
    // If the log now holds fewer lines than were counted, min makes every line be dropped instead
    // of erasing past the end.
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(before_, lines.size())));
    return lines;
  }

 private:
  std::size_t before_;
};

// ---------------------------------------------------------------------------------------
// Made-up platform answers.

class ScriptedControl : public platform::SystemControl {
 public:
  // The name uname reports. Resetting it makes uname fail with EFAULT, the case NoMachineName
  // checks.
  std::optional<std::string> machine = "iPhone3,1";
  std::map<int, std::int32_t> hardware;  // hardware name -> reading; absent: the call fails
  std::vector<ProcessRecord> processes;
  std::map<int, int> parents;           // pid -> parent; absent: no such process
  bool parentCallFails = false;
  // Only a negative value matters: it makes the size query (null buffer) fail with EIO.
  int sizeCallResult = 0;               // -1: the size query fails
  // The first listGrowsTimes data calls fail with ENOMEM, as if the table grew between the size
  // query and the read. With 3, calls 1 to 3 fail and call 4 succeeds.
  int listGrowsTimes = 0;               // data calls that find the list grown (ENOMEM)
  bool listAlwaysGrows = false;
  int listFailure = 0;                  // an errno the data call fails with
  // Bytes appended after the whole records, so the answer ends in a partial record.
  std::size_t extraBytes = 0;           // a part record after the whole ones
  // Counts only the calls made with a buffer, so tests can see how often the list was asked again.
  int dataCalls = 0;

  int uname(struct utsname* names) override {
    if (!machine) {
      errno = EFAULT;
      return -1;
    }
    // The structure is zeroed first, and strncpy is given one byte less than the field, so the
    // name stays terminated even when it is cut.
    std::memset(names, 0, sizeof *names);
    std::strncpy(names->machine, machine->c_str(), sizeof names->machine - 1);
    return 0;
  }

  // Sorts the call by its name vector. A two-level hardware name reads one int32 from `hardware`.
  // A four-level name with kKernProcPid gives one process record. A four-level name with
  // kKernProcAll gives the whole table, or only its size when oldp is null. Anything else fails
  // with ENOENT.
  int sysctl(const int* name, unsigned namelen, void* oldp, std::size_t* oldlenp, const void*, std::size_t) override {
    if (namelen == 2 && name[0] == platform::kCtlHw) {
      const auto found = hardware.find(name[1]);
      if (found == hardware.end()) return fail(ENOENT);
      std::memcpy(oldp, &found->second, sizeof found->second);
      *oldlenp = sizeof found->second;
      return 0;
    }
    if (namelen == 4 && name[2] == platform::kKernProcPid) {
      if (parentCallFails) return fail(EIO);
      const auto found = parents.find(name[3]);
      // An unknown pid is answered as a success with zero length, not an error; getParentPID must
      // still give -1 for it (pid 58 in ParentProcess).
      if (found == parents.end()) {
        *oldlenp = 0;
        return 0;
      }
      ProcessRecord record;
      record.kp_proc.p_pid = name[3];
      record.kp_eproc.e_ppid = found->second;
      std::memcpy(oldp, &record, sizeof record);
      *oldlenp = sizeof record;
      return 0;
    }
    if (namelen == 4 && name[2] == platform::kKernProcAll) {
      // Example: two records plus extraBytes of half a record give a size of 2.5 records. That is
      // the partial tail that PartRecordAtTheEndIsLeftOut expects to be skipped.
      const std::size_t size = processes.size() * sizeof(ProcessRecord) + extraBytes;
      if (oldp == nullptr) {
        if (sizeCallResult < 0) return fail(EIO);
        *oldlenp = size;
        return 0;
      }
      ++dataCalls;
      if (listFailure != 0) return fail(listFailure);
      // The read fails with ENOMEM while growth is scripted, or while the caller's room is smaller
      // than the table. A caller that never received a size must therefore keep enlarging its
      // buffer (FailedSizeQueryStillFindsRoom).
      if (listAlwaysGrows || dataCalls <= listGrowsTimes || *oldlenp < size) return fail(ENOMEM);
      // The whole answer is first filled with 0x5a, so any partial record after the whole ones
      // holds non-zero bytes rather than zeros.
      std::memset(oldp, 0x5a, size);
      if (!processes.empty()) std::memcpy(oldp, processes.data(), processes.size() * sizeof(ProcessRecord));
      *oldlenp = size;
      return 0;
    }
    return fail(ENOENT);
  }

  // Builds one table record from its parts. At most 17 bytes of the command are copied, and no
  // terminator is added beyond what the record already holds.
  static ProcessRecord process(int pid, const std::string& command, std::uint32_t cpu, std::int8_t state, int flags) {
    ProcessRecord record;
    record.kp_proc.p_pid = pid;
    std::memcpy(record.kp_proc.p_comm, command.data(), std::min<std::size_t>(command.size(), 17));
    record.kp_proc.p_estcpu = cpu;
    record.kp_proc.p_stat = state;
    record.kp_proc.p_flag = flags;
    return record;
  }

 private:
  // Sets errno and returns -1, the way the system call reports failure.
  static int fail(int error) {
    errno = error;
    return -1;
  }
};

// Answers the processor counts and uptime straight from its fields, which tests set before each
// call.
class ScriptedProcessInfo : public platform::ProcessInfo {
 public:
  int count = 1;
  int active = 1;
  double uptime = 0;
  int processorCount() const override { return count; }
  int activeProcessorCount() const override { return active; }
  double systemUptime() const override { return uptime; }
};

class ScriptedAccessories : public platform::AccessoryManager {
 public:
  std::vector<platform::Accessory> accessories;
  std::vector<platform::Accessory> connectedAccessories() const override { return accessories; }
};

class ScriptedTelephony : public platform::TelephonyNetworkInfo {
 public:
  std::optional<platform::Carrier> carrier;
  std::optional<platform::Carrier> subscriberCellularProvider() const override { return carrier; }
};

// An absent `statistics` makes the host query fail. An absent `pageSize` leaves only vmPageSize to
// count pages with.
class ScriptedHost : public platform::HostMemory {
 public:
  std::optional<platform::VmStatistics> statistics;
  std::optional<std::size_t> pageSize = 4096;
  std::size_t virtualPageSize = 4096;
  std::optional<platform::VmStatistics> hostStatistics() const override { return statistics; }
  std::optional<std::size_t> hostPageSize() const override { return pageSize; }
  std::size_t vmPageSize() const override { return virtualPageSize; }
};

// The replaced facilities go back to the machine's after each test.
class FactsTest : public testing::Test {
 protected:
  // The same scripted objects stay installed for the whole test, so changing their fields changes
  // what the next SystemUtilities call sees.
  void SetUp() override {
    platform::SystemControl::setCurrent(control_);
    platform::ProcessInfo::setProcessInfo(processInfo_);
    platform::AccessoryManager::setSharedAccessoryManager(accessories_);
    platform::TelephonyNetworkInfo::setNetworkInfo(telephony_);
    platform::HostMemory::setHost(host_);
  }
  // The device and the disk reader are reset here too, because tests replace them through
  // useDevice and setReaderForTesting rather than through SetUp.
  void TearDown() override {
    platform::SystemControl::setCurrent(nullptr);
    platform::ProcessInfo::setProcessInfo(nullptr);
    platform::AccessoryManager::setSharedAccessoryManager(nullptr);
    platform::TelephonyNetworkInfo::setNetworkInfo(nullptr);
    platform::HostMemory::setHost(nullptr);
    platform::Device::setCurrentDevice(nullptr);
    platform::FileSystemAttributes::setReaderForTesting(nullptr);
  }

  // Builds a device from the given sources and makes it current, replacing any earlier one. The
  // pointer is returned so a test can check state the call under test left behind.
  std::shared_ptr<platform::Device> useDevice(platform::Device::Sources sources) {
    auto device = std::make_shared<platform::Device>(std::move(sources));
    platform::Device::setCurrentDevice(device);
    return device;
  }

  std::shared_ptr<ScriptedControl> control_ = std::make_shared<ScriptedControl>();
  std::shared_ptr<ScriptedProcessInfo> processInfo_ = std::make_shared<ScriptedProcessInfo>();
  std::shared_ptr<ScriptedAccessories> accessories_ = std::make_shared<ScriptedAccessories>();
  std::shared_ptr<ScriptedTelephony> telephony_ = std::make_shared<ScriptedTelephony>();
  std::shared_ptr<ScriptedHost> host_ = std::make_shared<ScriptedHost>();
};

// ---------------------------------------------------------------------------------------
// Device and system.

TEST_F(FactsTest, ModelNames) {
  // Machine names are matched exactly: a trailing space, lower case or an unknown name gives no
  // model name. Some names share a model name, for example iPad1,1, iPad2,1 and iPad5,3 all give
  // "iPad".
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"i386", "iPhone Simulator"}, {"iPhone1,1", "iPhone"},     {"iPhone1,2", "iPhone 3G"},
      {"iPhone2,1", "iPhone 3GS"},  {"iPhone3,1", "iPhone 4"},   {"iPhone4,1", "iPhone 5"},
      {"iPod1,1", "1st Gen iPod"},  {"iPod2,1", "2nd Gen iPod"}, {"iPod3,1", "3rd Gen iPod"},
      {"iPad1,1", "iPad"},          {"iPad2,2", "iPad 2"},       {"iPad3,3", "New iPad"},
      {"iPad4,4", "iPad 4"},        {"iPad5,3", "iPad"},         {"iPad2,1", "iPad"},
      {"iPhone6,1", std::nullopt},  {"iPhone3,1 ", std::nullopt}, {"iphone3,1", std::nullopt},
      {"x86_64", std::nullopt},     {"", std::nullopt},
  };
  // getDeviceType returns the raw name even when no model name is known.
  for (const auto& [machine, name] : cases) {
    SCOPED_TRACE(machine);
    control_->machine = machine;
    EXPECT_EQ(SystemUtilities::getDeviceType(), machine);
    EXPECT_EQ(SystemUtilities::getRealDeviceType(), name);
    if (name) {
      EXPECT_EQ(SystemUtilities::getDeviceTypeAndReal(), machine + " (" + *name + ")");
    } else {
      // An unknown machine gives no combined text at all. This differs from NoMachineName, where a
      // failed uname gives "Not Available".
      EXPECT_EQ(SystemUtilities::getDeviceTypeAndReal(), std::nullopt);
    }
  }
}

// uname fails here, so every answer built from the machine name comes out empty or false.
TEST_F(FactsTest, NoMachineName) {
  control_->machine.reset();
  EXPECT_EQ(SystemUtilities::getDeviceType(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getRealDeviceType(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getDeviceTypeAndReal(), "Not Available");
  EXPECT_FALSE(SystemUtilities::isIPhone());
  EXPECT_FALSE(SystemUtilities::isIPhone4());
  EXPECT_FALSE(SystemUtilities::isRunningIPad());
}

// isIPhone4 holds for iPhone3,1, iPhone4,1 and iPhone5,1 but not for iPhone5,2 or iPhone1,1. The
// table pins the exact names, so a change to that check must keep these rows.
TEST_F(FactsTest, KindOfDevice) {
  struct Case {
    std::string machine;
    bool iPhone, iPhone4, iPad;
  };
  const Case cases[] = {
      {"iPhone3,1", true, true, false},  {"iPhone4,1", true, true, false},  {"iPhone5,1", true, true, false},
      {"iPhone5,2", true, false, false}, {"iPhone1,1", true, false, false}, {"iPad5,3", false, false, true},
      {"iPad1,1", false, false, true},   {"iPod3,1", false, false, false},  {"i386", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine);
    control_->machine = c.machine;
    EXPECT_EQ(SystemUtilities::isIPhone(), c.iPhone);
    EXPECT_EQ(SystemUtilities::isIPhone4(), c.iPhone4);
    EXPECT_EQ(SystemUtilities::isRunningIPad(), c.iPad);
  }
}

TEST_F(FactsTest, ModelAndSystem) {
  platform::Device::Sources sources;
  sources.model = "iPod touch";
  sources.systemName = "iPhone OS";
  sources.systemVersion = "6.1.3";
  useDevice(sources);
  EXPECT_EQ(SystemUtilities::getModel(), "iPod touch");
  EXPECT_EQ(SystemUtilities::getSystemName(), "iPhone OS");
  // getName answers the same as getSystemName, not the device's own name.
  EXPECT_EQ(SystemUtilities::getName(), SystemUtilities::getSystemName());
  EXPECT_EQ(SystemUtilities::getSystemVersion(), "6.1.3");
}

TEST_F(FactsTest, Multitasking) {
  // A device that gives no answer counts as not multitasking.
  const std::pair<std::optional<bool>, bool> cases[] = {{true, true}, {false, false}, {std::nullopt, false}};
  for (const auto& [answer, expected] : cases) {
    platform::Device::Sources sources;
    sources.multitaskingSupported = answer;
    useDevice(sources);
    EXPECT_EQ(SystemUtilities::doesSupportMultitasking(), expected);
  }
}

TEST_F(FactsTest, ProximitySensor) {
  platform::Device::Sources sources;
  // Sources with nothing set give a device without the sensor.
  auto without = useDevice(sources);
  EXPECT_FALSE(SystemUtilities::isProximitySensorAvailable());

  sources.hasProximitySensor = true;
  auto with = useDevice(sources);
  EXPECT_TRUE(SystemUtilities::isProximitySensorAvailable());
  // Monitoring is left on.
  EXPECT_TRUE(with->isProximityMonitoringEnabled());
}

// A count of 1 reads "1 processor core" whatever the active count is. 0 keeps the singular form. 2
// is written "dual". Larger counts give the number and the active count.
TEST_F(FactsTest, ProcessorInfo) {
  struct Case {
    int count, active;
    std::string text;
  };
  const Case cases[] = {
      {1, 1, "1 processor core"},
      {1, 0, "1 processor core"},
      {0, 0, "0 processor core"},
      {2, 1, "dual processor cores (1 active)"},
      {2, 2, "dual processor cores (2 active)"},
      {4, 3, "4 processor cores (3 active)"},
      {64, 64, "64 processor cores (64 active)"},
  };
  for (const auto& c : cases) {
    processInfo_->count = c.count;
    processInfo_->active = c.active;
    EXPECT_EQ(SystemUtilities::getProcessorInfo(), c.text);
  }
}

// The CPU reading is cut to whole megahertz, and a quotient of 0 is written "1 GHz" (0 and 999999
// Hz). Negative readings are printed raw with " MHz" after them, down to INT32_MIN. 2147483647 Hz
// cuts to 2147 MHz.
TEST_F(FactsTest, Frequencies) {
  const std::pair<std::int32_t, std::string> cpu[] = {
      {0, "1 GHz"},        {999999, "1 GHz"},      {1000000, "1 MHz"}, {1300000000, "1300 MHz"},
      {-5, "-5 MHz"},      {std::numeric_limits<std::int32_t>::max(), "2147 MHz"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648 MHz"},
  };
  for (const auto& [hertz, text] : cpu) {
    control_->hardware[platform::kHwCpuFreq] = hertz;
    EXPECT_EQ(SystemUtilities::getCPUFrequency(), text) << hertz;
  }
  // The bus reading has no "1 GHz" case: 999999 Hz cuts to "0 MHz". Negative readings are printed
  // raw here as well.
  const std::pair<std::int32_t, std::string> bus[] = {
      {100000000, "100 MHz"}, {0, "0 MHz"}, {999999, "0 MHz"}, {-5, "-5 MHz"}};
  for (const auto& [hertz, text] : bus) {
    control_->hardware[platform::kHwBusFreq] = hertz;
    EXPECT_EQ(SystemUtilities::getBusFrequency(), text) << hertz;
  }
  // No reading gives no text rather than a made-up frequency.
  control_->hardware.clear();
  EXPECT_EQ(SystemUtilities::getCPUFrequency(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getBusFrequency(), std::nullopt);
}

// Each accessory is named by its first field, by its second when the first is empty, and by "?"
// when both are. The names are joined with ", ".
TEST_F(FactsTest, Accessories) {
  EXPECT_EQ(SystemUtilities::getAccessoryInfo(), "None connected");
  accessories_->accessories = {{"Dock", "Apple"}, {"", ""}, {"", "Acme"}};
  EXPECT_EQ(SystemUtilities::getAccessoryInfo(), "Dock, ?, Acme connected");
  accessories_->accessories = {{"", ""}};
  EXPECT_EQ(SystemUtilities::getAccessoryInfo(), "? connected");
}

// Points the device at a temporary power-supply folder. battery() fills the folder with one BAT0
// entry holding type, capacity and status files.
class BatteryFactsTest : public FactsTest {
 protected:
  void SetUp() override {
    FactsTest::SetUp();
    folder_ = platform::AppFolders::tmp() / "facts-power";
    fs::remove_all(folder_);
    platform::Device::Sources sources;
    sources.powerSupplyFolder = folder_;
    device_ = useDevice(sources);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    FactsTest::TearDown();
  }
  void battery(const std::string& capacity, const std::string& status) {
    // The folder is cleared first, so each call leaves exactly one battery with the given
    // readings.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "BAT0");
    std::ofstream(folder_ / "BAT0" / "type") << "Battery\n";
    std::ofstream(folder_ / "BAT0" / "capacity") << capacity << "\n";
    std::ofstream(folder_ / "BAT0" / "status") << status << "\n";
  }
  fs::path folder_;
  std::shared_ptr<platform::Device> device_;
};

// Reading the level switches battery monitoring on as a side effect. A capacity of "85" gives
// 0.85.
TEST_F(BatteryFactsTest, LevelSwitchesMonitoringOn) {
  battery("85", "Discharging");
  EXPECT_FALSE(device_->isBatteryMonitoringEnabled());
  EXPECT_FLOAT_EQ(SystemUtilities::getBatteryLevel(), 0.85F);
  EXPECT_TRUE(device_->isBatteryMonitoringEnabled());
}

TEST_F(BatteryFactsTest, LevelInfo) {
  struct Case {
    std::string capacity, status, text;
  };
  // Status texts map as follows: Discharging gives "discharging", Full gives "plugged in and
  // charged", Charging gives "plugged in and charging". Any other status gives "unknown".
  const Case cases[] = {
      {"85", "Discharging", "85% (discharging)"},
      {"100", "Full", "100% (plugged in and charged)"},
      {"50", "Charging", "50% (plugged in and charging)"},
      {"0", "Discharging", "0% (discharging)"},
      {"7", "Unknown", "7% (unknown)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    battery(c.capacity, c.status);
    EXPECT_EQ(SystemUtilities::getBatteryLevelInfo(), c.text);
  }
  // No battery: level -1 and the unknown state.
  fs::remove_all(folder_);
  // With no battery entry the level is -1, yet the text below shows 0% rather than a negative
  // share.
  EXPECT_EQ(SystemUtilities::getBatteryLevel(), -1.0F);
  EXPECT_EQ(SystemUtilities::getBatteryLevelInfo(), "0% (unknown)");
}

// The local zone is UTC for the uptime tests, so that no change of summer time falls
// inside the span they count.
class UptimeFactsTest : public FactsTest {
 protected:
  // The previous TZ is saved so TearDown can restore it, or unset it if there was none. tzset
  // makes the C library's local-time calls see the change.
  void SetUp() override {
    FactsTest::SetUp();
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    FactsTest::TearDown();
  }
  std::optional<std::string> savedZone_;
};

TEST_F(UptimeFactsTest, DaysHoursAndMinutes) {
  // 3·86400 + 4·3600 + 12·60 + 30 = 274350 seconds. The 30 seconds under a whole minute do not
  // appear in the text.
  processInfo_->uptime = 3 * 86400 + 4 * 3600 + 12 * 60 + 30;
  long days = -1;
  long hours = -1;
  long mins = -1;
  // The raw seconds are returned unchanged, and the days, hours and minutes go to the
  // out-parameters.
  EXPECT_EQ(SystemUtilities::uptime(&days, &hours, &mins), processInfo_->uptime);
  EXPECT_EQ(days, 3);
  EXPECT_EQ(hours, 4);
  EXPECT_EQ(mins, 12);
  EXPECT_EQ(SystemUtilities::getSystemUptime(), "3d 4h 12min");
}

TEST_F(UptimeFactsTest, Spans) {
  // Fractions of a minute are cut, not rounded: 59.9 s reads 0 min and 86399.5 s reads 23h 59min.
  // Days do not wrap at a year (400d). Negative and NaN readings both give all zeros.
  const std::pair<double, std::string> cases[] = {
      {0, "0d 0h 0min"},          {59.9, "0d 0h 0min"},           {60.5, "0d 0h 1min"},
      {86399.5, "0d 23h 59min"},  {86400.5, "1d 0h 0min"},        {400 * 86400.0 + 61, "400d 0h 1min"},
      {-5, "0d 0h 0min"},         {std::nan(""), "0d 0h 0min"},
  };
  for (const auto& [seconds, text] : cases) {
    processInfo_->uptime = seconds;
    EXPECT_EQ(SystemUtilities::getSystemUptime(), text) << seconds;
  }
  // A reading longer than the clock's whole span counts from the clock's start.
  processInfo_->uptime = 1e300;
  long days = 0;
  // The return value is still the raw reading; only the split into days is held to the clock's
  // range.
  EXPECT_EQ(SystemUtilities::uptime(&days, nullptr, nullptr), 1e300);
  EXPECT_GT(days, 365L * 40);
  EXPECT_LT(days, 365L * 1000);
  // Out-parameters are optional.
  processInfo_->uptime = 100;
  EXPECT_EQ(SystemUtilities::uptime(nullptr, nullptr, nullptr), 100);
}

// ---------------------------------------------------------------------------------------
// Processes.

class ProcessFactsTest : public FactsTest {
 protected:
  // getProcessInfo's answer and what it printed on standard error.
  std::pair<std::optional<std::vector<std::string>>, std::string> run() {
    // Capture must be started before the call and collected after it. GetCapturedStderr also ends
    // the capture for the next run.
    testing::internal::CaptureStderr();
    auto list = SystemUtilities::getProcessInfo();
    return {list, testing::internal::GetCapturedStderr()};
  }
};

TEST_F(ProcessFactsTest, RecordsLastFirstWithTheirParents) {
  // Each entry reads pid, command, parent pid, estimated CPU, state number and flags in decimal;
  // for example 0x4104 prints as 16644. Pid 99 has no parent entry, so its parent is -1. The list
  // comes back in reverse table order.
  control_->processes = {ScriptedControl::process(1, "launchd", 12, platform::kProcessSleeping, 0x4004),
                         ScriptedControl::process(57, "SpringBoard", 3400, platform::kProcessRunnable, 0x4104),
                         ScriptedControl::process(99, "gone", 0, platform::kProcessZombie, 0)};
  control_->parents = {{1, 0}, {57, 1}};
  const auto [list, printed] = run();
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<std::string>{"99,gone,-1,0,5,0", "57,SpringBoard,1,3400,2,16644",
                                             "1,launchd,0,12,3,16388"}));
  EXPECT_EQ(printed, "");
}

TEST_F(ProcessFactsTest, CommandNameFillingItsField) {
  auto record = ScriptedControl::process(7, "", 0, platform::kProcessSleeping, 0);
  // The 17 x's expected below show the name is read only up to the field's size, not up to a zero
  // byte.
  std::memset(record.kp_proc.p_comm, 'x', sizeof record.kp_proc.p_comm);  // no terminating zero
  control_->processes = {record};
  const auto [list, printed] = run();
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<std::string>{"7," + std::string(17, 'x') + ",-1,0,3,0"}));
}

TEST_F(ProcessFactsTest, ListThatGrowsIsAskedAgain) {
  // With three ENOMEM answers before success, the table is read four times and nothing is printed.
  control_->processes = {ScriptedControl::process(1, "init", 0, 3, 0)};
  control_->listGrowsTimes = 3;
  const auto [list, printed] = run();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ(control_->dataCalls, 4);
  EXPECT_EQ(printed, "");
}

TEST_F(ProcessFactsTest, FailedSizeQueryStillFindsRoom) {
  // The size query's result is not looked at: with no size to start from, the room still
  // grows until the list fits.
  for (int i = 0; i < 20; ++i) control_->processes.push_back(ScriptedControl::process(100 + i, "p", 0, 3, 0));
  // Only the null-buffer size query fails here. Pid 119 comes first because the list is returned
  // last record first.
  control_->sizeCallResult = -1;
  const auto [list, printed] = run();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 20u);
  EXPECT_EQ(list->front().rfind("119,p,", 0), 0u);
}

TEST_F(ProcessFactsTest, PartRecordAtTheEndIsLeftOut) {
  control_->processes = {ScriptedControl::process(1, "init", 0, 3, 0), ScriptedControl::process(2, "kthreadd", 0, 3, 0)};
  // Half a record of extra bytes is ignored, and only the two whole records are listed.
  control_->extraBytes = sizeof(ProcessRecord) / 2;
  const auto [list, printed] = run();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);
}

TEST_F(ProcessFactsTest, Failures) {
  struct Case {
    std::string name;
    std::function<void(ScriptedControl&)> setUp;
    std::string printed;
  };
  // A failing read and a table that never fits give the same message, so repeated ENOMEM must end
  // the retries at some bound. An empty table and one holding only a partial record give "Error:
  // getProcessInfo.". Each printed line starts with its message and ": " and ends in a line feed.
  const std::vector<Case> cases = {
      {"call fails", [](ScriptedControl& c) { c.listFailure = EPERM; }, "Error: sysctl(KERN_PROC) failed."},
      {"never fits", [](ScriptedControl& c) { c.listAlwaysGrows = true; }, "Error: sysctl(KERN_PROC) failed."},
      {"no records", [](ScriptedControl&) {}, "Error: getProcessInfo."},
      {"only a part record", [](ScriptedControl& c) { c.extraBytes = 10; }, "Error: getProcessInfo."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *control_ = ScriptedControl();
    c.setUp(*control_);
    const auto [list, printed] = run();
    EXPECT_FALSE(list);
    EXPECT_EQ(printed.rfind(c.printed + ": ", 0), 0u) << printed;
    EXPECT_EQ(printed.back(), '\n');
  }
}

TEST_F(ProcessFactsTest, ParentProcess) {
  control_->parents = {{57, 1}, {1, 0}};
  // An unknown pid and a failed call both give -1.
  EXPECT_EQ(SystemUtilities::getParentPID(57), 1);
  EXPECT_EQ(SystemUtilities::getParentPID(1), 0);
  EXPECT_EQ(SystemUtilities::getParentPID(58), -1);
  control_->parentCallFails = true;
  EXPECT_EQ(SystemUtilities::getParentPID(57), -1);
}

// No facility is replaced here, so this runs against the machine itself: the test's own process
// must be listed with its real parent.
TEST(ProcessOnThisMachineTest, OwnProcessIsListedWithItsParent) {
  EXPECT_EQ(SystemUtilities::getParentPID(getpid()), getppid());
  const auto list = SystemUtilities::getProcessInfo();
  ASSERT_TRUE(list);
  const std::string prefix = std::to_string(getpid()) + ",";
  bool found = false;
  for (const auto& entry : *list) {
    if (entry.rfind(prefix, 0) != 0) continue;
    found = true;
    EXPECT_THAT(entry, HasSubstr("," + std::to_string(getppid()) + ","));
  }
  EXPECT_TRUE(found);
}

// ---------------------------------------------------------------------------------------
// Carrier and country.

TEST_F(FactsTest, NoCarrier) {
  // Missing carrier facts appear as "(null)" in the combined text, and getCellIMSI gives an empty
  // string. Only one log line is written, and it comes from the mobile-network-code lookup.
  LogWatch log;
  EXPECT_EQ(SystemUtilities::getCarrierName(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getCarrierMobileCountryCode(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getCarrierISOCountryCode(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getCarrierMobileNetworkCode(), std::nullopt);
  EXPECT_FALSE(SystemUtilities::doesCarrierAllowVOIP());
  EXPECT_EQ(SystemUtilities::getCellIMSI(), "");
  EXPECT_EQ(SystemUtilities::getCarrierInfo(), "(null) (null) (VOIP not allowed)");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"carrier mobile network code is (null)"}));
}

TEST_F(FactsTest, Carrier) {
  // The fields are, in order: name, mobile country code, mobile network code, ISO country code,
  // and whether VOIP is allowed.
  telephony_->carrier = platform::Carrier{"China Mobile", "460", "00", "cn", true};
  LogWatch log;
  EXPECT_EQ(SystemUtilities::getCarrierName(), "China Mobile");
  EXPECT_EQ(SystemUtilities::getCarrierMobileCountryCode(), "460");
  EXPECT_EQ(SystemUtilities::getCarrierISOCountryCode(), "cn");
  EXPECT_EQ(SystemUtilities::getCarrierMobileNetworkCode(), "00");
  EXPECT_TRUE(SystemUtilities::doesCarrierAllowVOIP());
  // The bundled country table names the country.
  EXPECT_EQ(SystemUtilities::getCarrierInfo(), "China Mobile China (VOIP allowed)");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"carrier mobile network code is 00"}));
  EXPECT_EQ(SystemUtilities::getCellIMSI(),
            R"({"Carriername":"China Mobile","MobileCountryCode":"460","MobileNetworkCode":"00",)"
            R"("ISOCountryCode":"cn","AllowsVOIP":"YES"})");

  // A country code missing from the table shows "(null)" in place of the country.
  telephony_->carrier = platform::Carrier{"Local", "999", "01", "xx", false};
  EXPECT_EQ(SystemUtilities::getCarrierInfo(), "Local (null) (VOIP not allowed)");
}

TEST_F(FactsTest, CarrierFactsNotGivenAreLeftOutOfTheJson) {
  telephony_->carrier = platform::Carrier{std::nullopt, "310", std::nullopt, "us", false};
  const auto facts = platform::Json::parse(SystemUtilities::getCellIMSI());
  // AllowsVOIP is written as "NO" here even though the other absent facts are left out.
  EXPECT_EQ(facts, platform::Json::parse(R"({"MobileCountryCode":"310","ISOCountryCode":"us","AllowsVOIP":"NO"})"));
  // A carrier text that is not UTF-8 still gives a JSON text.
  telephony_->carrier = platform::Carrier{std::string("Bad\xff"), std::nullopt, std::nullopt, std::nullopt, false};
  // Only that the output parses as JSON is checked, not how the bad byte was written.
  EXPECT_TRUE(platform::Json::accept(SystemUtilities::getCellIMSI()));
}

// Points the bundle's resources at an empty temporary folder and resets the loaded table, so every
// test starts unloaded. write() replaces the codes file.
class CountryFactsTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::Bundle::mainBundle().resourcePath();
    folder_ = platform::AppFolders::tmp() / "facts-resources";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    platform::Bundle::mainBundle().setResourcePath(folder_);
    // The table is loaded once per process (LoadedOnceForTheProcess), so without this reset one
    // test's table would answer in the next.
    SystemUtilities::resetCountryTableForTesting();
  }
  void TearDown() override {
    platform::Bundle::mainBundle().setResourcePath(saved_);
    SystemUtilities::resetCountryTableForTesting();
    fs::remove_all(folder_);
  }
  void write(const std::string& text) { std::ofstream(folder_ / "country_codes.txt", std::ios::binary) << text; }

  fs::path saved_;
  fs::path folder_;
};

TEST_F(CountryFactsTest, TwoLinesWithoutAFinalLineFeed) {
  // A last line without a line feed still counts as a line.
  write("460 China\n310 United States");
  EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
  EXPECT_EQ(SystemUtilities::getCountry("310"), "United States");
  EXPECT_EQ(SystemUtilities::getCountry("999"), std::nullopt);
  EXPECT_EQ(SystemUtilities::getCountry(std::nullopt), std::nullopt);
  EXPECT_EQ(SystemUtilities::getMCC_country("310"), "United States");
}

TEST_F(CountryFactsTest, FinalLineFeedFailsTheLoading) {
  // The final line feed leaves an empty last line. Too short a line fails the whole file, so not
  // even "460" is found.
  write("460 China\n310 United States\n");
  EXPECT_EQ(SystemUtilities::getCountry("460"), std::nullopt);
  EXPECT_EQ(SystemUtilities::getCountry("310"), std::nullopt);
  // Still unloaded: a mended file is read at the next lookup.
  write("460 China\n310 United States");
  EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
}

TEST_F(CountryFactsTest, NoFileLeavesTheTableUnloaded) {
  // A missing file leaves the table unloaded rather than loaded empty, so the file written
  // afterwards is read at the next lookup.
  EXPECT_EQ(SystemUtilities::getCountry("460"), std::nullopt);
  SystemUtilities::loadCodes();
  EXPECT_EQ(SystemUtilities::getMCC_country("460"), std::nullopt);
  write("460 China");
  EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
}

// Once loaded, lookups do not read the file again: the rewrite is ignored until loadCodes is
// called.
TEST_F(CountryFactsTest, LoadedOnceForTheProcess) {
  write("460 China");
  EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
  write("460 Elsewhere\n234 United Kingdom");
  EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
  EXPECT_EQ(SystemUtilities::getCountry("234"), std::nullopt);
  // loadCodes itself loads again.
  SystemUtilities::loadCodes();
  EXPECT_EQ(SystemUtilities::getCountry("234"), "United Kingdom");
}

// Loading again replaces the table only with a whole new one: a file that has gone or
// cannot be taken leaves the loaded table answering.
TEST_F(CountryFactsTest, AFailedLoadAfterAGoodOneKeepsTheTable) {
  write("460 China");
  ASSERT_EQ(SystemUtilities::getCountry("460"), "China");
  // The three broken files are a short last line, a final line feed, and a name that is not UTF-8.
  for (const char* broken : {"460 Elsewhere\n31", "234 United Kingdom\n", "460 Ch\xffna"}) {
    SCOPED_TRACE(broken);
    write(broken);
    SystemUtilities::loadCodes();
    EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
    EXPECT_EQ(SystemUtilities::getCountry("234"), std::nullopt);
  }
  // Removing the file and loading again must still leave the earlier table answering.
  fs::remove(folder_ / "country_codes.txt");
  SystemUtilities::loadCodes();
  EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
}

TEST_F(CountryFactsTest, LinesAndTheirSlices) {
  struct Case {
    std::string file, code;
    std::optional<std::string> country;
  };
  const Case cases[] = {
      {"460 China\n31", "460", std::nullopt},             // a line shorter than four characters
      {"460 China\n310", "460", std::nullopt},            // three characters: no separator
      {"460 China\n310 ", "310", ""},                     // four: an empty name
      {"460\tChina", "460", "China"},                     // any separator
      {"460 中国\n310 United States", "460", "中国"},      // names in any script
      {"4é0 Somewhere", "4é0", "Somewhere"},              // characters, not bytes
      {"460 China\r\n310 X", "460", "China\r"},           // only line feeds end lines
      {"460 First\n460 Second", "460", "First"},          // the first code wins
      {"", "460", std::nullopt},                          // an empty file is one empty line
      {std::string("460 Ch\xffna"), "460", std::nullopt}, // not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The reset before each row makes every file load fresh; otherwise the first row's table would
    // answer all of them.
    SystemUtilities::resetCountryTableForTesting();
    write(c.file);
    EXPECT_EQ(SystemUtilities::getCountry(c.code), c.country);
  }
}

// Checks the file shipped with the app against the rules the loader keeps: no final line feed, and
// every line made of three digits, a space and a name of at least one character.
TEST(BundledCountryCodesTest, EveryLineIsAnEntry) {
  const auto path = platform::Bundle::mainBundle().pathForResource("country_codes", "txt");
  ASSERT_TRUE(path);
  std::ifstream in(*path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  std::size_t start = 0;
  // The loop goes one step past a line feed: for "460 China" (9 bytes), find gives npos, end
  // becomes 9, the whole text is one line, and start 10 ends the loop.
  while (start <= text.size()) {
    const auto end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    EXPECT_GE(line.size(), 5u) << line;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[0])) && std::isdigit(static_cast<unsigned char>(line[1])) &&
                std::isdigit(static_cast<unsigned char>(line[2])))
        << line;
    EXPECT_EQ(line[3], ' ') << line;
    start = end + 1;
  }
  // The reset makes the table load from the shipped file, not from whatever an earlier test left
  // behind.
  SystemUtilities::resetCountryTableForTesting();
  EXPECT_EQ(SystemUtilities::getCountry("460"), "China");
  EXPECT_EQ(SystemUtilities::getCountry("310"), "United States");
  EXPECT_EQ(SystemUtilities::getCountry("234"), "United Kingdom");
  EXPECT_EQ(SystemUtilities::getCountry("440"), "Japan");
  EXPECT_EQ(SystemUtilities::getCountry("000"), std::nullopt);
}

// ---------------------------------------------------------------------------------------
// Storage.

TEST_F(FactsTest, StorageOfTheHomesFileSystem) {
  // The injected reader records which path it was asked for, so the test can require the home
  // folder's file system.
  std::optional<std::filesystem::path> asked;
  platform::FileSystemAttributes::setReaderForTesting([&](const std::filesystem::path& path, std::error_code& error) {
    asked = path;
    error.clear();
    return platform::FileSystemAttributes{35651584000LL, 13249974108LL};
  });
  EXPECT_EQ(SystemUtilities::getlDiskSpace(), 35651584000LL);
  EXPECT_EQ(asked, platform::AppFolders::home());
  EXPECT_EQ(SystemUtilities::getlFreeDiskSpace(), 13249974108LL);
  // 35651584000 / 2^30 = 33.203 gives "33.20 GB". 13249974108 / 2^30 gives "12.34 GB". Their
  // ratio, 0.3716, gives 37%.
  EXPECT_EQ(SystemUtilities::getDiskSpace(), "33.20 GB");
  EXPECT_EQ(SystemUtilities::getFreeDiskSpace(), "12.34 GB");
  EXPECT_EQ(SystemUtilities::getFreeDiskSpacePct(), "37%");
  EXPECT_EQ(SystemUtilities::getFreeDiskSpaceAndPct(), "12.34 GB (37%)");
}

TEST_F(FactsTest, FreePercentageIsCutNotRounded) {
  // 2/3 of the space free reads 66%, not 67%. INT64_MAX·100 cannot be held in 64 bits, yet half of
  // INT64_MAX gives 49%, just under one half cut down.
  const std::tuple<std::int64_t, std::int64_t, std::string> cases[] = {
      {3, 2, "66%"}, {3, 1, "33%"}, {100, 100, "100%"}, {100, 0, "0%"},
      {0, 0, "0%"},  // no total: no share
      {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() / 2, "49%"},
  };
  for (const auto& testCase : cases) {
    const auto& [size, free, text] = testCase;
    // Before C++20 a lambda cannot capture structured bindings by name, so size and free are
    // copied through init-captures.
    platform::FileSystemAttributes::setReaderForTesting([size = size, free = free](const std::filesystem::path&, std::error_code&) {
      return platform::FileSystemAttributes{size, free};
    });
    EXPECT_EQ(SystemUtilities::getFreeDiskSpacePct(), text) << size << " " << free;
  }
}

TEST_F(FactsTest, UnreadableStorage) {
  // The reader fails with a permission error. The numbers then read 0, the texts are empty, and
  // the share is "0%".
  platform::FileSystemAttributes::setReaderForTesting([](const std::filesystem::path&, std::error_code& error) {
    error = std::make_error_code(std::errc::permission_denied);
    return std::optional<platform::FileSystemAttributes>();
  });
  EXPECT_EQ(SystemUtilities::getlDiskSpace(), 0);
  EXPECT_EQ(SystemUtilities::getlFreeDiskSpace(), 0);
  EXPECT_EQ(SystemUtilities::getDiskSpace(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getFreeDiskSpace(), std::nullopt);
  EXPECT_EQ(SystemUtilities::getFreeDiskSpacePct(), "0%");
  EXPECT_EQ(SystemUtilities::getFreeDiskSpaceAndPct(), "(null) (0%)");
}

// Runs against the machine itself, so only ranges and the shape of the texts are checked.
TEST(StorageOnThisMachineTest, TheHomesFileSystemHasRoom) {
  EXPECT_GT(SystemUtilities::getlDiskSpace(), 0);
  EXPECT_LE(SystemUtilities::getlFreeDiskSpace(), SystemUtilities::getlDiskSpace());
  ASSERT_TRUE(SystemUtilities::getDiskSpace());
  EXPECT_THAT(*SystemUtilities::getDiskSpace(), testing::MatchesRegex("[0-9.,]+ (GB|MB|bytes)"));
  EXPECT_THAT(SystemUtilities::getFreeDiskSpacePct(), testing::MatchesRegex("[0-9]+%"));
}

// ---------------------------------------------------------------------------------------
// Memory.

TEST_F(FactsTest, MemoryInMegabytes) {
  // Total counts free, active, inactive and wired pages (4000), and used counts all but free
  // (3000). Pages times 4096 bytes over 2^20 give megabytes, so 256 purgeable pages are 1 MB. Used
  // 3000·4096 = 12288000 bytes is the number that appears in the log line.
  platform::VmStatistics statistics;
  statistics.free_count = 1000;
  statistics.active_count = 2000;
  statistics.inactive_count = 500;
  statistics.wire_count = 500;
  statistics.purgeable_count = 256;
  host_->statistics = statistics;
  LogWatch log;
  EXPECT_DOUBLE_EQ(SystemUtilities::getTotalMemory(), 4000 * 4096 / 1048576.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getUsedMemory(), 3000 * 4096 / 1048576.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getFreeMemory(), 1000 * 4096 / 1048576.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getActiveMemory(), 2000 * 4096 / 1048576.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getInActiveMemory(), 500 * 4096 / 1048576.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getWiredMemory(), 500 * 4096 / 1048576.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getPurgableMemory(), 1.0);
  const std::string usage = "used: 12288000 free: 4096000 total: 16384000";
  // Two of the calls above each write one usage line in bytes.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{usage, usage}));
  // 1000 free pages of 4000 give "25.00%".
  EXPECT_EQ(SystemUtilities::getFreeMemoryPct(), "25.00%");
  EXPECT_EQ(SystemUtilities::getUsedMemoryPct(), "75.00%");
}

// Available memory counts free pages in the virtual-memory page size: 64 · 16384 = 1 MB. Free
// memory uses the host page size: 64 · 4096 = 0.25 MB.
TEST_F(FactsTest, AvailableMemoryCountsInTheVirtualMemoryPageSize) {
  platform::VmStatistics statistics;
  statistics.free_count = 64;
  host_->statistics = statistics;
  host_->virtualPageSize = 16384;
  EXPECT_DOUBLE_EQ(SystemUtilities::getAvailableMemory(), 1.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getFreeMemory(), 0.25);
}

// 4Mi pages · 4096 bytes = 17179869184 bytes, more than 32 bits hold. The megabyte values and the
// logged byte counts must come out whole.
TEST_F(FactsTest, MemoryBeyondFourGigabytesDoesNotWrap) {
  platform::VmStatistics statistics;
  statistics.free_count = 4u * 1024 * 1024;  // 16 GB of 4 KB pages
  statistics.active_count = 4u * 1024 * 1024;
  host_->statistics = statistics;
  LogWatch log;
  EXPECT_DOUBLE_EQ(SystemUtilities::getFreeMemory(), 16384.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getTotalMemory(), 32768.0);
  EXPECT_DOUBLE_EQ(SystemUtilities::getAvailableMemory(), 16384.0);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"used: 17179869184 free: 17179869184 total: 34359738368"}));
  EXPECT_EQ(SystemUtilities::getFreeMemoryPct(), "50.00%");
}

// With no statistics the sizes read 0, but available memory reads 2147483647. The calls below log
// six failures and three zero usage lines between them.
TEST_F(FactsTest, UnreadableMemoryStatistics) {
  LogWatch log;
  EXPECT_EQ(SystemUtilities::getTotalMemory(), 0);
  EXPECT_EQ(SystemUtilities::getFreeMemory(), 0);
  EXPECT_EQ(SystemUtilities::getAvailableMemory(), 2147483647.0);
  EXPECT_EQ(SystemUtilities::getFreeMemoryPct(), "0.00%");
  EXPECT_EQ(SystemUtilities::getUsedMemoryPct(), "0.00%");
  const auto lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Failed to fetch vm statistics"), 6);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "used: 0 free: 0 total: 0"), 3);
}

// With no host page size, pages are counted in the virtual-memory page size: 256 · 4096 bytes = 1
// MB.
TEST_F(FactsTest, HostPageSizeMissingFallsBackToTheVirtualMemoryPageSize) {
  platform::VmStatistics statistics;
  statistics.free_count = 256;
  host_->statistics = statistics;
  host_->pageSize.reset();
  host_->virtualPageSize = 4096;
  EXPECT_DOUBLE_EQ(SystemUtilities::getFreeMemory(), 1.0);
}

// Runs against the machine itself: only consistency and the "NN.NN%" shape are checked.
TEST(MemoryOnThisMachineTest, CountersAddUp) {
  EXPECT_GT(SystemUtilities::getTotalMemory(), 0);
  EXPECT_LE(SystemUtilities::getFreeMemory(), SystemUtilities::getTotalMemory());
  EXPECT_THAT(SystemUtilities::getFreeMemoryPct(), testing::MatchesRegex("[0-9]+\\.[0-9][0-9]%"));
}

// ---------------------------------------------------------------------------------------
// Formatting.

TEST(FormatFactsTest, Bytes) {
  // At 2^30 bytes and above, the value is written in GB with two decimals. At 2^20 and above it is
  // written in MB. Below that, grouped bytes are written. 1073741823 rounds to "1024.00 MB"
  // without moving up to GB. Negative values stay in bytes.
  const std::pair<std::int64_t, std::string> cases[] = {
      {1073741824, "1.00 GB"},     {1073741823, "1024.00 MB"}, {1048576, "1.00 MB"},
      {1048575, "1,048,575 bytes"}, {1023, "1,023 bytes"},      {0, "0 bytes"},
      {-1, "-1 bytes"},             {-5000000, "-5,000,000 bytes"}, {13249974108, "12.34 GB"},
      {std::numeric_limits<std::int64_t>::max(), "8589934592.00 GB"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(SystemUtilities::formatBytes2(bytes), text) << bytes;
    // The 32-bit and double forms are checked only on rows that fit in an int32.
    if (bytes >= std::numeric_limits<std::int32_t>::min() && bytes <= std::numeric_limits<std::int32_t>::max()) {
      EXPECT_EQ(SystemUtilities::formatBytes(static_cast<std::int32_t>(bytes)), text) << bytes;
      EXPECT_EQ(SystemUtilities::formatDBytes(static_cast<double>(bytes)), text) << bytes;
    }
  }
  // 2147483647 / 2^30 = 1.99999… rounds to "2.00 GB".
  EXPECT_EQ(SystemUtilities::formatBytes(std::numeric_limits<std::int32_t>::max()), "2.00 GB");
}

TEST(FormatFactsTest, DoubleBytesAreCutToAWholeNumber) {
  // Fractions are cut toward zero before formatting, so 1023.9 bytes reads 1,023 and -0.5 reads 0.
  EXPECT_EQ(SystemUtilities::formatDBytes(1023.9), "1,023 bytes");
  EXPECT_EQ(SystemUtilities::formatDBytes(-0.5), "0 bytes");
  EXPECT_EQ(SystemUtilities::formatDBytes(1536.0 * 1024), "1.50 MB");
  // Beyond the 32-bit range the number is held to it; what is no number counts as 0.
  EXPECT_EQ(SystemUtilities::formatDBytes(-1e300), "-2,147,483,648 bytes");
  EXPECT_EQ(SystemUtilities::formatDBytes(std::nan("")), "0 bytes");
  // Infinity is not held to the 32-bit range: it reaches the GB branch and prints as "inf".
  EXPECT_EQ(SystemUtilities::formatDBytes(std::numeric_limits<double>::infinity()), "inf GB");
}

TEST(FormatFactsTest, NumbersGroupedByThrees) {
  // INT64_MIN has no positive counterpart in 64 bits, yet it must still be grouped correctly.
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(SystemUtilities::formatNumber2(number), text);
    if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
      EXPECT_EQ(SystemUtilities::formatNumber(static_cast<std::int32_t>(number)), text);
    }
  }
  EXPECT_EQ(SystemUtilities::formatNumber(std::numeric_limits<std::int32_t>::min()), "-2,147,483,648");
}

// ---------------------------------------------------------------------------------------
// Network interfaces.

in_addr ipv4(const char* text) {
  // The address starts zeroed, so a text inet_pton cannot read leaves it unchanged at zero.
  in_addr address{};
  inet_pton(AF_INET, text, &address);
  return address;
}

// Builds an IPv4 record with no hardware bytes. link() builds a link-level record that carries
// only hardware bytes.
platform::InterfaceAddress inet(const std::string& name, const char* address) {
  return {name, platform::kAfInet, ipv4(address), {}};
}

platform::InterfaceAddress link(const std::string& name, std::vector<std::uint8_t> hardware) {
  return {name, platform::kAfLink, {}, std::move(hardware)};
}

class ScriptedInterfaces : public platform::InterfaceConfiguration {
 public:
  // Turned into the raw configuration answer by configurationRecords on each request.
  std::vector<platform::InterfaceAddress> records;  // the configuration records, in order
  // Sent verbatim, so tests can hand over malformed or truncated answers.
  std::optional<std::vector<std::uint8_t>> rawRecords;  // bytes instead of `records`
  std::optional<int> claimedLength;                     // a length answered instead of the real one
  std::map<std::string, std::int16_t> flags;            // absent: the flags request fails
  std::map<std::string, std::string> netmasks;          // absent: the netmask request fails
  // The default empty list is a successful answer with no interfaces. Resetting it makes the call
  // fail with EACCES.
  std::optional<std::vector<platform::InterfaceAddress>> addresses = std::vector<platform::InterfaceAddress>{};
  bool socketFails = false;
  bool configurationFails = false;
  int opened = 0;
  int closed = 0;
  std::vector<std::string> netmaskNames;

  // Only IPv4 datagram sockets are given. Descriptors count up from 100, and `opened` counts
  // successes only.
  int socket(int domain, int type, int) override {
    if (socketFails || domain != platform::kAfInet || type != SOCK_DGRAM) {
      errno = EMFILE;
      return -1;
    }
    return 100 + opened++;
  }

  int ioctl(int, unsigned long request, void* argument) override {
    if (request == platform::kSiocGifConf) {
      if (configurationFails) {
        errno = EINVAL;
        return -1;
      }
      auto* buffer = static_cast<platform::InterfaceConfigurationBuffer*>(argument);
      const auto bytes = rawRecords ? *rawRecords : configurationRecords(records);
      // At most the caller's buffer is filled. claimedLength then overrides the length reported
      // back, so the answer can claim more or less than was written.
      const std::size_t length = std::min(bytes.size(), static_cast<std::size_t>(buffer->length));
      if (length > 0) std::memcpy(buffer->buffer, bytes.data(), length);
      buffer->length = claimedLength.value_or(static_cast<int>(length));
      return 0;
    }
    auto* one = static_cast<platform::InterfaceRequest*>(argument);
    // The name is read up to the field's size even without a terminating zero.
    const std::string name(one->name, strnlen(one->name, sizeof one->name));
    if (request == platform::kSiocGifFlags) {
      const auto found = flags.find(name);
      if (found == flags.end()) {
        errno = ENXIO;
        return -1;
      }
      one->setFlags(found->second);
      return 0;
    }
    if (request == platform::kSiocGifNetmask) {
      // Every name asked for is recorded, including names whose request then fails.
      netmaskNames.push_back(name);
      const auto found = netmasks.find(name);
      if (found == netmasks.end()) {
        errno = ENXIO;
        return -1;
      }
      platform::InternetSocketAddress mask;
      mask.sin_addr = ipv4(found->second.c_str());
      one->setInternetAddress(mask);
      return 0;
    }
    // Any other request is refused with ENOTTY.
    errno = ENOTTY;
    return -1;
  }

  int close(int) override {
    ++closed;
    return 0;
  }

  std::optional<std::vector<platform::InterfaceAddress>> interfaceAddresses() override {
    // errno is set only on failure, as the caller reads it to log the reason.
    if (!addresses) errno = EACCES;
    return addresses;
  }
};

class NetworkFactsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::InterfaceConfiguration::setCurrent(interfaces_);
    // The cellular address is kept between calls (CellularNetwork), so it is reset around each
    // test.
    SystemUtilities::resetCellAddressForTesting();
  }
  void TearDown() override {
    platform::InterfaceConfiguration::setCurrent(nullptr);
    platform::CaptiveNetwork::setCurrent(nullptr);
    SystemUtilities::resetCellAddressForTesting();
  }

  // getMacAddresses's list and what it printed on standard error.
  std::pair<std::vector<std::string>, std::string> run() {
    testing::internal::CaptureStderr();
    auto list = SystemUtilities::getMacAddresses();
    return {list, testing::internal::GetCapturedStderr()};
  }

  // A phone's interfaces: loopback, Wi-Fi with an alias and a second address, cellular
  // without a hardware address, a Wi-Fi interface that is down, and a third one up.
  void usePhoneInterfaces() {
    // Expected result: lo0 is dropped as loopback. en0 shows only its first address, with neither
    // the alias nor the second address. pdp_ip0 has no hardware prefix. en1 is left out because
    // its flags lack the up bit. en2 is listed.
    interfaces_->records = {
        link("lo0", {}),
        inet("lo0", "127.0.0.1"),
        link("en0", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}),
        inet("en0", "192.168.1.20"),
        inet("en0:1", "192.168.1.21"),
        inet("en0", "10.0.0.5"),
        inet("pdp_ip0", "10.1.2.3"),
        link("en1", {0x02, 0, 0, 0, 0, 1}),
        inet("en1", "172.16.0.1"),
        link("en2", {0x00, 0x01, 0x02, 0x03, 0x04, 0x05}),
        inet("en2", "172.16.0.2"),
    };
    // Bits other than the up flag are set on purpose; only the up bit decides.
    interfaces_->flags = {{"lo0", platform::kIffUp | 0x8}, {"en0", platform::kIffUp | 0x2}, {"pdp_ip0", 0x11},
                          {"en1", 0x2},                     {"en2", platform::kIffUp}};
  }

  std::shared_ptr<ScriptedInterfaces> interfaces_ = std::make_shared<ScriptedInterfaces>();
};

TEST_F(NetworkFactsTest, InterfacesThatAreUpWithTheirAddresses) {
  usePhoneInterfaces();
  // Hardware bytes are written in upper-case hex before the first address of the same name.
  const auto [list, printed] = run();
  EXPECT_EQ(list, (std::vector<std::string>{"00:1A:2B:3C:4D:5E(Name: en0 IP: 192.168.1.20)",
                                            "(Name: pdp_ip0 IP: 10.1.2.3)",
                                            "00:01:02:03:04:05(Name: en2 IP: 172.16.0.2)"}));
  EXPECT_EQ(printed, "");
  EXPECT_EQ(SystemUtilities::getCellAddress(), "10.1.2.3");
  // Every socket opened is closed again.
  EXPECT_EQ(interfaces_->opened, interfaces_->closed);
  // Two runs in a row give the same list.
  EXPECT_EQ(run().first, list);
}

TEST_F(NetworkFactsTest, LoopbackIsNeverListed) {
  // Both loopback records are dropped even though their flags say up.
  interfaces_->records = {inet("lo0", "127.0.0.1"), inet("en0", "192.168.1.20"), inet("lo1", "127.0.0.1")};
  interfaces_->flags = {{"lo0", 1}, {"en0", 1}, {"lo1", 1}};
  EXPECT_EQ(run().first, (std::vector<std::string>{"(Name: en0 IP: 192.168.1.20)"}));
}

TEST_F(NetworkFactsTest, FlagsThatCannotBeReadCountAsDown) {
  interfaces_->records = {inet("en0", "192.168.1.20"), inet("en3", "192.168.2.1")};
  // en0 has no flags entry, so the flags request fails and en0 counts as down.
  interfaces_->flags = {{"en3", 1}};
  EXPECT_EQ(run().first, (std::vector<std::string>{"(Name: en3 IP: 192.168.2.1)"}));
}

TEST_F(NetworkFactsTest, SingleDigitBytesAreZeroPaddedAndUpperCase) {
  interfaces_->records = {link("en0", {0x00, 0x1a, 0x2b, 0x03, 0x04, 0x05}), inet("en0", "192.168.1.20")};
  interfaces_->flags = {{"en0", 1}};
  EXPECT_EQ(run().first, (std::vector<std::string>{"00:1A:2B:03:04:05(Name: en0 IP: 192.168.1.20)"}));
}

TEST_F(NetworkFactsTest, HardwareAddressGoesToTheFirstEntryOfItsName) {
  // A link record before or after the addresses, a second link record of the same name,
  // and one for a name with no address.
  interfaces_->records = {inet("en0", "192.168.1.20"), link("en0", {1, 2, 3, 4, 5, 6}), link("en0", {9, 9, 9, 9, 9, 9}),
                          link("en9", {7, 7, 7, 7, 7, 7})};
  // The first link record of a name supplies its hardware address, whether it comes before or
  // after the address. Later link records are ignored. A link record whose name has no address
  // adds no entry.
  interfaces_->flags = {{"en0", 1}};
  EXPECT_EQ(run().first, (std::vector<std::string>{"01:02:03:04:05:06(Name: en0 IP: 192.168.1.20)"}));
}

TEST_F(NetworkFactsTest, AtMostThirtyTwoInterfaces) {
  // Forty interfaces are up, but only the first 32 in record order are listed.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "en" + std::to_string(i);
    const std::string address = "10.0." + std::to_string(i) + ".1";
    interfaces_->records.push_back(inet(name, address.c_str()));
    interfaces_->flags[name] = 1;
  }
  const auto [list, printed] = run();
  ASSERT_EQ(list.size(), 32u);
  EXPECT_EQ(list.front(), "(Name: en0 IP: 10.0.0.1)");
  EXPECT_EQ(list.back(), "(Name: en31 IP: 10.0.31.1)");
}

TEST_F(NetworkFactsTest, RecordsRunningPastTheAnswerAreNotRead) {
  usePhoneInterfaces();
  auto bytes = platform::InterfaceConfiguration::configurationRecords({inet("en0", "192.168.1.20")});
  // A second record that claims more room than the answer has left.
  auto cut = platform::InterfaceConfiguration::configurationRecords({link("en0", {1, 2, 3, 4, 5, 6})});
  // Byte 16 of the link record is set to 255.
  cut[16] = 255;
  bytes.insert(bytes.end(), cut.begin(), cut.end());
  // And a few stray bytes after it.
  bytes.push_back(0);
  interfaces_->rawRecords = bytes;
  // Only the whole first record is read; the over-long record and the stray byte add nothing.
  EXPECT_EQ(run().first, (std::vector<std::string>{"(Name: en0 IP: 192.168.1.20)"}));

  // An answer claiming more than the buffer holds is read only as far as the buffer goes
  // (the long record then lies inside it, zeros after the bytes written).
  interfaces_->claimedLength = 1 << 30;
  // Only the end of the entry is checked, because the long record now lies within the buffer and
  // may add a hardware prefix.
  const auto list = run().first;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_THAT(list[0], testing::EndsWith("(Name: en0 IP: 192.168.1.20)"));
  // A negative length means nothing is read.
  interfaces_->claimedLength = -7;
  EXPECT_TRUE(run().first.empty());
}

TEST_F(NetworkFactsTest, LinkRecordWhoseNameLengthLeavesNoAddress) {
  auto bytes = platform::InterfaceConfiguration::configurationRecords({inet("en0", "192.168.1.20")});
  auto link = platform::InterfaceConfiguration::configurationRecords({::ombrix::link("en0", {1, 2, 3, 4, 5, 6})});
  // The link-level address starts 16 bytes into the record. Its name length is set to 200, which
  // points past the record and leaves no hardware bytes to read.
  link[16 + offsetof(platform::LinkLevelAddress, sdl_nlen)] = 200;
  bytes.insert(bytes.end(), link.begin(), link.end());
  interfaces_->rawRecords = bytes;
  interfaces_->flags = {{"en0", 1}};
  // The entry is still listed, only without a hardware prefix.
  EXPECT_EQ(run().first, (std::vector<std::string>{"(Name: en0 IP: 192.168.1.20)"}));
}

TEST_F(NetworkFactsTest, SocketAndRequestFailuresArePrinted) {
  usePhoneInterfaces();
  interfaces_->socketFails = true;
  auto [list, printed] = run();
  EXPECT_TRUE(list.empty());
  // Each failure is printed twice, once by each collecting routine (TableRoutinesOneByOne).
  EXPECT_EQ(printed, "socket failed: " + std::string(std::strerror(EMFILE)) + "\n" + "socket failed: " +
                         std::strerror(EMFILE) + "\n");

  interfaces_->socketFails = false;
  interfaces_->configurationFails = true;
  std::tie(list, printed) = run();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(printed, "ioctl error: " + std::string(std::strerror(EINVAL)) + "\n" + "ioctl error: " +
                         std::strerror(EINVAL) + "\n");
  // When the socket failed nothing was opened. When the request failed, both sockets were opened
  // and both closed again.
  EXPECT_EQ(interfaces_->opened, 2);
  EXPECT_EQ(interfaces_->closed, 2);
}

TEST_F(NetworkFactsTest, TableRoutinesOneByOne) {
  // Each routine opens one socket and closes it before the next routine runs.
  usePhoneInterfaces();
  // Each collecting routine asks on a socket of its own and closes it.
  SystemUtilities::ResetInterfaceTables();
  SystemUtilities::CollectInterfaceAddresses();
  EXPECT_EQ(interfaces_->opened, 1);
  EXPECT_EQ(interfaces_->closed, 1);
  SystemUtilities::CollectHardwareAddresses();
  EXPECT_EQ(interfaces_->opened, 2);
  EXPECT_EQ(interfaces_->closed, 2);
}

TEST_F(NetworkFactsTest, CellularNetwork) {
  interfaces_->records = {inet("en0", "192.168.1.20")};
  // A flags entry for pdp_ip0 alone is not enough; a cellular address record must be present.
  interfaces_->flags = {{"en0", 1}, {"pdp_ip0", 1}};
  EXPECT_FALSE(SystemUtilities::on3GNetwork());
  EXPECT_EQ(SystemUtilities::getCellAddress(), std::nullopt);

  interfaces_->records.push_back(inet("pdp_ip0", "10.1.2.3"));
  EXPECT_TRUE(SystemUtilities::on3GNetwork());
  EXPECT_EQ(SystemUtilities::getCellAddress(), "10.1.2.3");

  // Once seen, the cellular address stays, even when the interface is gone.
  interfaces_->records.pop_back();
  EXPECT_TRUE(SystemUtilities::on3GNetwork());
  EXPECT_EQ(SystemUtilities::getCellAddress(), "10.1.2.3");
}

// Reads interfaceAddresses, not the configuration records: an IPv4 record for en0 counts as Wi-Fi.
TEST_F(NetworkFactsTest, WifiNetwork) {
  EXPECT_FALSE(SystemUtilities::onWifiNetwork());
  interfaces_->addresses = std::vector<platform::InterfaceAddress>{inet("en0", "192.168.1.20")};
  EXPECT_TRUE(SystemUtilities::onWifiNetwork());
}

TEST_F(NetworkFactsTest, AddressOfAnInterface) {
  // Records with no family, or with a family other than IPv4, are skipped, as is the link record.
  interfaces_->addresses = std::vector<platform::InterfaceAddress>{
      {"en0", std::nullopt, {}, {}}, link("en0", {1, 2, 3, 4, 5, 6}), inet("en0", "192.168.1.20"),
      inet("en1", "172.16.0.1"),     {"en0", 10, {}, {}},            inet("en0", "192.168.1.21"),
  };
  // getIPAddress keeps the last address of en0; the interface operations the first.
  EXPECT_EQ(SystemUtilities::getIPAddress(), "192.168.1.21");
  EXPECT_EQ(SystemUtilities::ipAddressForInterface("en0"), "192.168.1.20");
  EXPECT_EQ(SystemUtilities::ipAddressForWifi(), "192.168.1.20");
  EXPECT_EQ(SystemUtilities::getIPAddressForWifi(), "192.168.1.20");
  EXPECT_EQ(SystemUtilities::ipAddressForInterface("en1"), "172.16.0.1");
  EXPECT_EQ(SystemUtilities::ipAddressForInterface("en2"), std::nullopt);
  EXPECT_EQ(SystemUtilities::ipAddressForInterface(std::nullopt), std::nullopt);
}

TEST_F(NetworkFactsTest, NoWifi) {
  interfaces_->addresses = std::vector<platform::InterfaceAddress>{inet("pdp_ip0", "10.1.2.3")};
  // getIPAddress falls back to the text "Not Available", while getIPAddressForWifi gives no value.
  EXPECT_EQ(SystemUtilities::getIPAddress(), "Not Available");
  EXPECT_EQ(SystemUtilities::getIPAddressForWifi(), std::nullopt);
}

TEST_F(NetworkFactsTest, InterfaceListCannotBeHad) {
  interfaces_->addresses.reset();
  LogWatch log;
  EXPECT_EQ(SystemUtilities::getIPAddress(), "Not Available");
  EXPECT_EQ(SystemUtilities::ipAddressForInterface("en0"), std::nullopt);
  // Only one line is logged although two calls failed.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Failed to enumerate interfaces: " + std::string(std::strerror(EACCES))}));
}

TEST_F(NetworkFactsTest, Netmask) {
  interfaces_->netmasks = {{"en0", "255.255.255.0"}, {"averyverylongna", "255.255.0.0"}};
  EXPECT_EQ(SystemUtilities::netmaskForInterface("en0"), "255.255.255.0");
  EXPECT_EQ(SystemUtilities::netmaskForWifi(), "255.255.255.0");
  EXPECT_EQ(SystemUtilities::getNetmaskForWifi(), "255.255.255.0");
  // At most 15 bytes of the name are sent.
  EXPECT_EQ(SystemUtilities::netmaskForInterface("averyverylongname"), "255.255.0.0");
  EXPECT_EQ(interfaces_->netmaskNames.back(), "averyverylongna");
  EXPECT_EQ(SystemUtilities::netmaskForInterface(std::nullopt), std::nullopt);
  EXPECT_EQ(interfaces_->opened, interfaces_->closed);
}

TEST_F(NetworkFactsTest, NetmaskFailures) {
  LogWatch log;
  // The socket is closed even when the netmask request fails. When the socket cannot be opened, a
  // separate line is logged.
  EXPECT_EQ(SystemUtilities::netmaskForInterface("en5"), std::nullopt);
  EXPECT_EQ(interfaces_->closed, 1);
  interfaces_->socketFails = true;
  EXPECT_EQ(SystemUtilities::netmaskForInterface("en0"), std::nullopt);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Failed to read netmask: " + std::string(std::strerror(ENXIO)),
                                                   "Failed to open socket to get netmask"}));
}

// Builds the broadcast as the address OR the inverted mask, reading each dotted part as a number
// shifted into place. For example, 300 shifted to the top byte loses 256 past 32 bits and leaves
// 44. A missing address counts as 0, so the mask /24 gives 0.0.0.255. A missing mask counts as 0,
// so its inverse is all ones.
TEST(BroadcastFactsTest, AddressOrNotMask) {
  struct Case {
    std::optional<std::string> address, mask;
    std::string broadcast;
  };
  const Case cases[] = {
      {"192.168.1.20", "255.255.255.0", "192.168.1.255"},
      {"10.0.0.7", "255.0.0.0", "10.255.255.255"},
      {"172.16.5.4", "255.255.240.0", "172.16.15.255"},
      {std::nullopt, std::nullopt, "255.255.255.255"},
      {"192.168.1.20", std::nullopt, "255.255.255.255"},
      {std::nullopt, "255.255.255.0", "0.0.0.255"},
      {"10.0", "255.255.0.0", "10.0.255.255"},          // missing parts count as 0
      {"1.2.3.4.5", "255.255.255.0", "1.2.3.255"},      // parts past the fourth are not read
      {"", "", "255.255.255.255"},
      {"300.1.1.1", "255.255.255.0", "44.1.1.255"},     // a part is not cut to its byte
      {"a.b.c.d", "255.255.255.255", "0.0.0.0"},
      {"-1.0.0.0", "255.255.255.255", "255.0.0.0"},      // -1 shifted to the top byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.value_or("(none)") + " " + c.mask.value_or("(none)"));
    EXPECT_EQ(SystemUtilities::broadcastAddressForAddress(c.address, c.mask), c.broadcast);
  }
}

TEST_F(NetworkFactsTest, BroadcastOfTheWifi) {
  // The Wi-Fi address comes from interfaceAddresses and the mask from the netmask request on en0.
  interfaces_->addresses = std::vector<platform::InterfaceAddress>{inet("en0", "192.168.1.20")};
  interfaces_->netmasks = {{"en0", "255.255.255.0"}};
  EXPECT_EQ(SystemUtilities::getBroadcastForWifi(), "192.168.1.255");
}

class ScriptedWifi : public platform::CaptiveNetwork {
 public:
  // An empty list by default; resetting it makes the interface list unavailable.
  std::optional<std::vector<std::string>> interfaces = std::vector<std::string>{};
  std::map<std::string, platform::Json> networks;
  std::optional<std::vector<std::string>> supportedInterfaces() const override { return interfaces; }
  std::optional<platform::Json> currentNetworkInfo(const std::string& name) const override {
    const auto found = networks.find(name);
    if (found == networks.end()) return std::nullopt;
    return found->second;
  }
};

TEST_F(NetworkFactsTest, WifiNetworkName) {
  auto wifi = std::make_shared<ScriptedWifi>();
  platform::CaptiveNetwork::setCurrent(wifi);
  EXPECT_EQ(SystemUtilities::fetchSSIDInfo(), std::nullopt);

  // en0's empty answer is skipped, and en1's answer is taken before en2 is reached.
  wifi->interfaces = std::vector<std::string>{"en0", "en1", "en2"};
  wifi->networks = {{"en0", platform::Json::object()},
                    {"en1", {{"SSID", "Cafe"}, {"BSSID", "0:1a:2b:3c:4d:5e"}}},
                    {"en2", {{"SSID", "Later"}}}};
  EXPECT_EQ(SystemUtilities::fetchSSIDInfo(), "Cafe");

  // The first non-empty answer ends the search, even without a name in it.
  wifi->networks["en1"] = {{"BSSID", "0:1a:2b:3c:4d:5e"}};
  EXPECT_EQ(SystemUtilities::fetchSSIDInfo(), std::nullopt);

  wifi->interfaces.reset();
  EXPECT_EQ(SystemUtilities::fetchSSIDInfo(), std::nullopt);
}

// Runs against the machine itself, where the loopback interface is named "lo" and no Wi-Fi network
// is found. Two lists in a row must match.
TEST(NetworkOnThisMachineTest, InterfaceListWithoutLoopback) {
  const auto first = SystemUtilities::getMacAddresses();
  for (const auto& entry : first) EXPECT_THAT(entry, testing::Not(HasSubstr("IP: 127.0.0.1)")));
  EXPECT_EQ(SystemUtilities::getMacAddresses(), first);
  EXPECT_EQ(SystemUtilities::ipAddressForInterface("lo"), "127.0.0.1");
  EXPECT_EQ(SystemUtilities::netmaskForInterface("lo"), "255.0.0.0");
  EXPECT_EQ(SystemUtilities::fetchSSIDInfo(), std::nullopt);
  if (!SystemUtilities::ipAddressForWifi()) {
    EXPECT_EQ(SystemUtilities::getIPAddress(), "Not Available");
  }
}

}  // namespace
}  // namespace ombrix
