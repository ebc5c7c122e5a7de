/*
 * Tests HostMemory by having it parse meminfo-style files written to tmp. The checks cover the
 * page counters it derives, the page sizes it reports, and that a missing, incomplete or garbled
 * file yields no statistics.
 */
#include "platform/device/HostMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/AppFolders.h"

namespace platform {
namespace {

std::filesystem::path meminfo(const std::string& name, const std::string& text) {
  const auto file = AppFolders::tmp() / name;
  std::ofstream(file) << text;
  return file;
}

TEST(HostMemoryTest, CountersFromMeminfo) {
  // Each value is written in kB as a whole number of pages, so the expected counts are exact: with
  // 4096-byte pages pageKb is 4, and kb(1000) writes "4000 kB", which reads back as 1000 pages.
  const unsigned long long pageKb = static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) / 1024;
  const auto kb = [&](unsigned long long pages) { return std::to_string(pages * pageKb) + " kB\n"; };
  const auto file = meminfo("meminfo-counters", "MemTotal:       " + kb(10000) + "MemFree:        " + kb(1000) +
                                                    "Active:         " + kb(2000) + "Inactive:       " + kb(500) +
                                                    "Unevictable:    " + kb(10) + "KernelStack:    " + kb(20) +
                                                    "PageTables:     " + kb(30) + "SUnreclaim:     " + kb(40) +
                                                    "SReclaimable:   " + kb(99));
  HostMemory host(file);
  const auto statistics = host.hostStatistics();
  ASSERT_TRUE(statistics);
  EXPECT_EQ(statistics->free_count, 1000u);
  EXPECT_EQ(statistics->active_count, 2000u);
  EXPECT_EQ(statistics->inactive_count, 500u);
  // 100 is Unevictable 10 + KernelStack 20 + PageTables 30 + SUnreclaim 40. SReclaimable (99) is
  // not counted, and purgeable_count stays 0.
  EXPECT_EQ(statistics->wire_count, 100u);
  EXPECT_EQ(statistics->purgeable_count, 0u);
  EXPECT_EQ(host.hostPageSize(), static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
  EXPECT_EQ(host.vmPageSize(), static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

TEST(HostMemoryTest, UnreadableCounters) {
  EXPECT_FALSE(HostMemory(AppFolders::tmp() / "no-meminfo").hostStatistics());
  // A file with only MemFree gives no statistics, and neither does a line without a colon.
  EXPECT_FALSE(HostMemory(meminfo("meminfo-partial", "MemFree: 4 kB\n")).hostStatistics());
  EXPECT_FALSE(HostMemory(meminfo("meminfo-garbage", "\x01\x02 no colon here\n")).hostStatistics());
}

TEST(HostMemoryTest, TheMachinesCounters) {
  // Reads this machine's real counters through the shared host() instance, so only a nonzero sum
  // is checked.
  const auto statistics = HostMemory::host()->hostStatistics();
  ASSERT_TRUE(statistics);
  EXPECT_GT(statistics->free_count + statistics->active_count + statistics->inactive_count, 0u);
}

}  // namespace
}  // namespace platform
