#pragma once
#include <string>
#include <string_view>

namespace platform {

// How a load may use cached replies, with the platform's values. This stand-in keeps no
// cache of pages, so every policy loads from the network.
enum class URLRequestCachePolicy {
  UseProtocolCachePolicy = 0,
  ReloadIgnoringLocalCacheData = 1,
  ReturnCacheDataElseLoad = 2,
  ReturnCacheDataDontLoad = 3,
};

// A request for a page: its address, cache policy and time-out in seconds.
struct URLRequest {
  static constexpr double defaultTimeoutInterval = 60;

  std::string url;
  URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
  double timeoutInterval = defaultTimeoutInterval;

  static URLRequest requestWithURL(std::string url,
                                   URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                                   double timeoutInterval = defaultTimeoutInterval) {
    return URLRequest{std::move(url), cachePolicy, timeoutInterval};
  }
  bool operator==(const URLRequest&) const = default;
};

// An address resolved against the page it appears on ("../a", "/b", "?c", "#d", "//host/e"),
// as RFC 3986 and browsers resolve an http or https page's references: blanks around the
// reference and tabs and line breaks in it are dropped, a backslash is a slash, "http:x" on
// an http page is relative, and what a browser percent-encodes is encoded. Empty when it
// cannot be made a full http or https address.
std::string resolveURL(const std::string& base, const std::string& reference);

// The address without its fragment ("#…"): the addresses of places within one document share it.
std::string urlWithoutFragment(std::string_view url);

}  // namespace platform
