/*
 * Answers phone-style socket queries about network interfaces from Linux data. Only IPv4 sockets
 * are opened. The configuration request is answered with phone-layout records built from
 * getifaddrs. The flags and netmask requests go to Linux's own ioctl, and the answer is copied
 * into the phone's InterfaceRequest. interfaceAddresses turns getifaddrs entries into
 * InterfaceAddress values, machineRecordOrder groups them by interface, and configurationRecords
 * lays them out. answerConfiguration calls the virtual interfaceAddresses, so a subclass can
 * supply its own list.
 */
#include "platform/device/InterfaceConfiguration.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/device/ServiceSlot.h"

namespace platform {

namespace {

ServiceSlot<InterfaceConfiguration>& slot() {
  static ServiceSlot<InterfaceConfiguration> instance([] { return std::make_shared<InterfaceConfiguration>(); });
  return instance;
}

// Mimics a failing system call: errno is set and -1 returned.
int failWith(int error) {
  errno = error;
  return -1;
}

// The eight bytes of fixed fields before the data field: lengths, family, index and type.
constexpr std::size_t kLinkFixedPart = offsetof(LinkLevelAddress, sdl_data);

void appendName(std::vector<std::uint8_t>& out, const std::string& name) {
  // The name is cut to 15 bytes and zero-padded to 16, so the field always ends in a NUL; "eth0"
  // gives 4 bytes and 12 zeros.
  char field[kInterfaceNameSize] = {};
  std::memcpy(field, name.data(), std::min(name.size(), kInterfaceNameSize - 1));
  out.insert(out.end(), field, field + kInterfaceNameSize);
}

// Linux's request for one interface, named as the phone's request is.
bool linuxRequest(int fd, unsigned long request, const InterfaceRequest& in, ifreq& out) {
  std::memset(&out, 0, sizeof out);
  // Linux's name field holds 16 bytes; the forced terminator cuts an unterminated phone name to
  // 15.
  std::memcpy(out.ifr_name, in.name, std::min(sizeof out.ifr_name, kInterfaceNameSize));
  out.ifr_name[sizeof out.ifr_name - 1] = '\0';
  return ::ioctl(fd, request, &out) == 0;
}

int answerConfiguration(InterfaceConfiguration& self, InterfaceConfigurationBuffer* buffer) {
  // A negative length, or a null buffer with room claimed, gives EFAULT. A null buffer with length
  // 0 is accepted: no record fits and the answer is length 0.
  if (buffer == nullptr || buffer->length < 0 || (buffer->buffer == nullptr && buffer->length > 0)) {
    return failWith(EFAULT);
  }
  const auto addresses = self.interfaceAddresses();
  // errno is left as interfaceAddresses set it.
  if (!addresses) return -1;
  // Only whole records are given: as many as fit.
  std::size_t used = 0;
  auto* out = static_cast<std::uint8_t*>(buffer->buffer);
  for (const auto& address : InterfaceConfiguration::machineRecordOrder(*addresses)) {
    // Each address is laid out alone so its size is known before checking whether it fits.
    const auto record = InterfaceConfiguration::configurationRecords({address});
    if (record.empty()) continue;
    // Stops at the first record that does not fit, so the answer is a prefix of the full order.
    // IPv4 records are 32 bytes each, so length 50 gives one record and length 32.
    if (used + record.size() > static_cast<std::size_t>(buffer->length)) break;
    std::memcpy(out + used, record.data(), record.size());
    used += record.size();
  }
  // Cannot exceed the caller's length, so it fits in int.
  buffer->length = static_cast<int>(used);
  return 0;
}

}  // namespace

std::int16_t InterfaceRequest::flags() const {
  std::int16_t value = 0;
  // memcpy reads the first two answer bytes without alignment or aliasing concerns, in host byte
  // order.
  std::memcpy(&value, answer, sizeof value);
  return value;
}

void InterfaceRequest::setFlags(std::int16_t flags) { std::memcpy(answer, &flags, sizeof flags); }

InternetSocketAddress InterfaceRequest::internetAddress() const {
  InternetSocketAddress address;
  // InternetSocketAddress is 16 bytes, the whole answer field.
  std::memcpy(static_cast<void*>(&address), answer, sizeof address);
  return address;
}

void InterfaceRequest::setInternetAddress(const InternetSocketAddress& address) {
  std::memcpy(answer, &address, sizeof address);
}

int InterfaceConfiguration::socket(int domain, int type, int protocol) {
  // SOCK_CLOEXEC is added so the descriptor does not survive an exec.
  if (domain != kAfInet) return failWith(EAFNOSUPPORT);
  return ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
}

int InterfaceConfiguration::ioctl(int fd, unsigned long request, void* argument) {
  // Checked before the request code, so an unknown request with a null argument gives EFAULT
  // rather than ENOTTY.
  if (argument == nullptr) return failWith(EFAULT);
  switch (request) {
    case kSiocGifConf:
      return answerConfiguration(*this, static_cast<InterfaceConfigurationBuffer*>(argument));
    case kSiocGifFlags: {
      auto* request = static_cast<InterfaceRequest*>(argument);
      ifreq kernelRequest{};
      if (!linuxRequest(fd, SIOCGIFFLAGS, *request, kernelRequest)) return -1;
      request->setFlags(static_cast<std::int16_t>(kernelRequest.ifr_flags));
      return 0;
    }
    case kSiocGifNetmask: {
      auto* request = static_cast<InterfaceRequest*>(argument);
      ifreq kernelRequest{};
      if (!linuxRequest(fd, SIOCGIFNETMASK, *request, kernelRequest)) return -1;
      // Only the mask's address is kept; setInternetAddress writes a fresh phone-layout address
      // with the phone's length and family and port 0.
      sockaddr_in mask{};
      std::memcpy(&mask, &kernelRequest.ifr_netmask, sizeof mask);
      InternetSocketAddress address;
      address.sin_addr = mask.sin_addr;
      request->setInternetAddress(address);
      return 0;
    }
    default:
      return failWith(ENOTTY);
  }
}

int InterfaceConfiguration::close(int fd) { return ::close(fd); }

std::optional<std::vector<InterfaceAddress>> InterfaceConfiguration::interfaceAddresses() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::vector<InterfaceAddress> addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    InterfaceAddress address;
    // An entry with no address is still listed, with no family; configurationRecords skips such
    // entries.
    address.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
    if (entry->ifa_addr != nullptr) {
      const int family = entry->ifa_addr->sa_family;
      if (family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, entry->ifa_addr, sizeof in);
        address.family = kAfInet;
        address.ipv4 = in.sin_addr;
      } else if (family == AF_PACKET) {
        sockaddr_ll link{};
        std::memcpy(&link, entry->ifa_addr, sizeof link);
        address.family = kAfLink;
        // sll_halen is clamped to the 8-byte sll_addr array.
        const std::size_t length = std::min<std::size_t>(link.sll_halen, sizeof link.sll_addr);
        address.hardwareAddress.assign(link.sll_addr, link.sll_addr + length);
      } else {
        // Linux's family number is kept as it is, with no address detail.
        address.family = family;
      }
    }
    addresses.push_back(std::move(address));
  }
  ::freeifaddrs(list);
  return addresses;
}

std::shared_ptr<InterfaceConfiguration> InterfaceConfiguration::current() { return slot().get(); }

void InterfaceConfiguration::setCurrent(std::shared_ptr<InterfaceConfiguration> configuration) {
  slot().set(std::move(configuration));
}

std::vector<std::uint8_t> InterfaceConfiguration::configurationRecords(const std::vector<InterfaceAddress>& addresses) {
  std::vector<std::uint8_t> out;
  for (const auto& address : addresses) {
    if (address.family == kAfInet) {
      appendName(out, address.name);
      InternetSocketAddress in;
      in.sin_addr = address.ipv4;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&in);
      out.insert(out.end(), bytes, bytes + sizeof in);
    } else if (address.family == kAfLink) {
      appendName(out, address.name);
      // The link-level address holds the name and the hardware address in its data field;
      // its length byte cannot count past 255.
      const std::size_t nameBytes = std::min(address.name.size(), kInterfaceNameSize - 1);
      // Room left in the one-byte length after the 8 fixed bytes and the name; a 3-byte name
      // leaves up to 244 address bytes.
      const std::size_t addressBytes = std::min(address.hardwareAddress.size(), 255 - kLinkFixedPart - nameBytes);
      // The data field is never shorter than its declared 12 bytes. "eth0" with a 6-byte hardware
      // address needs 10 bytes, so it is padded to 12 and sdl_len is 20.
      const std::size_t dataLength = std::max(sizeof(LinkLevelAddress::sdl_data), nameBytes + addressBytes);
      LinkLevelAddress link;
      link.sdl_len = static_cast<std::uint8_t>(kLinkFixedPart + dataLength);
      link.sdl_nlen = static_cast<std::uint8_t>(nameBytes);
      link.sdl_alen = static_cast<std::uint8_t>(addressBytes);
      // The record is at least as long as a SocketAddress (16 bytes); zeros fill the unused data
      // bytes.
      std::vector<std::uint8_t> record(std::max<std::size_t>(link.sdl_len, sizeof(SocketAddress)), 0);
      // Only the fixed fields come from the struct; name and address are written straight after
      // them.
      std::memcpy(record.data(), &link, kLinkFixedPart);
      std::memcpy(record.data() + kLinkFixedPart, address.name.data(), nameBytes);
      if (addressBytes > 0) {
        std::memcpy(record.data() + kLinkFixedPart + nameBytes, address.hardwareAddress.data(), addressBytes);
      }
      out.insert(out.end(), record.begin(), record.end());
    }
  }
  return out;
}

std::vector<InterfaceAddress> InterfaceConfiguration::machineRecordOrder(
    const std::vector<InterfaceAddress>& addresses) {
  // An alias such as "eth0:1" is grouped under "eth0".
  const auto baseName = [](const std::string& name) { return name.substr(0, name.find(':')); };
  std::vector<std::string> interfaces;
  for (const auto& address : addresses) {
    const auto base = baseName(address.name);
    // Interfaces keep the order in which their first entry appears.
    if (std::find(interfaces.begin(), interfaces.end(), base) == interfaces.end()) interfaces.push_back(base);
  }
  std::vector<InterfaceAddress> ordered;
  for (const auto& interface : interfaces) {
    for (const auto& address : addresses) {
      // Per interface, link-level entries go first and then IPv4 entries; entries of any other
      // family, or with none, are dropped.
      if (address.family == kAfLink && baseName(address.name) == interface) ordered.push_back(address);
    }
    for (const auto& address : addresses) {
      if (address.family == kAfInet && baseName(address.name) == interface) ordered.push_back(address);
    }
  }
  return ordered;
}

}  // namespace platform
