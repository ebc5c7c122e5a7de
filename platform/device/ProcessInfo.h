#pragma once
#include <memory>

namespace platform {

// The process's view of the machine (the phone's process information): processors and the
// time since the system started. The machine's by default; tests put in their own.
class ProcessInfo {
 public:
  virtual ~ProcessInfo() = default;

  // Processors the system has, and how many of them are on line.
  virtual int processorCount() const;
  virtual int activeProcessorCount() const;
  // Seconds since the system started, not counting time asleep.
  virtual double systemUptime() const;

  static std::shared_ptr<ProcessInfo> processInfo();
  // nullptr goes back to the machine's.
  static void setProcessInfo(std::shared_ptr<ProcessInfo> info);
};

}  // namespace platform
