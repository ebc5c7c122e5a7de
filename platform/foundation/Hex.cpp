/*
 * Converts between bytes and hexadecimal text, two digits per byte, high half first.
 */
#include "platform/foundation/Hex.h"

namespace platform {

char hexDigit(unsigned value, HexCase letters) {
  static constexpr char lower[] = "0123456789abcdef";
  static constexpr char upper[] = "0123456789ABCDEF";
  // Only the low four bits count, so 0x3A gives 'a'.
  return (letters == HexCase::upper ? upper : lower)[value & 0x0F];
}

std::string hexText(std::span<const std::uint8_t> bytes, HexCase letters) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // 0xB4 gives "b4": the high half, then the byte itself, which hexDigit masks to its low half.
    text.push_back(hexDigit(byte >> 4, letters));
    text.push_back(hexDigit(byte, letters));
  }
  return text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace platform
