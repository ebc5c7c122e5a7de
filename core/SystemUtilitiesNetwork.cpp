// Network-interface facts: the interface tables behind the interface list, the IPv4
// address and netmask of an interface, broadcast addresses and the Wi-Fi network's name.
#include <arpa/inet.h>
#include <netinet/ether.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>

#include "core/ReplyValue.h"
#include "core/SystemUtilities.h"
#include "platform/device/CaptiveNetwork.h"
#include "platform/device/InterfaceConfiguration.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {

namespace {

// Thirty-two slots per table; interfaces past the last slot are not recorded, and every walk over
// the tables stops at this count.
constexpr std::size_t kTableSize = 32;
// Only records that fit within this many bytes of the configuration answer are walked.
constexpr std::size_t kConfigurationBufferSize = 4000;
constexpr std::size_t kNameSize = platform::kInterfaceNameSize;

// The interface tables: entry i of each describes the same interface.
struct InterfaceTables {
  // Recursive, because getMacAddresses holds it while it calls ResetInterfaceTables and the two
  // collectors, and each of those locks it again on the same thread.
  std::recursive_mutex mutex;
  std::array<std::string, kTableSize> hardwareAddresses;  // empty: none found
  std::array<std::optional<std::string>, kTableSize> names;
  // Filled from slot 0 upward with no gaps, so getMacAddresses stops at the first 0 it meets.
  std::array<std::uint32_t, kTableSize> ipAddresses{};  // network byte order; 0: empty entry
  std::array<std::optional<std::string>, kTableSize> ipTexts;
  // Next free slot, from 0 up to kTableSize; CollectInterfaceAddresses adds nothing once it
  // reaches kTableSize.
  std::size_t fillCount = 0;
  // Set only by getMacAddresses, from a name starting with pdp. It is kept across later refreshes
  // and is cleared only by resetCellAddressForTesting.
  std::optional<std::string> cellAddress;
};

InterfaceTables& tables() {
  // One shared instance, built on first use; every method that touches it locks its mutex first.
  static InterfaceTables instance;
  return instance;
}

std::string dottedText(in_addr address) {
  char text[INET_ADDRSTRLEN] = {};
  // The buffer holds the longest dotted IPv4 text and its terminator. It starts zeroed, so a
  // failed conversion gives an empty text.
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

// Reads at most kNameSize bytes and stops at the first NUL, so a name that fills the field without
// a terminator still ends inside it.
std::string nameOf(const char* field) { return std::string(field, strnlen(field, kNameSize)); }

// The configuration records, read from `buffer` where the request answered them. Each
// record is handed over whole, as its name field and its address bytes; a record that
// would run past the answer is not read, and ends the walk.
template <class Visit>
void walkRecords(const std::uint8_t* buffer, std::size_t length, Visit visit) {
  std::size_t offset = 0;
  while (offset < length) {
    // A record needs at least the name field plus two bytes: the address length at offset
    // kNameSize and the family right after it.
    if (length - offset < kNameSize + 2) return;
    const std::uint8_t* record = buffer + offset;
    const std::uint8_t addressLength = record[kNameSize];
    // The address part takes its stated length, but never less than a SocketAddress. For example,
    // if SocketAddress is 16 bytes, a length of 6 still takes 16 and a length of 20 takes 20, both
    // after the name field.
    const std::size_t size = kNameSize + std::max<std::size_t>(sizeof(platform::SocketAddress), addressLength);
    if (length - offset < size) return;
    visit(record, size);
    offset += size;
  }
}

// Opens the socket and asks for the configuration records: the open socket, or -1 (the
// failure printed, the socket closed).
int readConfiguration(platform::InterfaceConfiguration& configuration, std::vector<std::uint8_t>& buffer,
                      std::size_t& length) {
  const int fd = configuration.socket(platform::kAfInet, SOCK_DGRAM, 0);
  if (fd < 0) {
    std::perror("socket failed");
    return -1;
  }
  buffer.assign(kConfigurationBufferSize, 0);
  platform::InterfaceConfigurationBuffer request;
  request.length = static_cast<int>(buffer.size());
  request.buffer = buffer.data();
  if (configuration.ioctl(fd, platform::kSiocGifConf, &request) < 0) {
    std::perror("ioctl error");
    configuration.close(fd);
    return -1;
  }
  // The answer's length is trusted only as far as the buffer goes.
  length = std::min<std::size_t>(static_cast<std::size_t>(std::max(request.length, 0)), buffer.size());
  return fd;
}

std::optional<std::string> interfaceAddress(const std::string& name) {
  const auto addresses = platform::InterfaceConfiguration::current()->interfaceAddresses();
  if (!addresses) {
    platform::NSLog(std::string("Failed to enumerate interfaces: ") + std::strerror(errno));
    return std::nullopt;
  }
  for (const auto& address : *addresses) {
    // The first IPv4 entry carrying the name wins; later addresses of the same interface are not
    // looked at.
    if (address.family == platform::kAfInet && address.name == name) return dottedText(address.ipv4);
  }
  return std::nullopt;
}

// The parts of a dotted text as one word, each part by its leading integer, shifted to
// its byte without being cut to it. Parts past the fourth are not read; missing ones are 0.
std::uint32_t dottedWord(const std::optional<std::string>& text) {
  if (!text) return 0;
  std::uint32_t word = 0;
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = text->find('.', start);
    const auto piece =
        std::string_view(*text).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    word |= static_cast<std::uint32_t>(leadingInteger(piece)) << (24 - 8 * part);
    // A text with fewer than four parts stops here and leaves the later bytes at 0, so "10.1"
    // gives 0x0A010000.
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return word;
}

}  // namespace

void SystemUtilities::ResetInterfaceTables() {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  // Unlike CollectInterfaceAddresses, this also clears the hardware addresses.
  t.hardwareAddresses.fill("");
  t.names.fill(std::nullopt);
  t.ipAddresses.fill(0);
  t.ipTexts.fill(std::nullopt);
  t.fillCount = 0;
}

void SystemUtilities::CollectInterfaceAddresses() {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  // Hardware addresses are left as they are; CollectHardwareAddresses clears them and refills them
  // against the new names.
  t.names.fill(std::nullopt);
  t.ipAddresses.fill(0);
  t.ipTexts.fill(std::nullopt);
  t.fillCount = 0;

  const auto configuration = platform::InterfaceConfiguration::current();
  std::vector<std::uint8_t> buffer;
  std::size_t length = 0;
  const int fd = readConfiguration(*configuration, buffer, length);
  if (fd < 0) return;

  // Holds the name of the last IPv4 record that was considered, so that records for the same
  // interface directly after it are skipped.
  char lastName[kNameSize] = {};
  // Storage that cannot be had for a copy ends the collecting; the socket is closed all the same.
  try {
    walkRecords(buffer.data(), length, [&](const std::uint8_t* record, std::size_t) {
      // Only IPv4 records are kept; the byte after the address length is the family.
      if (record[kNameSize + 1] != platform::kAfInet) return;
      platform::InterfaceRequest request;
      std::memcpy(request.name, record, kNameSize);
      std::memcpy(request.answer, record + kNameSize, sizeof request.answer);
      // An alias ("en0:1") counts as its interface.
      if (char* colon = static_cast<char*>(std::memchr(request.name, ':', kNameSize))) {
        // Zeros everything from the colon to the end of the field, so "en0:1" compares equal to
        // "en0" below.
        std::memset(colon, 0, static_cast<std::size_t>(request.name + kNameSize - colon));
      }
      // Only adjacent records are merged, and the first record of each run is the one kept.
      // lastName changes before the flags test, so a first record that is dropped still hides the
      // aliases that follow it.
      if (std::strncmp(lastName, request.name, kNameSize) == 0) return;
      std::memcpy(lastName, request.name, kNameSize);

      const auto address = request.internetAddress().sin_addr;
      // The flags are asked for on a copy, so request keeps the record's name and address
      // unchanged.
      platform::InterfaceRequest flagsRequest = request;
      // Flags that cannot be read count as an interface that is not up.
      if (configuration->ioctl(fd, platform::kSiocGifFlags, &flagsRequest) < 0) return;
      if ((flagsRequest.flags() & platform::kIffUp) == 0) return;
      // Once all slots are full, later interfaces are dropped, but the walk still runs to the end.
      if (t.fillCount == kTableSize) return;

      t.names[t.fillCount] = nameOf(request.name);
      t.ipTexts[t.fillCount] = dottedText(address);
      // Kept in network byte order as the record gave it, so getMacAddresses can compare it
      // against htonl(INADDR_LOOPBACK).
      t.ipAddresses[t.fillCount] = address.s_addr;
      ++t.fillCount;
    });
  } catch (const std::exception&) {
  }
  configuration->close(fd);
}

void SystemUtilities::CollectHardwareAddresses() {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  // Cleared first, so an interface whose link record is missing or too short ends up with an empty
  // address.
  t.hardwareAddresses.fill("");

  const auto configuration = platform::InterfaceConfiguration::current();
  std::vector<std::uint8_t> buffer;
  std::size_t length = 0;
  const int fd = readConfiguration(*configuration, buffer, length);
  if (fd < 0) return;

  // The bytes of the link-level address before its variable data field. Only these are copied into
  // link; the rest is read straight from the record.
  constexpr std::size_t kLinkFixedPart = offsetof(platform::LinkLevelAddress, sdl_data);
  try {
    walkRecords(buffer.data(), length, [&](const std::uint8_t* record, std::size_t size) {
      if (record[kNameSize + 1] != platform::kAfLink) return;
      platform::LinkLevelAddress link;
      std::memcpy(static_cast<void*>(&link), record + kNameSize, kLinkFixedPart);
      // The hardware address follows the name in the data field; it must lie in the record.
      const std::size_t addressStart = kNameSize + kLinkFixedPart + link.sdl_nlen;
      // Example: with a name length of 3, the six address bytes start 3 bytes into the data field
      // and must end within the record's size.
      if (addressStart + 6 > size) return;
      ether_addr bytes{};
      std::memcpy(bytes.ether_addr_octet, record + addressStart, 6);
      char loose[24] = {};
      ether_ntoa_r(&bytes, loose);  // "0:1a:2b:3:4:5"
      unsigned int parts[6] = {};
      // Parsed back so that each byte can be printed again, padded and upper-case: "0:1a:2b:3:4:5"
      // becomes "00:1A:2B:03:04:05". A text that does not give six hex fields is dropped.
      if (std::sscanf(loose, "%x:%x:%x:%x:%x:%x", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5]) !=
          6) {
        return;
      }
      // Seventeen characters plus the terminator.
      char text[18] = {};
      std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", parts[0], parts[1], parts[2], parts[3],
                    parts[4], parts[5]);

      const std::string name = nameOf(reinterpret_cast<const char*>(record));
      for (std::size_t i = 0; i < kTableSize; ++i) {
        // The names come from CollectInterfaceAddresses, which must run first. The first slot with
        // a matching name and no address yet takes this one.
        if (t.names[i] && *t.names[i] == name && t.hardwareAddresses[i].empty()) {
          t.hardwareAddresses[i] = text;
          break;
        }
      }
    });
  } catch (const std::exception&) {
  }
  configuration->close(fd);
}

std::vector<std::string> SystemUtilities::getMacAddresses() {
  auto& t = tables();
  // Held for the whole refresh so that no other thread sees the tables half rebuilt; the recursive
  // mutex lets the calls below lock it again.
  std::lock_guard lock(t.mutex);
  std::vector<std::string> list;
  try {
    list.reserve(10);
    // The order matters: names and IPs are collected first, then the hardware addresses are
    // matched to those names.
    ResetInterfaceTables();
    CollectInterfaceAddresses();
    CollectHardwareAddresses();
    const std::uint32_t loopback = htonl(INADDR_LOOPBACK);
    for (std::size_t i = 0; i < kTableSize; ++i) {
      // The loopback entry is left out of the list but does not end the walk.
      if (t.ipAddresses[i] == loopback) continue;
      // Slots are filled without gaps, so the first empty one ends the list.
      if (t.ipAddresses[i] == 0) break;
      const std::string name = t.names[i].value_or("");
      const std::string ip = t.ipTexts[i].value_or("");
      list.push_back(t.hardwareAddresses[i] + "(Name: " + name + " IP: " + ip + ")");
      if (name.starts_with("en")) continue;
      // Each pdp interface overwrites the cell address in turn, so the last one in the tables
      // wins; names starting with en never reach this test.
      if (name.starts_with("pdp")) t.cellAddress = ip;
    }
  } catch (const std::exception&) {
    // The walk ends; the list so far stands.
  }
  return list;
}

std::optional<std::string> SystemUtilities::getCellAddress() {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  return t.cellAddress;
}

bool SystemUtilities::onWifiNetwork() {
  // Called first to refresh the interface tables; the list it returns is not used.
  getMacAddresses();
  return getIPAddressForWifi().has_value();
}

bool SystemUtilities::on3GNetwork() {
  // Refreshes the tables first; a pdp interface found there sets the cell address that is read
  // next.
  getMacAddresses();
  return getCellAddress().has_value();
}

std::string SystemUtilities::getIPAddress() {
  // Returned when the interfaces cannot be listed or en0 has no IPv4 address.
  std::string result = "Not Available";
  const auto addresses = platform::InterfaceConfiguration::current()->interfaceAddresses();
  if (!addresses) return result;
  for (const auto& address : *addresses) {
    // Unlike interfaceAddress, this loop does not stop, so the last IPv4 address of en0 is the one
    // returned.
    if (address.family == platform::kAfInet && address.name == "en0") result = dottedText(address.ipv4);
  }
  return result;
}

std::optional<std::string> SystemUtilities::ipAddressForInterface(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  return interfaceAddress(*name);
}

std::optional<std::string> SystemUtilities::ipAddressForWifi() { return ipAddressForInterface("en0"); }

std::optional<std::string> SystemUtilities::getIPAddressForWifi() { return ipAddressForWifi(); }

std::optional<std::string> SystemUtilities::netmaskForInterface(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  platform::InterfaceRequest request;
  // At most kNameSize - 1 bytes of the name are copied, so a longer name is cut.
  std::memcpy(request.name, name->data(), std::min(name->size(), kNameSize - 1));

  const auto configuration = platform::InterfaceConfiguration::current();
  const int fd = configuration->socket(platform::kAfInet, SOCK_DGRAM, 0);
  if (fd < 0) {
    platform::NSLog("Failed to open socket to get netmask");
    return std::nullopt;
  }
  if (configuration->ioctl(fd, platform::kSiocGifNetmask, &request) < 0) {
    platform::NSLog(std::string("Failed to read netmask: ") + std::strerror(errno));
    configuration->close(fd);
    return std::nullopt;
  }
  configuration->close(fd);
  return dottedText(request.internetAddress().sin_addr);
}

std::optional<std::string> SystemUtilities::netmaskForWifi() { return netmaskForInterface("en0"); }

std::optional<std::string> SystemUtilities::getNetmaskForWifi() { return netmaskForWifi(); }

std::string SystemUtilities::broadcastAddressForAddress(const std::optional<std::string>& address,
                                                        const std::optional<std::string>& withMask) {
  const std::uint32_t broadcast = dottedWord(address) | ~dottedWord(withMask);
  char text[24];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>((broadcast >> 24) & 0xFF),
                static_cast<int>((broadcast >> 16) & 0xFF), static_cast<int>((broadcast >> 8) & 0xFF),
                static_cast<int>(broadcast & 0xFF));
  return text;
}

std::string SystemUtilities::getBroadcastForWifi() {
  // The Wi-Fi address and netmask are read separately; either may be missing, and dottedWord turns
  // a missing one into 0.
  return broadcastAddressForAddress(getIPAddressForWifi(), getNetmaskForWifi());
}

std::optional<std::string> SystemUtilities::fetchSSIDInfo() {
  const auto network = platform::CaptiveNetwork::current();
  const auto interfaces = network->supportedInterfaces();
  if (!interfaces) return std::nullopt;
  for (const auto& name : *interfaces) {
    const auto info = network->currentNetworkInfo(name);
    // Interfaces with no info, with info that is not a dictionary, or with an empty dictionary are
    // passed over.
    if (!info || !info->is_object() || info->empty()) continue;
    const auto ssid = info->find("SSID");
    if (ssid != info->end() && ssid->is_string()) return ssid->get<std::string>();
    // The first interface with usable info decides the answer. Without a text SSID the answer is
    // none, and later interfaces are not asked.
    return std::nullopt;
  }
  return std::nullopt;
}

void SystemUtilities::resetCellAddressForTesting() {
  auto& t = tables();
  std::lock_guard lock(t.mutex);
  t.cellAddress.reset();
}

}  // namespace ombrix
