// Storage and memory facts, and the byte and number texts they are shown in.
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "core/SystemUtilities.h"
#include "platform/device/FileSystemAttributes.h"
#include "platform/device/HostMemory.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {

namespace {

// Binary units: 2^30 and 2^20 bytes.
constexpr double kGigabyte = 1073741824.0;
constexpr double kMegabyte = 1048576.0;

std::string printed(const char* pattern, auto... values) {
  char text[128];
  // snprintf cuts any text longer than 127 characters.
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// "%.2f GB", "%.2f MB", or the number text and " bytes".
template <class NumberText>
std::string byteText(double bytes, NumberText numberText) {
  // Example: 1610612736 bytes is 1.5 GB and prints "1.50 GB". 1048575 bytes is just under a
  // megabyte and falls through to the number text, "1,048,575 bytes". Negative values always fall
  // through.
  if (bytes / kGigabyte >= 1.0) return printed("%.2f GB", bytes / kGigabyte);
  if (bytes / kMegabyte >= 1.0) return printed("%.2f MB", bytes / kMegabyte);
  return numberText() + " bytes";
}

std::string groupedDigits(std::int64_t number) {
  // The magnitude as unsigned, so that the smallest 64-bit number has one too.
  const bool negative = number < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  std::string digits;
  int inGroup = 0;
  // Digits are added from the right with a comma before every fourth, so 1234567 becomes
  // "1,234,567". The do-loop gives "0" for 0.
  do {
    if (inGroup == 3) {
      digits.insert(digits.begin(), ',');
      inGroup = 0;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++inGroup;
  } while (magnitude > 0);
  return negative ? "-" + digits : digits;
}

std::optional<platform::FileSystemAttributes> homeFileSystem() {
  std::error_code error;
  try {
    // Any exception thrown while describing the home folder's file system gives none.
    return platform::FileSystemAttributes::ofFileSystemForPath(platform::AppFolders::home(), error);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Free bytes as a whole percentage of the total; 0 when the total is not known.
std::int64_t freePercentage() {
  const auto attributes = homeFileSystem();
  if (!attributes || attributes->size <= 0) return 0;
  const std::int64_t free = attributes->freeSize;
  // The integer path is taken when free * 100 cannot overflow; for example, 250 free of 1000 gives
  // 25, rounded down. Negative or very large free sizes go through long double and floor instead.
  if (free >= 0 && free <= std::numeric_limits<std::int64_t>::max() / 100) return free * 100 / attributes->size;
  return static_cast<std::int64_t>(
      std::floor(static_cast<long double>(free) * 100.0L / static_cast<long double>(attributes->size)));
}

// The host's counters and the page size they count in. Counters that cannot be read
// count as 0, after a line in the log.
struct MemoryReading {
  platform::VmStatistics statistics;
  std::uint64_t pageSize = 0;
};

MemoryReading readMemory() {
  const auto host = platform::HostMemory::host();
  MemoryReading reading;
  // The host's page size is used first; the VM page size is used when the host's cannot be read.
  reading.pageSize = host->hostPageSize().value_or(host->vmPageSize());
  if (const auto statistics = host->hostStatistics()) {
    reading.statistics = *statistics;
  } else {
    platform::NSLog("Failed to fetch vm statistics");
  }
  return reading;
}

// Bytes are counted in 64 bits: a machine with more than 4 GB must not wrap around.
std::uint64_t bytesOf(std::uint64_t pages, const MemoryReading& reading) { return pages * reading.pageSize; }

// Example: 2147483648 bytes gives 2048.0.
double megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / 1024.0 / 1024.0; }

std::uint64_t usedPages(const platform::VmStatistics& s) {
  // The first counter is widened to 64 bits before the additions, so the whole sum is done in 64
  // bits.
  return std::uint64_t{s.active_count} + s.inactive_count + s.wire_count;
}

// Purgeable pages are counted in neither the used nor the total figure.
std::uint64_t totalPages(const platform::VmStatistics& s) { return usedPages(s) + s.free_count; }

void logUsage(const MemoryReading& reading) {
  const auto& s = reading.statistics;
  platform::NSLog(printed("used: %llu free: %llu total: %llu",
                          static_cast<unsigned long long>(bytesOf(usedPages(s), reading)),
                          static_cast<unsigned long long>(bytesOf(s.free_count, reading)),
                          static_cast<unsigned long long>(bytesOf(totalPages(s), reading))));
}

std::string percentText(double part, double total) {
  // No total (the counters could not be read) gives no share rather than a division by 0.
  if (total <= 0) return "0.00%";
  // Example: 512 of 2048 gives "25.00%".
  return printed("%.2f%%", part * 100 / total);
}

}  // namespace

std::int64_t SystemUtilities::getlDiskSpace() {
  const auto attributes = homeFileSystem();
  return attributes ? attributes->size : 0;
}

std::int64_t SystemUtilities::getlFreeDiskSpace() {
  const auto attributes = homeFileSystem();
  return attributes ? attributes->freeSize : 0;
}

std::optional<std::string> SystemUtilities::getDiskSpace() {
  const auto attributes = homeFileSystem();
  if (!attributes) return std::nullopt;
  return formatBytes2(attributes->size);
}

std::optional<std::string> SystemUtilities::getFreeDiskSpace() {
  const auto attributes = homeFileSystem();
  if (!attributes) return std::nullopt;
  return formatBytes2(attributes->freeSize);
}

// "%.f" prints no fraction, so 25 gives "25%".
std::string SystemUtilities::getFreeDiskSpacePct() { return printed("%.f%%", static_cast<double>(freePercentage())); }

std::string SystemUtilities::getFreeDiskSpaceAndPct() {
  // With no file system, the text is "(null) (0%)".
  return getFreeDiskSpace().value_or("(null)") + " " + printed("(%.f%%)", static_cast<double>(freePercentage()));
}

double SystemUtilities::getTotalMemory() {
  const auto reading = readMemory();
  return megabytes(bytesOf(totalPages(reading.statistics), reading));
}

double SystemUtilities::getUsedMemory() {
  const auto reading = readMemory();
  logUsage(reading);
  return megabytes(bytesOf(usedPages(reading.statistics), reading));
}

double SystemUtilities::getFreeMemory() {
  const auto reading = readMemory();
  logUsage(reading);
  return megabytes(bytesOf(reading.statistics.free_count, reading));
}

double SystemUtilities::getActiveMemory() {
  const auto reading = readMemory();
  return megabytes(bytesOf(reading.statistics.active_count, reading));
}

double SystemUtilities::getInActiveMemory() {
  const auto reading = readMemory();
  return megabytes(bytesOf(reading.statistics.inactive_count, reading));
}

double SystemUtilities::getWiredMemory() {
  const auto reading = readMemory();
  return megabytes(bytesOf(reading.statistics.wire_count, reading));
}

double SystemUtilities::getPurgableMemory() {
  const auto reading = readMemory();
  return megabytes(bytesOf(reading.statistics.purgeable_count, reading));
}

double SystemUtilities::getAvailableMemory() {
  const auto host = platform::HostMemory::host();
  const auto statistics = host->hostStatistics();
  // Counters that cannot be read give 2147483647 rather than 0, with no log line.
  if (!statistics) return 2147483647;
  // Uses the VM page size directly, unlike readMemory, which uses the host's page size first.
  return megabytes(std::uint64_t{statistics->free_count} * host->vmPageSize());
}

// Free and total come from two separate readings, and getFreeMemory logs its own reading.
std::string SystemUtilities::getFreeMemoryPct() { return percentText(getFreeMemory(), getTotalMemory()); }

std::string SystemUtilities::getUsedMemoryPct() { return percentText(getUsedMemory(), getTotalMemory()); }

std::string SystemUtilities::formatBytes(std::int32_t bytes) {
  // The 32-bit count is widened to double for the unit tests, while the grouped digits use the
  // original value.
  return byteText(bytes, [&] { return formatNumber(bytes); });
}

std::string SystemUtilities::formatBytes2(std::int64_t bytes) {
  return byteText(static_cast<double>(bytes), [&] { return formatNumber2(bytes); });
}

std::string SystemUtilities::formatDBytes(double bytes) {
  return byteText(bytes, [&] {
    // Cut to a 32-bit number, held to its range; what is no number at all counts as 0.
    std::int32_t whole = 0;
    // Only values under a megabyte reach this point, negatives included. NaN gives "0 bytes", and
    // -3e9 is held to the smallest 32-bit number.
    if (std::isnan(bytes)) {
      whole = 0;
    } else if (bytes <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
      whole = std::numeric_limits<std::int32_t>::min();
    } else if (bytes >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
      whole = std::numeric_limits<std::int32_t>::max();
    } else {
      // The cast drops the fraction toward zero, so 1023.9 gives 1023.
      whole = static_cast<std::int32_t>(bytes);
    }
    return formatNumber(whole);
  });
}

// Example: -1234 gives "-1,234".
std::string SystemUtilities::formatNumber(std::int32_t number) { return groupedDigits(number); }

std::string SystemUtilities::formatNumber2(std::int64_t number) { return groupedDigits(number); }

}  // namespace ombrix
