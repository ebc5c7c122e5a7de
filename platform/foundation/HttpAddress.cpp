#include "platform/foundation/HttpAddress.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/foundation/Ascii.h"
#include "platform/foundation/CurlUrl.h"

namespace platform {

namespace {

bool isPortNumber(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The ASCII form of an international host name, as UTS #46 gives it under the rules of
// IDNA2008 that libcurl's own conversion keeps (nontransitional, the bidirectional and joiner
// rules checked); nothing when the name has none.
std::optional<std::string> asciiHostName(const std::string& name) {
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

// Where the host is written in an address libcurl took, as its start and length: from
// `authority` (just after "//"), past any user name, up to the port or the path. A colon
// could also be in a host in brackets, but that one is ASCII and never looked for.
std::pair<std::size_t, std::size_t> writtenHostRange(std::string_view text, std::size_t authority) {
  const std::size_t authorityEnd = std::min(text.find_first_of("/?#", authority), text.size());
  const std::size_t at = text.rfind('@', authorityEnd);
  const std::size_t start = at == std::string_view::npos || at < authority ? authority : at + 1;
  const std::size_t end = std::min(text.find(':', start), authorityEnd);
  return {start, end - start};
}

}  // namespace

std::optional<HttpAddress> HttpAddress::parse(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  std::string written(text);
  const CurlUrl url = adoptCurlUrl(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, written.c_str(), 0) != CURLUE_OK) return std::nullopt;

  const auto scheme = curlUrlPart(url.get(), CURLUPART_SCHEME);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return std::nullopt;
  // libcurl reads "http:/host" and "http:///init" as "http://host" and "http://init"; as
  // written, the first has no server and the second an empty one.
  const std::string_view writtenScheme = text.substr(0, scheme->size());
  const std::string_view afterScheme = text.substr(writtenScheme.size());
  if (!equalsIgnoringAsciiCase(writtenScheme, *scheme) || afterScheme.substr(0, 3) != "://" ||
      afterScheme.substr(3, 1) == "/") {
    return std::nullopt;
  }
  // The host as libcurl decoded it, so "%2E%2E" is dots too.
  const auto host = curlUrlPart(url.get(), CURLUPART_HOST);
  if (!host || host->find_first_not_of('.') == std::string::npos) return std::nullopt;
  if (const auto port = curlUrlPart(url.get(), CURLUPART_PORT); port && !isPortNumber(*port)) return std::nullopt;

  // libcurl turns an international host name into ASCII only in a UTF-8 locale, and the app
  // runs in the C one: as written, such an address could take no request.
  if (!isAscii(*host)) {
    const auto ascii = asciiHostName(*host);
    if (!ascii) return std::nullopt;
    const auto [start, length] = writtenHostRange(written, scheme->size() + 3);
    written.replace(start, length, *ascii);
  }
  written.replace(0, scheme->size(), *scheme);
  return HttpAddress(std::move(written));
}

bool HttpAddress::hasQueryOrFragment() const {
  // In an address libcurl took, '?' and '#' are written only to start a query or a fragment.
  return text_.find_first_of("?#") != std::string::npos;
}

}  // namespace platform
