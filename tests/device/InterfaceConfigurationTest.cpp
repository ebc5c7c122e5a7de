/*
 * Tests how interface addresses become packed configuration records, and how an
 * InterfaceConfiguration instance answers socket, ioctl and close calls on this machine. Each
 * record is a 16-byte name field followed by a socket address whose first byte is its own length
 * and whose second byte is its family. Every walk over records therefore steps 16 + max(16, length
 * byte), and the tests check that these steps cover the buffer exactly. The machine tests open one
 * datagram socket in SetUp and close it in TearDown. They expect a "lo" interface holding
 * 127.0.0.1.
 */
#include "platform/device/InterfaceConfiguration.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Size of the part of a link-level address that comes before its variable data. Expected record
// sizes and length bytes are built from it.
constexpr std::size_t kLinkFixedPart = offsetof(LinkLevelAddress, sdl_data);

// Returns the address in network byte order, so it compares directly with s_addr values read from
// records.
in_addr ipv4(const char* text) {
  in_addr address{};
  inet_pton(AF_INET, text, &address);
  return address;
}

// An IPv4 entry carries no hardware bytes; a link entry below carries a zeroed IPv4 address.
InterfaceAddress inet(const std::string& name, const char* address) { return {name, kAfInet, ipv4(address), {}}; }

InterfaceAddress link(const std::string& name, std::vector<std::uint8_t> hardware) {
  return {name, kAfLink, {}, std::move(hardware)};
}

// strnlen is bounded by the name field's size, so a name that fills the field without a terminator
// does not read on into the address bytes.
std::string nameField(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  const char* field = reinterpret_cast<const char*>(bytes.data() + at);
  return std::string(field, strnlen(field, kInterfaceNameSize));
}

TEST(InterfaceConfigurationTest, IPv4Record) {
  const auto bytes = InterfaceConfiguration::configurationRecords({inet("en0", "192.168.1.20")});
  // 16 name bytes plus a 16-byte IPv4 socket address give 32; bytes[16] is the address's own
  // length byte.
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(nameField(bytes, 0), "en0");
  EXPECT_EQ(bytes[16], sizeof(InternetSocketAddress));
  EXPECT_EQ(bytes[17], kAfInet);
  InternetSocketAddress address;
  // The record bytes have no alignment for the struct, so the address is copied out rather than
  // cast in place.
  std::memcpy(static_cast<void*>(&address), bytes.data() + 16, sizeof address);
  EXPECT_EQ(address.sin_addr.s_addr, ipv4("192.168.1.20").s_addr);
}

TEST(InterfaceConfigurationTest, LinkRecordHoldsNameThenAddress) {
  // "en0" and six hardware bytes fill 3 + 6 = 9 data bytes, yet the record counts 12 bytes of
  // data.
  const auto bytes = InterfaceConfiguration::configurationRecords({link("en0", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e})});
  // 16 bytes of name, then the link-level address: its fixed part and 12 bytes of data.
  ASSERT_EQ(bytes.size(), 16 + kLinkFixedPart + 12);
  // The length byte covers only the address (fixed part plus data), not the 16 name bytes ahead of
  // it.
  EXPECT_EQ(bytes[16], kLinkFixedPart + 12);
  EXPECT_EQ(bytes[17], kAfLink);
  LinkLevelAddress address;
  // Only the fixed part is copied; the data bytes are read straight from the buffer below.
  std::memcpy(static_cast<void*>(&address), bytes.data() + 16, kLinkFixedPart);
  EXPECT_EQ(address.sdl_nlen, 3);
  EXPECT_EQ(address.sdl_alen, 6);
  // The hardware bytes follow the name with no separator: data + 3 holds the first (0x00) and data
  // + 8 the sixth (0x5e).
  const std::size_t data = 16 + kLinkFixedPart;
  EXPECT_EQ(std::string(bytes.begin() + data, bytes.begin() + data + 3), "en0");
  EXPECT_EQ(bytes[data + 3], 0x00);
  EXPECT_EQ(bytes[data + 4], 0x1a);
  EXPECT_EQ(bytes[data + 8], 0x5e);
}

// The five inputs include one entry with no family and one with family 10; neither yields a
// record.
TEST(InterfaceConfigurationTest, RecordSizesFollowTheirLengths) {
  // A record takes 16 bytes of name and at least 16 of address.
  const auto bytes = InterfaceConfiguration::configurationRecords(
      {link("a", {1, 2, 3, 4, 5, 6}), inet("a", "10.0.0.1"), link("averyverylongname", {1, 2, 3, 4, 5, 6}),
       {"b", std::nullopt, {}, {}}, {"b", 10, {}, {}}});
  // The walk reads each record's length byte to find the next one, so a wrong length shows up as a
  // misread name or a final offset that misses the end.
  std::size_t offset = 0;
  std::vector<std::string> names;
  while (offset < bytes.size()) {
    names.push_back(nameField(bytes, offset));
    // Addresses shorter than 16 bytes still occupy 16, which is why the step takes the larger of
    // 16 and the length byte.
    offset += 16 + std::max<std::size_t>(16, bytes[offset + 16]);
  }
  // Landing exactly on the end shows the records leave no gaps or trailing bytes.
  EXPECT_EQ(offset, bytes.size());
  // Names are cut to 15 bytes; entries without an IPv4 or link address give no record.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a", "averyverylongna"}));
}

// The input lists all link entries before all IPv4 ones. The output puts each interface's link
// entry before its IPv4 entry, in the order interfaces first appear. "lo" is kept even with empty
// hardware bytes, "eth0:1" stays its own interface, and the family-10 entry is dropped.
TEST(InterfaceConfigurationTest, RecordOrderGroupsEachInterface) {
  const auto ordered = InterfaceConfiguration::machineRecordOrder(
      {link("lo", {}), link("eth0", {1, 2, 3, 4, 5, 6}), inet("lo", "127.0.0.1"), inet("eth0", "10.0.0.2"),
       inet("eth0:1", "10.0.0.3"), {"eth0", 10, {}, {}}});
  std::vector<std::string> seen;
  for (const auto& address : ordered) seen.push_back(address.name + (address.family == kAfLink ? "/link" : "/inet"));
  EXPECT_EQ(seen, (std::vector<std::string>{"lo/link", "lo/inet", "eth0/link", "eth0/inet", "eth0:1/inet"}));
}

class MachineInterfaceTest : public testing::Test {
 protected:
  // A failed ASSERT in SetUp ends the test before its body runs, and fd_ stays -1.
  void SetUp() override {
    fd_ = configuration_.socket(kAfInet, SOCK_DGRAM, 0);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    // Only a descriptor that was actually opened is closed.
    if (fd_ >= 0) configuration_.close(fd_);
  }
  InterfaceConfiguration configuration_;
  int fd_ = -1;
};

TEST_F(MachineInterfaceTest, ConfigurationListsLoopback) {
  // On input, request.length is the buffer's capacity; on return it is the number of bytes filled.
  std::vector<std::uint8_t> buffer(4000);
  InterfaceConfigurationBuffer request;
  request.length = static_cast<int>(buffer.size());
  request.buffer = buffer.data();
  ASSERT_EQ(configuration_.ioctl(fd_, kSiocGifConf, &request), 0);
  ASSERT_GT(request.length, 0);
  bool loopback = false;
  std::size_t offset = 0;
  while (offset < static_cast<std::size_t>(request.length)) {
    // The size is taken before the family check, so records of other families are stepped over
    // correctly.
    const std::size_t size = 16 + std::max<std::size_t>(16, buffer[offset + 16]);
    if (buffer[offset + 17] == kAfInet) {
      InternetSocketAddress address;
      std::memcpy(static_cast<void*>(&address), buffer.data() + offset + 16, sizeof address);
      // INADDR_LOOPBACK is in host order, and s_addr is in network order.
      loopback = loopback || (nameField(buffer, offset) == "lo" && address.sin_addr.s_addr == htonl(INADDR_LOOPBACK));
    }
    offset += size;
  }
  EXPECT_EQ(offset, static_cast<std::size_t>(request.length));
  EXPECT_TRUE(loopback);
}

TEST_F(MachineInterfaceTest, OnlyWholeRecordsFit) {
  std::vector<std::uint8_t> buffer(40);
  InterfaceConfigurationBuffer request;
  request.length = static_cast<int>(buffer.size());
  request.buffer = buffer.data();
  ASSERT_EQ(configuration_.ioctl(fd_, kSiocGifConf, &request), 0);
  // One record of 32 or 36 bytes fits; two do not.
  EXPECT_GE(request.length, 32);
  EXPECT_LE(request.length, 40);

  // A zero-length buffer still succeeds and reports zero bytes filled.
  request.length = 0;
  ASSERT_EQ(configuration_.ioctl(fd_, kSiocGifConf, &request), 0);
  EXPECT_EQ(request.length, 0);
}

TEST_F(MachineInterfaceTest, LoopbackFlagsAndNetmask) {
  InterfaceRequest request;
  // "lo" plus its terminator fits in the name field.
  std::strcpy(request.name, "lo");
  ASSERT_EQ(configuration_.ioctl(fd_, kSiocGifFlags, &request), 0);
  EXPECT_TRUE(request.flags() & kIffUp);

  InterfaceRequest mask;
  std::strcpy(mask.name, "lo");
  ASSERT_EQ(configuration_.ioctl(fd_, kSiocGifNetmask, &mask), 0);
  char text[INET_ADDRSTRLEN];
  const auto address = mask.internetAddress().sin_addr;
  inet_ntop(AF_INET, &address, text, sizeof text);
  // The loopback netmask is expected to be 255.0.0.0.
  EXPECT_STREQ(text, "255.0.0.0");
}

TEST_F(MachineInterfaceTest, RefusedRequests) {
  InterfaceRequest request;
  std::strcpy(request.name, "nosuchif0");
  // An unknown interface name is refused for both flags and netmask.
  EXPECT_EQ(configuration_.ioctl(fd_, kSiocGifFlags, &request), -1);
  EXPECT_EQ(configuration_.ioctl(fd_, kSiocGifNetmask, &request), -1);
  // errno is cleared first so that ENOTTY can only have come from the call with the unknown
  // request number 0x1234.
  errno = 0;
  EXPECT_EQ(configuration_.ioctl(fd_, 0x1234, &request), -1);
  EXPECT_EQ(errno, ENOTTY);
  // A null argument is refused, and so is a socket of family 10.
  EXPECT_EQ(configuration_.ioctl(fd_, kSiocGifFlags, nullptr), -1);
  EXPECT_EQ(configuration_.socket(10, SOCK_DGRAM, 0), -1);
}

TEST(MachineInterfaceAddressesTest, LoopbackIsListed) {
  // interfaceAddresses returns an optional list; the ASSERT stops here when no list could be read.
  const auto addresses = InterfaceConfiguration::current()->interfaceAddresses();
  ASSERT_TRUE(addresses);
  bool loopback = false;
  for (const auto& address : *addresses) {
    loopback = loopback || (address.name == "lo" && address.family == kAfInet &&
                            address.ipv4.s_addr == htonl(INADDR_LOOPBACK));
  }
  EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace platform
