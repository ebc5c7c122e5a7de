#pragma once
#include <string>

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

// An address resolved against the page it appears on ("../a", "/b", "?c", "//host/d");
// empty when it cannot be made a full http or https address.
std::string resolveURL(const std::string& base, const std::string& reference);

}  // namespace platform
