/*
 * Turns a host name into a form a request can use. A bracketed IPv6 literal passes through as it
 * is, and an ASCII name is kept unchanged. Any other name goes through ICU's UTS #46 conversion.
 * The ASCII result is rejected if it holds any forbidden character.
 */
#include "platform/foundation/AsciiHostName.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/foundation/Hex.h"

namespace platform {

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "[::1]", "[::ffff:1.2.3.4]": what libcurl gives as the host of an IPv6 address (its zone
// apart).
bool isBracketedIpv6Address(std::string_view host) {
  // "[]" and "[x" fail here; the shortest accepted host is "[:]".
  if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
  host = host.substr(1, host.size() - 2);
  // Inside the brackets only characters that hexValue accepts, colons and dots may appear.
  // Anything else, a zone's '%' included, makes the host be treated as a name.
  return std::all_of(host.begin(), host.end(), [](char c) { return hexValue(c) >= 0 || c == ':' || c == '.'; });
}

std::optional<std::string> uts46Ascii(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UIDNA, decltype(&uidna_close)> idna(
      uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status),
      &uidna_close);
  if (U_FAILURE(status)) return std::nullopt;
  // A first guess of 64 bytes of room beyond the input, so that most names convert in one call.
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
    // On overflow the returned length is the size needed, so the second call fits exactly.
    ascii.resize(static_cast<std::size_t>(length));
    length = convert();
  }
  // Any error bit in info, such as a bidi or joiner check failing, rejects the name, even though
  // the call itself succeeded.
  if (U_FAILURE(status) || info.errors != 0) return std::nullopt;
  ascii.resize(static_cast<std::size_t>(length));
  return ascii;
}

bool forbiddenInHostName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Controls, the space and DEL are refused, together with the delimiters listed below.
  if (byte <= 0x20 || byte == 0x7F) return true;
  constexpr std::string_view delimiters = "#%/:<>?@[\\]^|";
  return delimiters.find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> asciiHostName(std::string_view name) {
  // Checked before anything else, because brackets and colons are forbidden in a name.
  if (isBracketedIpv6Address(name)) return std::string(name);
  // An ASCII name skips the conversion and keeps its letter case. An empty name is ASCII and comes
  // back as an empty string.
  std::optional<std::string> ascii = isAscii(name) ? std::optional(std::string(name)) : uts46Ascii(name);
  // The check runs on the converted text, so a full-width "＠" that maps to "@" is refused here.
  if (!ascii || std::any_of(ascii->begin(), ascii->end(), forbiddenInHostName)) return std::nullopt;
  return ascii;
}

}  // namespace platform
