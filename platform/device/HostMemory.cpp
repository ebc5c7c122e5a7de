/*
 * Turns the kilobyte figures of a meminfo-format file into page counts for VmStatistics. Each line
 * is split at its first colon into a name and a leading number. The counters are then named
 * figures divided by the page size in kilobytes. The process-wide instance is kept in a
 * ServiceSlot whose factory makes one that reads /proc/meminfo. Only the four counters filled here
 * are ever nonzero.
 */
#include "platform/device/HostMemory.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "platform/device/ServiceSlot.h"

namespace platform {

namespace {

ServiceSlot<HostMemory>& slot() {
  static ServiceSlot<HostMemory> instance([] { return std::make_shared<HostMemory>(); });
  return instance;
}

std::size_t systemPageSize() {
  const long size = ::sysconf(_SC_PAGESIZE);
  // sysconf gives -1 on failure; that case, and 0, fall back to 4096.
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

}  // namespace

HostMemory::HostMemory(std::filesystem::path meminfo) : meminfo_(std::move(meminfo)) {}

std::optional<VmStatistics> HostMemory::hostStatistics() const {
  std::ifstream in(meminfo_);
  if (!in) return std::nullopt;
  // "MemFree:        1234567 kB"
  std::map<std::string, unsigned long long> kilobytes;
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    unsigned long long value = 0;
    // Extraction stops at the first non-digit, so " 1234567 kB" gives 1234567, and a line with no
    // number stores 0. A repeated name keeps its last value.
    std::istringstream(line.substr(colon + 1)) >> value;
    kilobytes[line.substr(0, colon)] = value;
  }
  // The wired parts are optional, and any missing one counts as 0.
  if (!kilobytes.contains("MemFree") || !kilobytes.contains("Active") || !kilobytes.contains("Inactive")) {
    return std::nullopt;
  }
  // With 4096-byte pages this is 4, so MemFree 1234567 kB becomes 308641 pages after truncation.
  // The max with 1 stops pages under 1024 bytes from dividing by zero.
  const unsigned long long pageKilobytes = std::max<std::size_t>(systemPageSize() / 1024, 1);
  const auto pages = [&](std::initializer_list<const char*> keys) {
    unsigned long long total = 0;
    for (const char* key : keys) {
      const auto found = kilobytes.find(key);
      if (found != kilobytes.end()) total += found->second;
    }
    // Sums too large for a 32-bit counter are clamped to UINT32_MAX.
    return static_cast<std::uint32_t>(std::min<unsigned long long>(total / pageKilobytes, UINT32_MAX));
  };
  VmStatistics statistics;
  statistics.free_count = pages({"MemFree"});
  statistics.active_count = pages({"Active"});
  statistics.inactive_count = pages({"Inactive"});
  statistics.wire_count = pages({"Unevictable", "KernelStack", "PageTables", "SUnreclaim"});
  return statistics;
}

// Never empty in this implementation.
std::optional<std::size_t> HostMemory::hostPageSize() const { return systemPageSize(); }

std::size_t HostMemory::vmPageSize() const { return systemPageSize(); }

std::shared_ptr<HostMemory> HostMemory::host() { return slot().get(); }

void HostMemory::setHost(std::shared_ptr<HostMemory> host) { slot().set(std::move(host)); }

}  // namespace platform
