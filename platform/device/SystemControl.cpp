/*
 * Answers sysctl-style queries and uname from Linux's own files. Process records come from
 * /proc/<pid>/stat, and the processor frequency comes from cpufreq or /proc/cpuinfo. The
 * answerWith and answerFrequency helpers apply one buffer rule: a null buffer asks for the size,
 * and a short buffer fails with ENOMEM. The process-wide SystemControl sits in a ServiceSlot so
 * that another instance can replace the machine's.
 */
#include "platform/device/SystemControl.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/device/ServiceSlot.h"
#include "platform/foundation/FileReader.h"

namespace platform {

namespace {

ServiceSlot<SystemControl>& slot() {
  static ServiceSlot<SystemControl> instance([] { return std::make_shared<SystemControl>(); });
  return instance;
}

// Sets errno and answers -1, so that a failing path is a single return.
int failWith(int error) {
  errno = error;
  return -1;
}

// A kernel fact's file: a line or a few, never near this bound.
std::optional<std::string> readText(const std::string& file) {
  return FileReader::read(file, 64 * 1024).bytes;
}

// Folds Linux's state letters into the few ProcessState values. Any unlisted letter counts as
// sleeping.
std::int8_t stateOf(char linuxState) {
  switch (linuxState) {
    case 'R':
      return kProcessRunnable;
    case 'T':
    case 't':
      return kProcessStopped;
    case 'Z':
    case 'X':
    case 'x':
      return kProcessZombie;
    default:
      return kProcessSleeping;  // S, D, I, W, P: waiting in one way or another
  }
}

// A record from the text of /proc/<pid>/stat: "pid (comm) state ppid ... flags ... utime stime ...".
std::optional<ProcessRecord> recordFromStat(const std::string& stat) {
  const auto open = stat.find('(');
  // Searching for ')' from the end keeps a name such as "a) b" whole. The state field then starts
  // after the last ')'.
  const auto close = stat.rfind(')');  // the command name may itself hold ")"
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  ProcessRecord record;
  long long pid = 0;
  const auto pidText = stat.substr(0, open);
  std::istringstream(pidText) >> pid;
  // A pid that does not parse stays 0 and is refused, as is one beyond int32.
  if (pid <= 0 || pid > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  record.kp_proc.p_pid = static_cast<std::int32_t>(pid);
  const std::string command = stat.substr(open + 1, close - open - 1);
  // Copies at most 16 bytes. p_comm has 17 and starts zeroed, so the name stays zero-terminated.
  std::memcpy(record.kp_proc.p_comm, command.data(), std::min<std::size_t>(command.size(), 16));

  std::istringstream rest(stat.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  // fields[0] is the state, then ppid, pgrp, session, tty, tpgid, flags, four fault
  // counts, utime and stime.
  if (fields.size() < 13 || fields[0].empty()) return std::nullopt;
  // A field that does not parse reads as 0, because from_chars leaves the value untouched on
  // failure.
  const auto number = [&](std::size_t at) {
    long long value = 0;
    std::from_chars(fields[at].data(), fields[at].data() + fields[at].size(), value);
    return value;
  };
  record.kp_proc.p_stat = stateOf(fields[0][0]);
  // A negative or oversized parent id is clamped into 0..INT32_MAX rather than wrapped.
  record.kp_eproc.e_ppid = static_cast<std::int32_t>(std::clamp<long long>(number(1), 0, INT32_MAX));
  // The flags pass through uint32 so that their low 32 bits are kept as a bit pattern. A flag word
  // above INT32_MAX shows as a negative p_flag.
  record.kp_proc.p_flag = static_cast<std::int32_t>(static_cast<std::uint32_t>(number(6)));
  // Fields 11 and 12 are utime and stime in clock ticks: 150 and 30 give p_estcpu 180.
  const long long ticks = number(11) + number(12);
  record.kp_proc.p_estcpu = static_cast<std::uint32_t>(std::clamp<long long>(ticks, 0, UINT32_MAX));
  return record;
}

// Writes `answer` as the call's answer: its size, or its bytes when there is room.
int answerWith(const void* answer, std::size_t size, void* oldp, std::size_t* oldlenp) {
  // A null buffer is a size query. *oldlenp receives the size needed and nothing is copied.
  if (oldp == nullptr) {
    *oldlenp = size;
    return 0;
  }
  // *oldlenp is left unchanged when the buffer is too small.
  if (*oldlenp < size) return failWith(ENOMEM);
  if (size > 0) std::memcpy(oldp, answer, size);
  *oldlenp = size;
  return 0;
}

// A missing frequency fails with ENOENT. A size query always reports 4 bytes, the 32-bit form.
int answerFrequency(std::optional<std::int64_t> hertz, void* oldp, std::size_t* oldlenp) {
  if (!hertz) return failWith(ENOENT);
  if (oldp == nullptr) {
    *oldlenp = sizeof(std::int32_t);
    return 0;
  }
  // A buffer of 8 bytes or more gets the 64-bit value, and *oldlenp becomes 8.
  if (*oldlenp >= sizeof(std::int64_t)) {
    const std::int64_t value = *hertz;
    return answerWith(&value, sizeof value, oldp, oldlenp);
  }
  // A 32-bit answer that cannot hold the value is refused, as a buffer too small.
  if (*hertz > std::numeric_limits<std::int32_t>::max()) return failWith(ENOMEM);
  // Reached only for values that fit: 1800000000 Hz is written in 4 bytes, while 2400000000 would
  // have been refused above.
  const auto value = static_cast<std::int32_t>(*hertz);
  return answerWith(&value, sizeof value, oldp, oldlenp);
}

}  // namespace

int SystemControl::uname(struct utsname* name) {
  if (name == nullptr) return failWith(EFAULT);
  return ::uname(name);
}

int SystemControl::sysctl(const int* name, unsigned namelen, void* oldp, std::size_t* oldlenp, const void* newp,
                          std::size_t newlen) {
  // A name needs at least two parts, and a length pointer is always required because every answer
  // reports its size through it.
  if (name == nullptr || oldlenp == nullptr || namelen < 2) return failWith(EINVAL);
  // Any attempt to set a value is refused with EPERM, even with a zero-length new value.
  if (newp != nullptr || newlen != 0) return failWith(EPERM);
  // The hardware branch takes exactly two parts; {kCtlHw, kHwCpuFreq, x} falls through to ENOENT.
  if (name[0] == kCtlHw && namelen == 2) {
    if (name[1] == kHwCpuFreq) return answerFrequency(machineProcessorFrequency(), oldp, oldlenp);
    return failWith(ENOENT);  // Linux keeps no bus frequency
  }
  // The process branch takes exactly four parts. For kKernProcAll the fourth part is not looked
  // at.
  if (name[0] == kCtlKern && namelen == 4 && name[1] == kKernProc) {
    if (name[2] == kKernProcAll) {
      const auto records = machineProcesses();
      // The list is read anew on every call. If processes start between a size query and the
      // fetch, the fetch fails with ENOMEM.
      return answerWith(records.data(), records.size() * sizeof(ProcessRecord), oldp, oldlenp);
    }
    if (name[2] == kKernProcPid) {
      // A non-positive id never reaches /proc and counts as no process.
      const auto record = name[3] > 0 ? machineProcess(name[3]) : std::nullopt;
      // No such process is still a success, with an answer of size 0.
      if (!record) return answerWith(nullptr, 0, oldp, oldlenp);
      // A size query for an existing process reports one record's size without copying.
      if (oldp == nullptr) return answerWith(nullptr, sizeof(ProcessRecord), oldp, oldlenp);
      return answerWith(&*record, sizeof(ProcessRecord), oldp, oldlenp);
    }
  }
  return failWith(ENOENT);
}

std::shared_ptr<SystemControl> SystemControl::current() { return slot().get(); }

void SystemControl::setCurrent(std::shared_ptr<SystemControl> control) { slot().set(std::move(control)); }

std::vector<ProcessRecord> SystemControl::machineProcesses() {
  std::vector<ProcessRecord> records;
  // Without /proc the list is empty rather than an error.
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return records;
  std::vector<int> pids;
  while (const dirent* entry = ::readdir(proc)) {
    int pid = 0;
    const char* end = entry->d_name + std::strlen(entry->d_name);
    const auto result = std::from_chars(entry->d_name, end, pid);
    // Only names that are entirely a positive number are processes; "self", "1a" and "0" are
    // skipped.
    if (result.ec == std::errc() && result.ptr == end && pid > 0) pids.push_back(pid);
  }
  ::closedir(proc);
  // readdir order is unspecified, so the list is sorted ascending by pid.
  std::sort(pids.begin(), pids.end());
  for (const int pid : pids) {
    // A process that ended meanwhile is simply not listed.
    if (auto record = machineProcess(pid)) records.push_back(*record);
  }
  return records;
}

std::optional<ProcessRecord> SystemControl::machineProcess(int pid) {
  if (pid <= 0) return std::nullopt;
  const auto stat = readText("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return std::nullopt;
  return recordFromStat(*stat);
}

std::optional<std::int64_t> SystemControl::machineProcessorFrequency() {
  // cpuinfo_max_freq is in kHz: 3600000 becomes 3600000000 Hz.
  if (const auto khz = readText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) {
    long long value = 0;
    const auto result = std::from_chars(khz->data(), khz->data() + khz->size(), value);
    // The upper bound keeps value * 1000 from overflowing int64.
    if (result.ec == std::errc() && value > 0 && value < std::numeric_limits<std::int64_t>::max() / 1000) {
      return value * 1000;
    }
  }
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    // rfind at position 0 is a prefix test for "cpu MHz".
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    double mhz = 0;
    std::istringstream(line.substr(colon + 1)) >> mhz;
    // The first positive reading wins: "cpu MHz : 2893.202" gives 2893202000 Hz, with the fraction
    // past a hertz dropped.
    if (mhz > 0 && mhz < 1e9) return static_cast<std::int64_t>(mhz * 1e6);
  }
  // Neither source gave a frequency, so sysctl answers ENOENT for it.
  return std::nullopt;
}

}  // namespace platform
