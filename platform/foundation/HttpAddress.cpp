#include "platform/foundation/HttpAddress.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>
#include <system_error>

#include "platform/foundation/Ascii.h"

namespace platform {

namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// One part of a URL libcurl has read; nothing when the URL has no such part.
std::optional<std::string> partOf(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string part = text;
  curl_free(text);
  return part;
}

bool isPortNumber(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535;
}

}  // namespace

std::optional<HttpAddress> HttpAddress::parse(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  std::string written(text);
  const UrlHandle url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, written.c_str(), 0) != CURLUE_OK) return std::nullopt;

  const auto scheme = partOf(url.get(), CURLUPART_SCHEME);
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
  const auto host = partOf(url.get(), CURLUPART_HOST);
  if (!host || host->find_first_not_of('.') == std::string::npos) return std::nullopt;
  if (const auto port = partOf(url.get(), CURLUPART_PORT); port && !isPortNumber(*port)) return std::nullopt;

  written.replace(0, scheme->size(), *scheme);
  return HttpAddress(std::move(written));
}

bool HttpAddress::hasQueryOrFragment() const {
  // In an address libcurl took, '?' and '#' are written only to start a query or a fragment.
  return text_.find_first_of("?#") != std::string::npos;
}

}  // namespace platform
