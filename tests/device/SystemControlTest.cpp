/*
 * Tests SystemControl, which answers uname and a few BSD-style sysctl names: the process record by
 * pid or for all processes, and the hardware processor and bus frequencies. Sizes follow the
 * in/out convention: a null buffer asks for the size, too small a buffer gives ENOMEM, and a pid
 * with no process succeeds with size 0. Requests that set a value, names of the wrong length, and
 * unknown names are refused.
 */
#include "platform/device/SystemControl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Each call uses a fresh SystemControl and never passes a new value.
int ask(const std::vector<int>& name, void* oldp, std::size_t* oldlenp) {
  SystemControl control;
  return control.sysctl(name.data(), static_cast<unsigned>(name.size()), oldp, oldlenp, nullptr, 0);
}

TEST(SystemControlTest, MachineName) {
  SystemControl control;
  struct utsname names{};
  ASSERT_EQ(control.uname(&names), 0);
  // The machine field must be non-empty, and a null argument is refused.
  EXPECT_GT(strnlen(names.machine, sizeof names.machine), 0u);
  EXPECT_EQ(control.uname(nullptr), -1);
}

TEST(SystemControlTest, OwnProcessRecord) {
  ProcessRecord record;
  std::size_t size = sizeof record;
  // A pid query fills exactly one ProcessRecord.
  ASSERT_EQ(ask({kCtlKern, kKernProc, kKernProcPid, getpid()}, &record, &size), 0);
  ASSERT_EQ(size, sizeof record);
  EXPECT_EQ(record.kp_proc.p_pid, getpid());
  EXPECT_EQ(record.kp_eproc.e_ppid, getppid());
  EXPECT_GT(strnlen(record.kp_proc.p_comm, sizeof record.kp_proc.p_comm), 0u);
  // The command name must be terminated inside its field.
  EXPECT_LT(strnlen(record.kp_proc.p_comm, sizeof record.kp_proc.p_comm), sizeof record.kp_proc.p_comm);
  EXPECT_GE(record.kp_proc.p_stat, kProcessIdle);
  EXPECT_LE(record.kp_proc.p_stat, kProcessZombie);
}

TEST(SystemControlTest, NoSuchProcessAnswersNothing) {
  ProcessRecord record;
  std::size_t size = sizeof record;
  // Neither a pid far beyond any running process nor a negative one is an error; both succeed and
  // report size 0.
  ASSERT_EQ(ask({kCtlKern, kKernProc, kKernProcPid, 0x7ffffff0}, &record, &size), 0);
  EXPECT_EQ(size, 0u);
  size = sizeof record;
  ASSERT_EQ(ask({kCtlKern, kKernProc, kKernProcPid, -4}, &record, &size), 0);
  EXPECT_EQ(size, 0u);
}

TEST(SystemControlTest, EveryProcess) {
  const std::vector<int> name = {kCtlKern, kKernProc, kKernProcAll, 0};
  std::size_t size = 0;
  ASSERT_EQ(ask(name, nullptr, &size), 0);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(size % sizeof(ProcessRecord), 0u);

  // Too little room is refused, as a list that grew meanwhile.
  ProcessRecord one;
  std::size_t small = sizeof one;
  // ENOMEM is only checked when more than one record exists; otherwise one record's room would be
  // enough.
  if (size > sizeof one) {
    errno = 0;
    EXPECT_EQ(ask(name, &one, &small), -1);
    EXPECT_EQ(errno, ENOMEM);
  }

  // Sixty-four records of slack leave room for processes started since the size query; room then
  // reports the bytes actually written.
  std::vector<ProcessRecord> records(size / sizeof(ProcessRecord) + 64);
  std::size_t room = records.size() * sizeof(ProcessRecord);
  ASSERT_EQ(ask(name, records.data(), &room), 0);
  records.resize(room / sizeof(ProcessRecord));
  bool found = false;
  for (const auto& record : records) found = found || record.kp_proc.p_pid == getpid();
  EXPECT_TRUE(found);
}

TEST(SystemControlTest, Frequencies) {
  std::int32_t hertz = 0;
  std::size_t size = sizeof hertz;
  errno = 0;
  // Linux keeps no bus frequency.
  EXPECT_EQ(ask({kCtlHw, kHwBusFreq}, &hertz, &size), -1);
  EXPECT_EQ(errno, ENOENT);

  // A frequency above INT32_MAX (2147483647), such as 3200000000 Hz, does not fit a 4-byte buffer.
  // That call fails with ENOMEM, while an 8-byte buffer gets the full value. With no known
  // frequency, the sysctl fails.
  const auto machine = SystemControl::machineProcessorFrequency();
  size = sizeof hertz;
  const int result = ask({kCtlHw, kHwCpuFreq}, &hertz, &size);
  if (!machine) {
    EXPECT_EQ(result, -1);
  } else if (*machine > INT32_MAX) {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(errno, ENOMEM);
    std::int64_t wide = 0;
    size = sizeof wide;
    ASSERT_EQ(ask({kCtlHw, kHwCpuFreq}, &wide, &size), 0);
    EXPECT_EQ(wide, *machine);
  } else {
    ASSERT_EQ(result, 0);
    EXPECT_EQ(hertz, *machine);
  }
}

TEST(SystemControlTest, RefusedCalls) {
  SystemControl control;
  std::size_t size = 0;
  const int hw[2] = {kCtlHw, kHwCpuFreq};
  const int value = 1;
  errno = 0;
  // A new value gives EPERM. A null size pointer, a null name and a one-element name are refused,
  // an unknown hardware name gives ENOENT, and listing all processes needs four elements, not
  // three.
  EXPECT_EQ(control.sysctl(hw, 2, nullptr, &size, &value, sizeof value), -1);
  EXPECT_EQ(errno, EPERM);
  EXPECT_EQ(control.sysctl(hw, 2, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(control.sysctl(nullptr, 2, nullptr, &size, nullptr, 0), -1);
  EXPECT_EQ(control.sysctl(hw, 1, nullptr, &size, nullptr, 0), -1);
  const int unknown[2] = {kCtlHw, 99};
  errno = 0;
  EXPECT_EQ(control.sysctl(unknown, 2, nullptr, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOENT);
  const int kern[3] = {kCtlKern, kKernProc, kKernProcAll};
  EXPECT_EQ(control.sysctl(kern, 3, nullptr, &size, nullptr, 0), -1);
}

}  // namespace
}  // namespace platform
