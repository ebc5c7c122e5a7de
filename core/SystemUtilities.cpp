/*
 * Implements the identifier, hardware-address and log operations of `SystemUtilities`. The
 * identifiers come straight from the platform. `macaddress` asks the system for the route table's
 * interface list of "en0" twice, first for its size and then for its data, and reads the
 * link-level address out of the first record. `getAppLog` flattens system-log messages into text
 * lines stamped with the time of reading. None of them keeps state between calls.
 */
#include "core/SystemUtilities.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

#include "platform/device/DeviceIdentifiers.h"
#include "platform/device/InterfaceList.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {

namespace {

// The date of reading, as the platform describes a date: "2014-05-01 08:30:00 +0000".
std::string currentDateDescription() {
  // `gmtime_r` fills a local `tm`, so concurrent callers do not share a static result.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[40];
  // The 40-byte buffer holds the 25-character result and its terminator.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
  return text;
}

}  // namespace

std::optional<std::string> SystemUtilities::getIOS7IDFA() { return platform::DeviceIdentifiers::advertisingIdentifier(); }

std::optional<std::string> SystemUtilities::getIOS7IDFV() { return platform::DeviceIdentifiers::identifierForVendor(); }

std::optional<std::string> SystemUtilities::macaddress() {
  const auto query = platform::InterfaceQuery::current();

  // An index of 0 is taken to mean that no interface is named "en0".
  const unsigned index = query->nameToIndex("en0");
  if (index == 0) {
    std::printf("Error: if_nametoindex error/n");
    return std::nullopt;
  }

  // The request selects the routing table's interface list, link-level family, restricted to that
  // one interface index.
  const int mib[6] = {platform::kCtlNet, platform::kAfRoute, 0, platform::kAfLink, platform::kNetRtIfList,
                      static_cast<int>(index)};
  std::size_t length = 0;
  // With no buffer, the call only reports into `length` how many bytes the data needs.
  if (query->sysctl(mib, 6, nullptr, &length, nullptr, 0) < 0) {
    std::printf("Error: sysctl, take 1/n");
    return std::nullopt;
  }

  std::vector<std::uint8_t> buffer;
  try {
    // `resize` can throw `std::bad_alloc`; it is caught so that the failure becomes none rather
    // than an exception.
    buffer.resize(length);
  } catch (const std::exception&) {
    std::printf("Could not allocate memory. error!/n");
    return std::nullopt;
  }

  // On success, `length` is updated to the number of bytes actually written.
  if (query->sysctl(mib, 6, buffer.data(), &length, nullptr, 0) < 0) {
    std::printf("Error: sysctl, take 2");
    return std::nullopt;
  }
  // The call may answer less than it first asked room for; only what it wrote counts.
  if (length < buffer.size()) buffer.resize(length);

  // The first record: the interface message header, then its link-level address, whose
  // data field holds the interface name (sdl_nlen bytes) and then the hardware address.
  // A record too short to hold six address bytes after the name gives no address.
  constexpr std::size_t linkStart = sizeof(platform::InterfaceMessageHeader);
  constexpr std::size_t dataStart = linkStart + offsetof(platform::LinkLevelAddress, sdl_data);
  // The fixed fields before `sdl_data`, including `sdl_nlen` and `sdl_alen`, must be present
  // before they are read.
  if (buffer.size() < dataStart) return std::nullopt;
  platform::LinkLevelAddress link;
  // Copying into a local struct avoids reading through a pointer that may be misaligned within the
  // byte buffer.
  std::memcpy(static_cast<void*>(&link), buffer.data() + linkStart, offsetof(platform::LinkLevelAddress, sdl_data));
  // For the name "en0", `sdl_nlen` is 3, so the address begins 3 bytes into `sdl_data`.
  const std::size_t addressStart = dataStart + link.sdl_nlen;
  if (link.sdl_alen < 6 || buffer.size() < addressStart + 6) return std::nullopt;
  const std::uint8_t* ptr = buffer.data() + addressStart;

  // Six two-digit pairs and five colons make 17 characters, plus the terminator.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", ptr[0], ptr[1], ptr[2], ptr[3], ptr[4], ptr[5]);
  std::string address(text);
  // "00:1a:2b:3c:4d:5e" becomes "00:1A:2B:3C:4D:5E".
  for (char& c : address) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return address;
}

std::vector<std::string> SystemUtilities::getAppLog(const std::optional<std::string>& name, bool verbose) {
  std::vector<std::string> entries;
  try {
    if (name) platform::NSLog("query log for the app " + *name);
    const auto messages = platform::SystemLog::query(name);
    for (const auto& message : messages) {
      std::string text;
      // Each pair is written as "key: value " with a trailing space, in the order the message
      // yields its pairs.
      for (const auto& [key, value] : message) {
        text += key;
        text += ": ";
        text += value;
        text += ' ';
      }
      if (verbose) platform::NSLog("log entry " + text);
      // The stamp is the time each entry is read, not the time the message was logged, so stamps
      // within one call can differ.
      entries.push_back(currentDateDescription() + " " + text);
    }
  } catch (const std::exception& error) {
    platform::NSLog(std::string("log error ") + error.what());
  }
  if (entries.empty()) platform::NSLog("-->no log file found!");
  return entries;
}

}  // namespace ombrix
