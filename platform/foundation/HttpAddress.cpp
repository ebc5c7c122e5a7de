#include "platform/foundation/HttpAddress.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/foundation/Ascii.h"
#include "platform/foundation/AsciiHostName.h"
#include "platform/foundation/CurlUrl.h"

namespace platform {

namespace {

bool isPortNumber(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535;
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
  // Browsers read a backslash in an http(s) address as a slash, libcurl as a character of
  // the user name or the path: "http://127.0.0.1\@127.0.0.2/" is 127.0.0.1 to one and
  // 127.0.0.2 to the other. No server address needs one.
  if (text.find_first_of(std::string_view("\0\\", 2)) != std::string_view::npos) return std::nullopt;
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
  const auto ascii = asciiHostName(*host);
  if (!ascii) return std::nullopt;
  written.replace(0, scheme->size(), *scheme);
  if (*ascii == *host) return HttpAddress(std::move(written));
  const auto [start, length] = writtenHostRange(written, scheme->size() + 3);
  written.replace(start, length, *ascii);
  // The ASCII form holds no delimiter, so the address read again should differ in its host
  // alone; whatever else it names, requests would go there instead.
  if (!readWithHost(url.get(), written, *ascii)) return std::nullopt;
  return HttpAddress(std::move(written));
}

bool HttpAddress::hasQueryOrFragment() const {
  // In an address libcurl took, '?' and '#' are written only to start a query or a fragment.
  return text_.find_first_of("?#") != std::string::npos;
}

}  // namespace platform
