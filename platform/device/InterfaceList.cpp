/*
 * Serves the routing-domain interface-list system-control query from Linux interface data.
 * MachineInterfaceQuery::sysctl checks the six-part name and gathers interfaces from if_nameindex,
 * reading hardware addresses from sysfs. InterfaceRecords lays each interface out as a message
 * header followed by its link-level address. Like the system call, it answers both size probes and
 * copies. The query in force is a shared pointer guarded by a mutex, made as the machine's on the
 * first current() and replaced through setCurrent.
 */
#include "platform/device/InterfaceList.h"

#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/foundation/FileReader.h"
#include "platform/foundation/Hex.h"

namespace platform {

namespace {

std::mutex queryMutex;
std::shared_ptr<InterfaceQuery> installedQuery;

constexpr std::size_t kLinkAddressFixedPart = offsetof(LinkLevelAddress, sdl_data);

int failWith(int error) {
  errno = error;
  return -1;
}

}  // namespace

std::shared_ptr<InterfaceQuery> InterfaceQuery::current() {
  std::lock_guard lock(queryMutex);
  // After setCurrent(nullptr) this is empty again, so the next call makes a fresh machine query.
  if (!installedQuery) installedQuery = std::make_shared<MachineInterfaceQuery>();
  return installedQuery;
}

void InterfaceQuery::setCurrent(std::shared_ptr<InterfaceQuery> query) {
  std::lock_guard lock(queryMutex);
  installedQuery = std::move(query);
}

// A null name answers 0 without calling if_nametoindex.
unsigned MachineInterfaceQuery::nameToIndex(const char* name) { return name == nullptr ? 0 : ::if_nametoindex(name); }

int MachineInterfaceQuery::sysctl(const int* name, unsigned namelen, void* oldp, std::size_t* oldlenp,
                                  const void* newp, std::size_t newlen) {
  // Only the interface-list query of the routing domain is served, and only for reading.
  if (name == nullptr || namelen != 6 || oldlenp == nullptr) return failWith(EINVAL);
  // name[5] is the interface index; negative values are rejected before the cast to unsigned.
  if (name[0] != kCtlNet || name[1] != kAfRoute || name[2] != 0 || name[3] != kAfLink || name[4] != kNetRtIfList ||
      name[5] < 0) {
    return failWith(EINVAL);
  }
  // Checked after the name, so a write with an unknown name gives EINVAL rather than EPERM.
  if (newp != nullptr || newlen != 0) return failWith(EPERM);
  const auto interfaces = InterfaceRecords::machineInterfaces(static_cast<unsigned>(name[5]));
  // Index 0 with no interfaces answers an empty list of size 0; a nonzero index that matches
  // nothing gives ENXIO.
  if (name[5] != 0 && interfaces.empty()) return failWith(ENXIO);
  const auto answer = InterfaceRecords::records(interfaces);
  // The records are built even for a size probe, so the size reported is exact.
  if (oldp == nullptr) {
    *oldlenp = answer.size();
    return 0;
  }
  // A buffer that is too small gets ENOMEM with nothing written and *oldlenp unchanged.
  if (*oldlenp < answer.size()) return failWith(ENOMEM);
  // An empty answer has no bytes to copy (and may have no storage at all).
  if (!answer.empty()) std::memcpy(oldp, answer.data(), answer.size());
  *oldlenp = answer.size();
  return 0;
}

std::vector<std::uint8_t> InterfaceRecords::record(const Interface& interface) {
  // The link-level address's length is one byte: a name and address that cannot fit in it
  // are cut to what can (no real interface comes near).
  const std::size_t room = 255 - kLinkAddressFixedPart;
  // room is 247 bytes, and the name takes it first, ahead of the hardware address.
  const std::size_t nameLength = std::min<std::size_t>(interface.name.size(), 255);
  const std::size_t nameBytes = std::min(nameLength, room);
  const std::size_t addressBytes = std::min(interface.hardwareAddress.size(), room - nameBytes);
  const std::size_t dataLength = std::max(sizeof(LinkLevelAddress::sdl_data), nameBytes + addressBytes);

  LinkLevelAddress link;
  link.sdl_len = static_cast<std::uint8_t>(kLinkAddressFixedPart + dataLength);
  // Indexes above 65535 lose their high bits in both 16-bit fields.
  link.sdl_index = static_cast<std::uint16_t>(interface.index);
  link.sdl_nlen = static_cast<std::uint8_t>(nameBytes);
  link.sdl_alen = static_cast<std::uint8_t>(addressBytes);

  InterfaceMessageHeader header;
  const std::size_t unpadded = sizeof(InterfaceMessageHeader) + link.sdl_len;
  // Example: an 11-byte name with a 6-byte address gives a 17-byte data field, so sdl_len is 25.
  // With the 16-byte header that is 41 bytes, rounded up to 44.
  const std::size_t total = (unpadded + 3) / 4 * 4;  // records follow one another 4-byte aligned
  header.ifm_msglen = static_cast<std::uint16_t>(total);
  header.ifm_index = static_cast<std::uint16_t>(interface.index);

  // Zero-filled, so the padding and unused data bytes are 0.
  std::vector<std::uint8_t> bytes(total, 0);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::uint8_t* linkStart = bytes.data() + sizeof header;
  std::memcpy(linkStart, &link, kLinkAddressFixedPart);
  std::uint8_t* data = linkStart + kLinkAddressFixedPart;
  std::memcpy(data, interface.name.data(), nameBytes);
  if (addressBytes > 0) std::memcpy(data + nameBytes, interface.hardwareAddress.data(), addressBytes);
  return bytes;
}

std::vector<std::uint8_t> InterfaceRecords::records(const std::vector<Interface>& interfaces) {
  std::vector<std::uint8_t> all;
  for (const auto& interface : interfaces) {
    const auto one = record(interface);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

std::vector<InterfaceRecords::Interface> InterfaceRecords::machineInterfaces(unsigned index) {
  std::vector<Interface> found;
  struct if_nameindex* list = ::if_nameindex();
  if (list == nullptr) return found;
  // The list ends at the entry whose index is 0 and whose name is null.
  for (const struct if_nameindex* entry = list; entry->if_index != 0 || entry->if_name != nullptr; ++entry) {
    if (entry->if_name == nullptr) continue;
    if (index != 0 && entry->if_index != index) continue;
    Interface interface;
    interface.index = entry->if_index;
    interface.name = entry->if_name;
    // A missing or unparsable address file leaves the hardware address empty, but the interface is
    // still listed.
    if (const auto text = FileReader::firstLine("/sys/class/net/" + interface.name + "/address")) {
      if (auto address = parseHardwareAddress(*text)) interface.hardwareAddress = std::move(*address);
    }
    found.push_back(std::move(interface));
  }
  ::if_freenameindex(list);
  return found;
}

std::optional<std::vector<std::uint8_t>> InterfaceRecords::parseHardwareAddress(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
  while (true) {
    // Empty text, an odd digit or a trailing colon fails here. "ab:" reaches position 3 and fails,
    // while "00:1a" gives the bytes 0x00 and 0x1A.
    if (position + 2 > text.size()) return std::nullopt;
    const int high = hexValue(text[position]);
    const int low = hexValue(text[position + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    position += 2;
    if (position == text.size()) break;
    if (text[position] != ':') return std::nullopt;
    ++position;
  }
  return bytes;
}

}  // namespace platform
