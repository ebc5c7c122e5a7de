#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {

// The virtual-memory counters of the host, in pages, with the phone's fifteen counter
// words in the phone's order.
struct VmStatistics {
  std::uint32_t free_count = 0;
  std::uint32_t active_count = 0;
  std::uint32_t inactive_count = 0;
  std::uint32_t wire_count = 0;  // pages the system never pages out
  std::uint32_t zero_fill_count = 0;
  std::uint32_t reactivations = 0;
  std::uint32_t pageins = 0;
  std::uint32_t pageouts = 0;
  std::uint32_t faults = 0;
  std::uint32_t cow_faults = 0;
  std::uint32_t lookups = 0;
  std::uint32_t hits = 0;
  std::uint32_t purgeable_count = 0;  // pages the system may drop at will
  std::uint32_t purges = 0;
  std::uint32_t speculative_count = 0;
};

// The host's memory facts (the phone's host statistics and page sizes). On this machine
// the counters come from /proc/meminfo: free, active and inactive as Linux counts them;
// wired is what the kernel keeps resident (unevictable pages, its own stacks, page tables
// and unreclaimable caches); Linux has no purgeable pages, so that counter stays 0.
class HostMemory {
 public:
  explicit HostMemory(std::filesystem::path meminfo = "/proc/meminfo");
  virtual ~HostMemory() = default;

  // The counters; none when they cannot be read.
  virtual std::optional<VmStatistics> hostStatistics() const;
  // The page size the counters count in; none when it cannot be had.
  virtual std::optional<std::size_t> hostPageSize() const;
  // The virtual-memory page size of the process.
  virtual std::size_t vmPageSize() const;

  static std::shared_ptr<HostMemory> host();
  // nullptr goes back to the machine's.
  static void setHost(std::shared_ptr<HostMemory> host);

 private:
  std::filesystem::path meminfo_;
};

}  // namespace platform
