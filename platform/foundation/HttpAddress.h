#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// An http:// or https:// address a request can be sent to. It is read as libcurl, which
// sends the app's requests, reads a URL: a scheme in any case, a host of international
// letters, an IPv6 address with a zone, an empty port for the scheme's own are all
// addresses. Refused besides what libcurl refuses: what it forgives although it names no
// server (a host not written right after "//", as in "http:/host" or "http:///init", a host
// of dots alone, port 0), a host name with no ASCII form or whose ASCII form holds what no
// host name may hold (asciiHostName: "例子．＠127.0.0.1" would become a user name and a
// host), a NUL byte, after which libcurl would read nothing, and a backslash anywhere, which
// browsers read as a slash and libcurl as an ordinary character, so that the two find
// different hosts or paths in one address.
class HttpAddress {
 public:
  // The address `text` writes, or nothing when it writes none.
  static std::optional<HttpAddress> parse(std::string_view text);

  // The address as written, but for its scheme in lowercase and an international host name in
  // its ASCII form ("xn--…"): the app appends each call's path to it, its readers of an
  // address compare the scheme as written, and libcurl converts a host name only in a UTF-8
  // locale, which the app does not run in.
  const std::string& text() const { return text_; }
  // Whether a query or a fragment follows the path, even an empty one (which libcurl drops):
  // a path appended to the address would land in it.
  bool hasQueryOrFragment() const;

 private:
  explicit HttpAddress(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace platform
