#pragma once
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/InterfaceList.h"

namespace platform {

// The socket calls that report the network interfaces, in the form a phone answers them:
// the interface-configuration request gives one record per address, each a 16-byte name
// followed by a socket address that starts with its own length; the flags and netmask
// requests answer for one interface by name; and the interface address list. Linux lays
// these out otherwise; the stand-in answers from the machine's own interface data
// (getifaddrs and Linux's own requests). Tests put in their own.

enum InterfaceAddressFamily : int {
  kAfInet = 2,  // IPv4; link-level addresses are kAfLink
};

// The requests, with the phone's request words.
enum InterfaceRequestCode : unsigned long {
  kSiocGifConf = 0xc00c6924UL,     // every interface's addresses, into an InterfaceConfigurationBuffer
  kSiocGifFlags = 0xc0206911UL,    // one interface's flags, into an InterfaceRequest
  kSiocGifNetmask = 0xc0206925UL,  // one interface's IPv4 netmask, into an InterfaceRequest
};

constexpr std::int16_t kIffUp = 0x1;
constexpr std::size_t kInterfaceNameSize = 16;

// The head of every socket address: its length, its family, then its data.
struct SocketAddress {
  std::uint8_t sa_len = 0;
  std::uint8_t sa_family = 0;
  char sa_data[14] = {};
};

// An IPv4 socket address; the address is in network byte order.
struct InternetSocketAddress {
  std::uint8_t sin_len = sizeof(InternetSocketAddress);
  std::uint8_t sin_family = kAfInet;
  std::uint16_t sin_port = 0;
  in_addr sin_addr{};
  char sin_zero[8] = {};
};

// One interface's request: its name, then the answer (an address, or the flags in the
// first two bytes).
struct InterfaceRequest {
  char name[kInterfaceNameSize] = {};
  alignas(4) std::uint8_t answer[16] = {};

  std::int16_t flags() const;
  void setFlags(std::int16_t flags);
  InternetSocketAddress internetAddress() const;
  void setInternetAddress(const InternetSocketAddress& address);
};

// The configuration request's buffer: its length in bytes (on return: the length used).
struct InterfaceConfigurationBuffer {
  int length = 0;
  void* buffer = nullptr;
};

// One entry of the interface address list: the interface's name and, when it has one,
// its address: an IPv4 address (kAfInet), a hardware address (kAfLink) or another
// family's (no detail kept).
struct InterfaceAddress {
  std::string name;
  std::optional<int> family;
  in_addr ipv4{};
  std::vector<std::uint8_t> hardwareAddress;
};

class InterfaceConfiguration {
 public:
  virtual ~InterfaceConfiguration() = default;

  // As the system's calls: a descriptor or 0, else -1 with errno set.
  virtual int socket(int domain, int type, int protocol);
  virtual int ioctl(int fd, unsigned long request, void* argument);
  virtual int close(int fd);
  // The interface address list; none on failure (errno set).
  virtual std::optional<std::vector<InterfaceAddress>> interfaceAddresses();

  static std::shared_ptr<InterfaceConfiguration> current();
  // nullptr goes back to the machine's.
  static void setCurrent(std::shared_ptr<InterfaceConfiguration> configuration);

  // The configuration records of `addresses` in the phone's layout, in the given order:
  // an IPv4 record for each kAfInet entry, a link-level record for each kAfLink entry;
  // other entries give none. Names longer than 15 bytes are cut.
  static std::vector<std::uint8_t> configurationRecords(const std::vector<InterfaceAddress>& addresses);
  // The machine's addresses in record order: per interface, its link-level address and
  // then its IPv4 addresses (aliases included).
  static std::vector<InterfaceAddress> machineRecordOrder(const std::vector<InterfaceAddress>& addresses);
};

}  // namespace platform
