/*
 * Hands out three persistent UUID texts, each stored under its own key in one JSON object kept in
 * a file in the app's library folder. The first request after start, or after resetForTesting,
 * reads the file into the shared object under a mutex. A key that is missing or holds no valid
 * UUID text gets a new one, and the whole object is written back. Read failures other than a
 * missing file, and content that is not a JSON object, are logged and start from an empty object,
 * so earlier identifiers are replaced. Every lookup is refused while the deviceIdentifiers setting
 * is off.
 */
#include "platform/device/DeviceIdentifiers.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"

namespace platform {

namespace {

constexpr std::string_view kSender = "DeviceIdentifiers";

// One mutex covers both the load and the lookup, so two threads asking for a missing key at once
// cannot each store a different UUID.
std::mutex identifiersMutex;
// The identifiers as read from or written to the file; null until first use.
Json identifiers;

std::filesystem::path identifiersFile() { return AppFolders::library() / "DeviceIdentifiers.json"; }

Json readFile() {
  AtomicFile::removeStaleTemporaries(identifiersFile());
  const auto read = FileReader::read(identifiersFile(), FileReader::documentBytes);
  if (!read) {
    // A missing file is the normal first run and is not logged; both cases continue with an empty
    // object.
    if (read.failure != FileReader::Failure::missing) {
      SystemLog::log(kSender, "identifier file " + read.reason + "; new identifiers are made");
    }
    return Json::object();
  }
  auto parsed = JsonText::parse(*read.bytes);
  // Text that parses to an array or a string counts as unreadable too, since identifier() looks
  // values up by key.
  if (!parsed || !parsed->is_object()) {
    SystemLog::log(kSender, "identifier file unreadable; new identifiers are made");
    return Json::object();
  }
  return std::move(*parsed);
}

// Written whole or not at all, so a crash never leaves half a file behind.
void writeFile(const Json& values) {
  // If the write fails, the in-memory object still holds the new identifier, so this run keeps
  // answering with it.
  if (const auto failure = AtomicFile::write(identifiersFile(), values.dump(2) + "\n")) {
    SystemLog::log(kSender, "could not keep the identifier file (" + *failure + "); identifiers last for this run only");
  }
}

std::optional<std::string> identifier(const char* key) {
  // Checked before the lock and the load. Turning the setting off does not clear what was loaded,
  // so turning it back on gives the same identifiers.
  if (!Settings::current().deviceIdentifiers) return std::nullopt;
  std::lock_guard lock(identifiersMutex);
  // Only null before the first load or after resetForTesting. readFile returns an object even on
  // failure, so the file is read once per reset.
  if (!identifiers.is_object()) identifiers = readFile();
  const auto found = identifiers.find(key);
  // A stored lower-case UUID fails isUUIDString and is replaced rather than returned.
  if (found != identifiers.end() && found->is_string() && DeviceIdentifiers::isUUIDString(found->get<std::string>())) {
    return found->get<std::string>();
  }
  // The whole object, including the other keys, is written again.
  identifiers[key] = DeviceIdentifiers::makeUUIDString();
  writeFile(identifiers);
  return identifiers[key].get<std::string>();
}

}  // namespace

std::optional<std::string> DeviceIdentifiers::advertisingIdentifier() { return identifier("advertisingIdentifier"); }
std::optional<std::string> DeviceIdentifiers::identifierForVendor() { return identifier("identifierForVendor"); }
std::optional<std::string> DeviceIdentifiers::crossApplicationIdentifier() {
  return identifier("crossApplicationIdentifier");
}

std::string DeviceIdentifiers::makeUUIDString() {
  std::random_device source;
  unsigned char bytes[16];
  // Each random_device call fills four bytes, lowest byte first, so four calls fill all 16.
  for (std::size_t i = 0; i < sizeof bytes; i += 4) {
    const auto word = source();
    for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
  }
  // For example, 0xAB becomes 0x4B here and 0xFF at byte 8 becomes 0xBF. The 15th character is
  // therefore always 4, and the 20th is 8, 9, A or B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  // 36 characters plus the terminator; %02X gives the upper-case digits that isUUIDString
  // requires.
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

// Only length, dash positions and upper-case hex are checked, not the version or variant digits,
// so any upper-case UUID text passes.
bool DeviceIdentifiers::isUUIDString(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// Only the cached object is cleared; the file stays on disk and is read again on the next lookup.
void DeviceIdentifiers::resetForTesting() {
  std::lock_guard lock(identifiersMutex);
  identifiers = Json();
}

}  // namespace platform
