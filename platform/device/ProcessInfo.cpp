/*
 * Reports the machine's processor counts and monotonic uptime through sysconf and clock_gettime.
 * It keeps the process-wide ProcessInfo in a ServiceSlot, which makes the machine's own instance
 * on first use unless another has been set.
 */
#include "platform/device/ProcessInfo.h"

#include <time.h>
#include <unistd.h>

#include "platform/device/ServiceSlot.h"

namespace platform {

namespace {

ServiceSlot<ProcessInfo>& slot() {
  static ServiceSlot<ProcessInfo> instance([] { return std::make_shared<ProcessInfo>(); });
  return instance;
}

}  // namespace

int ProcessInfo::processorCount() const {
  const long count = ::sysconf(_SC_NPROCESSORS_CONF);
  // sysconf answers -1 when it cannot tell, and 0 would mean no processors at all, so any count
  // below 1 reads as one processor.
  return count < 1 ? 1 : static_cast<int>(count);
}

int ProcessInfo::activeProcessorCount() const {
  const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
  return count < 1 ? 1 : static_cast<int>(count);
}

double ProcessInfo::systemUptime() const {
  timespec now{};
  if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
  // Seconds and nanoseconds join into one figure: 12 s and 500000000 ns give 12.5. A failed clock
  // reads as 0.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::shared_ptr<ProcessInfo> ProcessInfo::processInfo() { return slot().get(); }

void ProcessInfo::setProcessInfo(std::shared_ptr<ProcessInfo> info) { slot().set(std::move(info)); }

}  // namespace platform
