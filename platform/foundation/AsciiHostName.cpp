#include "platform/foundation/AsciiHostName.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace platform {

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::string> asciiHostName(std::string_view name) {
  if (isAscii(name)) return std::string(name);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UIDNA, decltype(&uidna_close)> idna(
      uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status),
      &uidna_close);
  if (U_FAILURE(status)) return std::nullopt;
  std::string ascii(name.size() + 64, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  auto convert = [&] {
    status = U_ZERO_ERROR;
    info = UIDNA_INFO_INITIALIZER;
    return uidna_nameToASCII_UTF8(idna.get(), name.data(), static_cast<std::int32_t>(name.size()), ascii.data(),
                                  static_cast<std::int32_t>(ascii.size()), &info, &status);
  };
  auto length = convert();
  // A mapping may lengthen a name past any fixed guess; the first try tells the length.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    ascii.resize(static_cast<std::size_t>(length));
    length = convert();
  }
  if (U_FAILURE(status) || info.errors != 0) return std::nullopt;
  ascii.resize(static_cast<std::size_t>(length));
  return ascii;
}

}  // namespace platform
