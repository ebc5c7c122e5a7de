#pragma once
#include <sys/utsname.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The system-control calls for the hardware and kernel facts, in the form a phone answers
// them, and the machine name (uname). Linux has no such names; the stand-in answers them
// from the machine's own data (/proc, /sys) and fails with ENOENT where Linux keeps no
// such fact. The interface list of the routing domain is InterfaceQuery's.

// The query names' parts, with the phone's values.
enum SystemControlKernelName : int {
  kCtlKern = 1,      // the kernel branch
  kKernProc = 14,    // process records
  kKernProcAll = 0,  // every process
  kKernProcPid = 1,  // one process, by id
  kCtlHw = 6,        // the hardware branch
  kHwBusFreq = 14,   // bus frequency in hertz
  kHwCpuFreq = 15,   // processor frequency in hertz
};

// A process's state, with the phone's values.
enum ProcessState : std::int8_t {
  kProcessIdle = 1,  // being made
  kProcessRunnable = 2,
  kProcessSleeping = 3,
  kProcessStopped = 4,
  kProcessZombie = 5,
};

// One process record of the kernel's process list.
struct ProcessRecord {
  struct Process {
    std::int32_t p_pid = 0;
    std::int32_t p_flag = 0;     // the kernel's flags for the process
    std::uint32_t p_estcpu = 0;  // processor time used, in clock ticks
    std::int8_t p_stat = 0;      // a ProcessState
    char p_comm[17] = {};        // the command name, cut to 16 bytes, zero-terminated
  };
  struct ExtraProcess {
    std::int32_t e_ppid = 0;  // the parent's process id
  };
  Process kp_proc;
  ExtraProcess kp_eproc;
};

class SystemControl {
 public:
  virtual ~SystemControl() = default;

  // Fills `name` with the machine's names; 0, or -1 on failure (errno set).
  virtual int uname(struct utsname* name);
  // The system-control call. Served names: {kCtlHw, kHwCpuFreq} and {kCtlHw, kHwBusFreq}
  // into a 32-bit or 64-bit integer; {kCtlKern, kKernProc, kKernProcAll, 0} into as many
  // ProcessRecords as the machine has processes; {kCtlKern, kKernProc, kKernProcPid, id}
  // into one ProcessRecord, or none (size 0) where there is no such process. With `oldp`
  // null it stores in *oldlenp the size the answer needs; with too small a buffer it fails
  // with ENOMEM. Answers 0, or -1 on failure (errno set). Nothing can be written.
  virtual int sysctl(const int* name, unsigned namelen, void* oldp, std::size_t* oldlenp, const void* newp,
                     std::size_t newlen);

  static std::shared_ptr<SystemControl> current();
  // nullptr goes back to the machine's.
  static void setCurrent(std::shared_ptr<SystemControl> control);

  // The machine's processes, as /proc lists them.
  static std::vector<ProcessRecord> machineProcesses();
  // The machine's process `pid`, when there is one.
  static std::optional<ProcessRecord> machineProcess(int pid);
  // The processor's highest frequency in hertz, when the machine gives it.
  static std::optional<std::int64_t> machineProcessorFrequency();
};

}  // namespace platform
