#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class HexCase { lower, upper };

// The hexadecimal digit of `value` (0 to 15).
char hexDigit(unsigned value, HexCase letters = HexCase::lower);
// Two hexadecimal digits a byte, in order, with no separators.
std::string hexText(std::span<const std::uint8_t> bytes, HexCase letters = HexCase::lower);
// The value of a hexadecimal digit in either case, or -1 for any other character.
int hexValue(char c);

}  // namespace platform
