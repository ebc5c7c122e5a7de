/*
 * Tests the interface list as route messages, the machine query that answers for it, and the
 * process-wide query instance. InterfaceRecords::record packs an index, a name and hardware bytes
 * into one message: an InterfaceMessageHeader, then a link-level address whose data holds the name
 * and then the hardware bytes. records joins such messages end to end, and parseHardwareAddress
 * reads colon-separated hex text. MachineInterfaceQuery answers a six-element sysctl name and
 * nameToIndex from the machine. InterfaceQuery::setCurrent replaces the shared instance, and
 * passing null brings back the machine one.
 */
#include "platform/device/InterfaceList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// The offset from a message's start to the first name byte.
constexpr std::size_t kDataOffset = sizeof(InterfaceMessageHeader) + offsetof(LinkLevelAddress, sdl_data);

// Copies with memcpy because a message may start at any byte of the vector.
InterfaceMessageHeader headerOf(const std::vector<std::uint8_t>& bytes, std::size_t at = 0) {
  InterfaceMessageHeader header;
  std::memcpy(&header, bytes.data() + at, sizeof header);
  return header;
}

// Copies only the fixed part of the link-level address; name and hardware bytes stay in the
// buffer.
LinkLevelAddress linkOf(const std::vector<std::uint8_t>& bytes, std::size_t at = 0) {
  LinkLevelAddress link;
  std::memcpy(static_cast<void*>(&link), bytes.data() + at + sizeof(InterfaceMessageHeader), offsetof(LinkLevelAddress, sdl_data));
  return link;
}

TEST(InterfaceRecordsTest, RecordHoldsNameThenAddress) {
  const auto bytes = InterfaceRecords::record({3, "en0", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}});
  const auto header = headerOf(bytes);
  const auto link = linkOf(bytes);
  // ifm_msglen covers the whole message, padding included, and the size is a multiple of 4, so the
  // next message starts on a 4-byte boundary.
  EXPECT_EQ(header.ifm_msglen, bytes.size());
  EXPECT_EQ(bytes.size() % 4, 0u);
  EXPECT_EQ(header.ifm_index, 3);
  EXPECT_EQ(link.sdl_family, kAfLink);
  EXPECT_EQ(link.sdl_index, 3);
  EXPECT_EQ(link.sdl_nlen, 3);
  EXPECT_EQ(link.sdl_alen, 6);
  // As before, 3 name bytes and 6 hardware bytes are counted as 12 bytes of data.
  EXPECT_EQ(link.sdl_len, offsetof(LinkLevelAddress, sdl_data) + 12);
  EXPECT_EQ(std::string(bytes.begin() + kDataOffset, bytes.begin() + kDataOffset + 3), "en0");
  EXPECT_EQ(bytes[kDataOffset + 3], 0x00);
  EXPECT_EQ(bytes[kDataOffset + 4], 0x1A);
  EXPECT_EQ(bytes[kDataOffset + 8], 0x5E);
}

TEST(InterfaceRecordsTest, LongNamesWidenTheDataField) {
  const std::string name = "wlp0s20f3-long1";
  const auto bytes = InterfaceRecords::record({7, name, {1, 2, 3, 4, 5, 6}});
  const auto link = linkOf(bytes);
  EXPECT_EQ(link.sdl_nlen, name.size());
  // For a 15-character name, sdl_len = fixed part + 15 + 6; the last hardware byte sits at data +
  // 15 + 5 and holds 6.
  EXPECT_EQ(link.sdl_len, offsetof(LinkLevelAddress, sdl_data) + name.size() + 6);
  EXPECT_GE(bytes.size(), kDataOffset + name.size() + 6);
  EXPECT_EQ(bytes[kDataOffset + name.size() + 5], 6);
}

TEST(InterfaceRecordsTest, RecordsFollowOneAnother) {
  const auto bytes = InterfaceRecords::records({{1, "lo", {0, 0, 0, 0, 0, 0}}, {2, "eth0", {9, 8, 7, 6, 5, 4}}});
  const auto first = headerOf(bytes);
  // The second header is found by stepping ifm_msglen from the start, the same way a reader walks
  // the list.
  const auto second = headerOf(bytes, first.ifm_msglen);
  EXPECT_EQ(second.ifm_index, 2);
  EXPECT_EQ(first.ifm_msglen + second.ifm_msglen, bytes.size());
}

TEST(InterfaceRecordsTest, HardwareAddressText) {
  EXPECT_EQ(InterfaceRecords::parseHardwareAddress("00:1a:2B:3c:4d:5e"),
            (std::vector<std::uint8_t>{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
  // A single byte needs no colon. The rejected texts cover: empty, one digit, a trailing or
  // leading colon, a non-hex digit, a dash separator, and no separators.
  EXPECT_EQ(InterfaceRecords::parseHardwareAddress("ff"), (std::vector<std::uint8_t>{0xFF}));
  for (const char* bad : {"", "0", "00:", "00:1g", "00-11", "001122", ":00", "00:11:"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(InterfaceRecords::parseHardwareAddress(bad));
  }
}

TEST(MachineInterfaceQueryTest, RefusesOtherQueries) {
  MachineInterfaceQuery query;
  std::size_t length = 0;
  // A first element other than kCtlNet is refused with EINVAL.
  const int wrongBranch[6] = {1, kAfRoute, 0, kAfLink, kNetRtIfList, 0};
  errno = 0;
  EXPECT_EQ(query.sysctl(wrongBranch, 6, nullptr, &length, nullptr, 0), -1);
  EXPECT_EQ(errno, EINVAL);
  const int listAll[6] = {kCtlNet, kAfRoute, 0, kAfLink, kNetRtIfList, 0};
  // The call is also refused for five elements instead of six, for a null length pointer, for any
  // new value (EPERM) and for a negative index.
  EXPECT_EQ(query.sysctl(listAll, 5, nullptr, &length, nullptr, 0), -1);
  EXPECT_EQ(query.sysctl(listAll, 6, nullptr, nullptr, nullptr, 0), -1);
  const int value = 1;
  EXPECT_EQ(query.sysctl(listAll, 6, nullptr, &length, &value, sizeof value), -1);
  EXPECT_EQ(errno, EPERM);
  const int negative[6] = {kCtlNet, kAfRoute, 0, kAfLink, kNetRtIfList, -1};
  EXPECT_EQ(query.sysctl(negative, 6, nullptr, &length, nullptr, 0), -1);
  // nameToIndex answers 0 for both null and unknown names.
  EXPECT_EQ(query.nameToIndex(nullptr), 0u);
  EXPECT_EQ(query.nameToIndex("no-such-interface0"), 0u);
}

TEST(MachineInterfaceQueryTest, AnswersForTheLoopback) {
  MachineInterfaceQuery query;
  const unsigned index = query.nameToIndex("lo");
  // The test is skipped rather than failed where the machine has no "lo".
  if (index == 0) GTEST_SKIP() << "this machine has no loopback interface";
  const int name[6] = {kCtlNet, kAfRoute, 0, kAfLink, kNetRtIfList, static_cast<int>(index)};
  std::size_t length = 0;
  // A null buffer asks only for the size needed.
  ASSERT_EQ(query.sysctl(name, 6, nullptr, &length, nullptr, 0), 0);
  ASSERT_GE(length, kDataOffset + 2);

  // A buffer one byte short is refused with ENOMEM rather than filled partly.
  std::vector<std::uint8_t> tooSmall(length - 1);
  std::size_t smallLength = tooSmall.size();
  errno = 0;
  EXPECT_EQ(query.sysctl(name, 6, tooSmall.data(), &smallLength, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOMEM);

  std::vector<std::uint8_t> buffer(length);
  ASSERT_EQ(query.sysctl(name, 6, buffer.data(), &length, nullptr, 0), 0);
  const auto link = linkOf(buffer);
  EXPECT_EQ(link.sdl_index, index);
  ASSERT_EQ(link.sdl_nlen, 2);
  EXPECT_EQ(std::string(buffer.begin() + kDataOffset, buffer.begin() + kDataOffset + 2), "lo");
}

TEST(MachineInterfaceQueryTest, UnknownIndexIsRefused) {
  MachineInterfaceQuery query;
  // An index with no interface behind it gives ENXIO.
  const int name[6] = {kCtlNet, kAfRoute, 0, kAfLink, kNetRtIfList, 999999};
  std::size_t length = 0;
  errno = 0;
  EXPECT_EQ(query.sysctl(name, 6, nullptr, &length, nullptr, 0), -1);
  EXPECT_EQ(errno, ENXIO);
}

TEST(InterfaceQueryTest, CanBeReplaced) {
  class Fixed : public InterfaceQuery {
   public:
    unsigned nameToIndex(const char*) override { return 42; }
    int sysctl(const int*, unsigned, void*, std::size_t*, const void*, std::size_t) override { return -1; }
  };
  InterfaceQuery::setCurrent(std::make_shared<Fixed>());
  EXPECT_EQ(InterfaceQuery::current()->nameToIndex("en0"), 42u);
  // Resetting to null matters because later tests read InterfaceQuery::current() and expect the
  // machine query.
  InterfaceQuery::setCurrent(nullptr);
  EXPECT_NE(dynamic_cast<MachineInterfaceQuery*>(InterfaceQuery::current().get()), nullptr);
}

TEST(InterfaceRecordsTest, InterfaceWithoutHardwareAddress) {
  // A tunnel or similar interface has no hardware address: its record holds the name only.
  const auto bytes = InterfaceRecords::record({9, "tun0", {}});
  const auto link = linkOf(bytes);
  EXPECT_EQ(link.sdl_nlen, 4);
  EXPECT_EQ(link.sdl_alen, 0);
  EXPECT_EQ(std::string(bytes.begin() + kDataOffset, bytes.begin() + kDataOffset + 4), "tun0");
  // No entries give no bytes at all.
  EXPECT_TRUE(InterfaceRecords::records({}).empty());
}

}  // namespace
}  // namespace platform
