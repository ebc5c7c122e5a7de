// The SHA-256 primitive of the OpenSSL 1.1.1 interface: see appSpecificId.
#define OPENSSL_API_COMPAT 0x10101000L

#include "platform/device/SerialNumber.h"

#include <openssl/sha.h>

#include <array>
#include <span>
#include <string_view>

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

using Sha256Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

// HMAC-SHA-256 (RFC 2104) of `message` under a key no longer than one SHA-256 block.
// Built on the digest itself: the id is read at every launch, and OpenSSL's EVP interface
// would load its providers for this one digest, a few milliseconds of the launch.
Sha256Digest hmacSha256(std::string_view key, std::string_view message) {
  std::array<unsigned char, SHA256_CBLOCK> inner{};
  std::array<unsigned char, SHA256_CBLOCK> outer{};
  for (std::size_t i = 0; i < key.size() && i < inner.size(); ++i) inner[i] = outer[i] = static_cast<unsigned char>(key[i]);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    inner[i] ^= 0x36;
    outer[i] ^= 0x5C;
  }
  SHA256_CTX context;
  Sha256Digest innerDigest{};
  SHA256_Init(&context);
  SHA256_Update(&context, inner.data(), inner.size());
  SHA256_Update(&context, message.data(), message.size());
  SHA256_Final(innerDigest.data(), &context);
  Sha256Digest digest{};
  SHA256_Init(&context);
  SHA256_Update(&context, outer.data(), outer.size());
  SHA256_Update(&context, innerDigest.data(), innerDigest.size());
  SHA256_Final(digest.data(), &context);
  return digest;
}

// The machine id keyed with this app's own constant, as the machine-id convention asks of
// programs that need a stable id: the same machine gives the same text, and the machine id
// cannot be recovered from it.
std::optional<std::string> appSpecificId(const std::string& machineId) {
  static constexpr std::string_view kAppKey = "Ombrix serial number";
  static_assert(kAppKey.size() <= SHA256_CBLOCK, "the key fits one block");
  const Sha256Digest digest = hmacSha256(kAppKey, machineId);
  return hexText(std::span(digest).first(16), HexCase::upper);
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
