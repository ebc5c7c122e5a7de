#include "platform/foundation/CurlUrl.h"

namespace platform {

namespace {

CurlUrl read(const std::string& text) {
  CurlUrl url = adoptCurlUrl(curl_url());
  if (url && curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) url.reset();
  return url;
}

}  // namespace

CurlUrl readWithHost(CURLU* url, const std::string& text, std::string_view host) {
  CurlUrl again = read(text);
  if (!again) return again;
  const auto hostRead = curlUrlPart(again.get(), CURLUPART_HOST);
  if (hostRead != host) {
    // libcurl writes an IPv4 address as four decimal numbers ("1" is 0.0.0.1); other than
    // that, a host with no escape in it reads as it is written.
    const CurlUrl hostAlone = read("http://" + std::string(host) + "/");
    if (host.find('%') != std::string_view::npos || !hostAlone ||
        hostRead != curlUrlPart(hostAlone.get(), CURLUPART_HOST)) {
      return adoptCurlUrl(nullptr);
    }
  }
  for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_PORT,
                               CURLUPART_PATH, CURLUPART_QUERY, CURLUPART_FRAGMENT, CURLUPART_ZONEID}) {
    if (curlUrlPart(again.get(), part) != curlUrlPart(url, part)) return adoptCurlUrl(nullptr);
  }
  return again;
}

}  // namespace platform
