#include "platform/device/SerialNumber.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

#include "platform/foundation/FileReader.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Settings.h"

namespace platform {

namespace {

// Serial numbers and machine ids are short; a bigger file is not one.
constexpr std::size_t kMaxLength = 256;

// The first line of a small file, when it is printable ASCII text.
std::optional<std::string> printableFirstLine(const std::filesystem::path& path) {
  auto line = FileReader::firstLine(path, kMaxLength);
  if (!line) return std::nullopt;
  for (const char c : *line) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
  }
  return line;
}

// The machine id keyed with this app's own constant, as the machine-id convention asks of
// programs that need a stable id: the same machine gives the same text, and the machine id
// cannot be recovered from it.
std::optional<std::string> appSpecificId(const std::string& machineId) {
  static constexpr char kAppKey[] = "Ombrix serial number";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), kAppKey, sizeof kAppKey - 1, reinterpret_cast<const unsigned char*>(machineId.data()),
           machineId.size(), digest, &length) == nullptr) {
    return std::nullopt;
  }
  return hexText(std::span(digest, std::min(length, 16u)), HexCase::upper);
}

}  // namespace

std::optional<std::string> SerialNumber::read() { return read(Sources{}); }

std::optional<std::string> SerialNumber::read(const Sources& sources) {
  if (!Settings::current().deviceIdentifiers) return std::nullopt;
  if (auto serial = printableFirstLine(sources.productSerial)) return serial;
  if (auto machineId = printableFirstLine(sources.machineId)) return appSpecificId(*machineId);
  return std::nullopt;
}

}  // namespace platform
