#pragma once
#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A URL as libcurl's URL API holds it, freed with its owner; null when there is none.
using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

inline CurlUrl adoptCurlUrl(CURLU* url) { return CurlUrl(url, &curl_url_cleanup); }

// One part of the URL as libcurl writes it (with `flags`, such as CURLU_NO_DEFAULT_PORT);
// nothing when the URL has no such part.
inline std::optional<std::string> curlUrlPart(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string part = text;
  curl_free(text);
  return part;
}

// The address `text` as libcurl reads it, where `text` writes the address `url` holds anew
// with its host written `host`: null unless it names the same scheme, user, password,
// options, port, path, query, fragment and zone as `url`, and as its host `host` itself (an
// IPv4 address in any of its forms as libcurl writes one, as four decimal numbers). A host
// written into an address must change nothing else of it, and be read as it was written.
CurlUrl readWithHost(CURLU* url, const std::string& text, std::string_view host);

}  // namespace platform
