#include "platform/device/SerialNumber.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>

#include "platform/foundation/Settings.h"

namespace platform {

namespace {

// Serial numbers and machine ids are short; a bigger file is not one.
constexpr std::size_t kMaxLength = 256;

// The first line of a small text file, without the blanks around it.
std::optional<std::string> firstLine(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  line.resize(kMaxLength + 1);
  in.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<std::size_t>(in.gcount()));
  if (line.size() > kMaxLength) return std::nullopt;
  line = line.substr(0, line.find('\n'));
  const auto first = line.find_first_not_of(" \t\r\v\f");
  if (first == std::string::npos) return std::nullopt;
  line = line.substr(first, line.find_last_not_of(" \t\r\v\f") - first + 1);
  for (const char c : line) {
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
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned int i = 0; i < 16 && i < length; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0F]);
  }
  return text;
}

}  // namespace

std::optional<std::string> SerialNumber::read() { return read(Sources{}); }

std::optional<std::string> SerialNumber::read(const Sources& sources) {
  if (!Settings::current().deviceIdentifiers) return std::nullopt;
  if (auto serial = firstLine(sources.productSerial)) return serial;
  if (auto machineId = firstLine(sources.machineId)) return appSpecificId(*machineId);
  return std::nullopt;
}

}  // namespace platform
