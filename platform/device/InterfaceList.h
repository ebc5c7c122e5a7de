#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The system-control query for the interface list of the routing domain, in the record
// form a phone answers it: per interface, an interface message header directly followed
// by the interface's link-level address (the name's bytes, then the hardware address's
// bytes, in its data field). Linux has no such query; the stand-in answers it from the
// machine's own interface data (the interface index and /sys/class/net/<name>/address).

// The query name's parts, with the phone's values.
enum SystemControlName : int {
  kCtlNet = 4,       // the network branch
  kAfRoute = 17,     // the routing domain
  kAfLink = 18,      // link-level addresses
  kNetRtIfList = 3,  // the interface list
};

// The interface message header. `ifm_msglen` counts the whole record, header included.
struct InterfaceMessageHeader {
  std::uint16_t ifm_msglen = 0;
  std::uint8_t ifm_version = 5;
  std::uint8_t ifm_type = 0x0E;  // interface information
  std::int32_t ifm_addrs = 0x10;  // a link-level address follows
  std::int32_t ifm_flags = 0;
  std::uint16_t ifm_index = 0;
  std::uint16_t ifm_reserved = 0;
};

// The link-level address. Its data field holds `sdl_nlen` bytes of interface name, then
// `sdl_alen` bytes of hardware address, then `sdl_slen` bytes of selector; it is longer
// than its declared minimum when these need more room, and `sdl_len` counts it all.
struct LinkLevelAddress {
  std::uint8_t sdl_len = 0;
  std::uint8_t sdl_family = kAfLink;
  std::uint16_t sdl_index = 0;
  std::uint8_t sdl_type = 0x06;  // Ethernet
  std::uint8_t sdl_nlen = 0;
  std::uint8_t sdl_alen = 0;
  std::uint8_t sdl_slen = 0;
  char sdl_data[12] = {};
};

// Where the query's answers come from. The machine's by default; tests put their own in.
class InterfaceQuery {
 public:
  virtual ~InterfaceQuery() = default;

  // The index of the interface named `name`; 0 when there is none.
  virtual unsigned nameToIndex(const char* name) = 0;
  // The system-control call: with `oldp` null, stores in *oldlenp the size the answer needs;
  // else writes the answer into `oldp` (at most *oldlenp bytes) and stores its size. Answers
  // 0, or -1 on failure (errno set).
  virtual int sysctl(const int* name, unsigned namelen, void* oldp, std::size_t* oldlenp, const void* newp,
                     std::size_t newlen) = 0;

  // The query in force for the process.
  static std::shared_ptr<InterfaceQuery> current();
  // Tests: answers from `query` from now on; nullptr goes back to the machine's.
  static void setCurrent(std::shared_ptr<InterfaceQuery> query);
};

// The machine's interfaces.
class MachineInterfaceQuery : public InterfaceQuery {
 public:
  unsigned nameToIndex(const char* name) override;
  int sysctl(const int* name, unsigned namelen, void* oldp, std::size_t* oldlenp, const void* newp,
             std::size_t newlen) override;
};

// The records of the interface list as the query answers them; the index picks one
// interface (0: every interface).
class InterfaceRecords {
 public:
  struct Interface {
    unsigned index = 0;
    std::string name;
    std::vector<std::uint8_t> hardwareAddress;
  };

  // One record: the header and the link-level address with name and hardware address.
  static std::vector<std::uint8_t> record(const Interface& interface);
  static std::vector<std::uint8_t> records(const std::vector<Interface>& interfaces);

  // The machine's interfaces with the hardware address each gives (empty when none).
  static std::vector<Interface> machineInterfaces(unsigned index);
  // "00:1a:2b:3c:4d:5e" to its bytes; none for anything that is not colon-separated
  // pairs of hexadecimal digits.
  static std::optional<std::vector<std::uint8_t>> parseHardwareAddress(const std::string& text);
};

}  // namespace platform
