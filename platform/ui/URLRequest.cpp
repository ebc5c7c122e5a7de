#include "platform/ui/URLRequest.h"

#include <memory>
#include <optional>
#include <string_view>

#include "platform/foundation/Ascii.h"
#include "platform/foundation/AsciiHostName.h"
#include "platform/foundation/CurlUrl.h"
#include "platform/foundation/Hex.h"

namespace platform {
namespace {

// libcurl parses addresses, merges paths and removes dot segments as RFC 3986 does; what it
// gets wrong for references, or reads otherwise than browsers do, is read here first:
// surrounding blanks, tabs and line breaks, backslashes, a scheme naming the page's own,
// percent-encoding, and references without a path, which libcurl resolves against the
// folder instead of the page.

bool isWebScheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// Browsers drop the C0 controls and spaces around a reference, and tabs and line breaks
// anywhere in it, so that an href wrapped across lines still leads where it was meant to.
std::string withoutStrayBlanks(std::string_view reference) {
  const auto isControlOrSpace = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!reference.empty() && isControlOrSpace(reference.front())) reference.remove_prefix(1);
  while (!reference.empty() && isControlOrSpace(reference.back())) reference.remove_suffix(1);
  std::string out;
  out.reserve(reference.size());
  for (const char c : reference) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// The length of the scheme the reference starts with ("http" of "http:x"), or 0 when it
// starts with a path: a letter, then letters, digits, "+", "-" and ".", then a colon.
std::size_t schemeLength(std::string_view reference) {
  if (reference.empty() || !isAsciiLetter(reference.front())) return 0;
  for (std::size_t i = 1; i < reference.size(); ++i) {
    const char c = reference[i];
    if (c == ':') return i;
    if (!isAsciiAlphanumeric(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

std::string lowercased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toAsciiLower(c);
  return out;
}

enum class Component { path, query, fragment };

// The bytes a browser percent-encodes in each component of a web address: controls, blanks,
// quotes and angle brackets everywhere, every byte of a non-ASCII character, and a few
// more that would end or confuse the component.
bool isEncodedIn(unsigned char c, Component component) {
  if (c < 0x20 || c > 0x7E) return true;
  switch (c) {
    case ' ':
    case '"':
    case '<':
    case '>':
      return true;
    case '`':
      return component != Component::query;
    case '^':
    case '{':
    case '}':
      return component == Component::path;
    case '\'':
      return component == Component::query;
    default:
      return false;
  }
}

std::string percentEncoded(std::string_view text, Component component) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!isEncodedIn(byte, component)) {
      out += c;
      continue;
    }
    out += '%';
    out += hexDigit(byte >> 4, HexCase::upper);
    out += hexDigit(byte, HexCase::upper);
  }
  return out;
}

// A path segment browsers take for "." or "..", written with %2e for a dot or not.
std::string_view dotSegment(std::string_view segment) {
  if (segment == "." || equalsIgnoringAsciiCase(segment, "%2e")) return ".";
  if (segment == ".." || equalsIgnoringAsciiCase(segment, ".%2e") || equalsIgnoringAsciiCase(segment, "%2e.") ||
      equalsIgnoringAsciiCase(segment, "%2e%2e")) {
    return "..";
  }
  return segment;
}

// A reference's path (after its authority, if it has one; backslashes already read as
// slashes), with its dot segments written plain and the rest percent-encoded.
std::string preparedPath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    out += percentEncoded(dotSegment(path.substr(start, end == std::string_view::npos ? end : end - start)), Component::path);
    if (end == std::string_view::npos) break;
    out += '/';
    start = end + 1;
  }
  return out;
}

// A reference cut into its components, each ready for libcurl.
struct Reference {
  std::optional<std::string> authority;  // "//host:port", when the reference names a host: libcurl judges it
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  // `withAuthority`: the text is read as starting with a host, however many slashes come
  // first (a scheme other than the page's, as in "https:host/x").
  static Reference read(std::string_view text, bool withAuthority) {
    Reference reference;
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
      reference.fragment = percentEncoded(text.substr(hash + 1), Component::fragment);
      text = text.substr(0, hash);
    }
    if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
      reference.query = percentEncoded(text.substr(question + 1), Component::query);
      text = text.substr(0, question);
    }
    std::string path(text);
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    std::string_view rest = path;
    if (withAuthority || rest.starts_with("//")) {
      while (rest.starts_with('/')) rest.remove_prefix(1);
      const std::size_t slash = rest.find('/');
      reference.authority = "//" + std::string(rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    reference.path = preparedPath(rest);
    // A first segment with a colon would be taken for a scheme ("1a:b" is a path).
    if (!reference.authority && !reference.path.starts_with('/') &&
        reference.path.find(':') < reference.path.find('/')) {
      reference.path = "./" + reference.path;
    }
    return reference;
  }
};

// The address as browsers write it: host in lower case (an international name in its ASCII
// form, which is what a request names; an IPv4 address as four decimal numbers), no port
// the scheme has by default; empty when the host has no ASCII form or holds what no host
// may hold, as the host libcurl decodes from "%7F" or "%25" would. Any query and fragment of
// the handle are left off: libcurl drops empty ones, which browsers keep, so the caller adds
// them.
std::string serialized(CURLU* handle) {
  curl_url_set(handle, CURLUPART_QUERY, nullptr, 0);
  curl_url_set(handle, CURLUPART_FRAGMENT, nullptr, 0);
  const auto host = curlUrlPart(handle, CURLUPART_HOST);
  if (!host) return {};
  const auto ascii = asciiHostName(lowercased(*host));
  if (!ascii || curl_url_set(handle, CURLUPART_HOST, ascii->c_str(), 0) != CURLUE_OK) return {};
  // Read again, as a request will read it: a host set whole is not read as one in an address
  // is ("%31" decodes to "1", which an address names as 0.0.0.1).
  const auto written = curlUrlPart(handle, CURLUPART_URL);
  const CurlUrl again = written ? readWithHost(handle, *written, *ascii) : adoptCurlUrl(nullptr);
  if (!again) return {};
  return curlUrlPart(again.get(), CURLUPART_URL, CURLU_NO_DEFAULT_PORT).value_or(std::string());
}

// The reference resolved against `page`, a web page's address or null.
std::string resolve(CURLU* page, std::string_view reference) {
  const std::optional<std::string> pageScheme = page != nullptr ? curlUrlPart(page, CURLUPART_SCHEME) : std::nullopt;
  const std::string text = withoutStrayBlanks(reference);
  std::string_view rest = text;
  std::string scheme;
  bool withAuthority = false;
  if (const std::size_t length = schemeLength(rest); length > 0) {
    scheme = lowercased(rest.substr(0, length));
    if (!isWebScheme(scheme)) return {};
    rest.remove_prefix(length + 1);
    // "http:x" on an http page is a reference relative to the page; under another scheme,
    // what follows names a host.
    withAuthority = scheme != pageScheme;
  } else if (pageScheme) {
    scheme = *pageScheme;
  } else {
    return {};
  }
  const Reference pieces = Reference::read(rest, withAuthority);

  CurlUrl target = adoptCurlUrl(nullptr);
  std::optional<std::string> query = pieces.query;
  if (pieces.authority) {
    // libcurl reads the address up to a NUL: "//evil.example\0.good.example/" would name
    // the first host. No host may hold one.
    if (pieces.authority->find('\0') != std::string::npos) return {};
    target = adoptCurlUrl(curl_url());
    const std::string absolute = scheme + ":" + *pieces.authority + pieces.path;
    if (!target || curl_url_set(target.get(), CURLUPART_URL, absolute.c_str(), 0) != CURLUE_OK) return {};
  } else {
    target = adoptCurlUrl(curl_url_dup(page));
    if (!target) return {};
    if (pieces.path.empty()) {
      // The page itself, with its own query unless the reference brings one.
      if (!query) query = curlUrlPart(page, CURLUPART_QUERY);
    } else if (curl_url_set(target.get(), CURLUPART_URL, pieces.path.c_str(), 0) != CURLUE_OK) {
      return {};
    }
  }
  const auto resolvedScheme = curlUrlPart(target.get(), CURLUPART_SCHEME);
  if (!resolvedScheme || !isWebScheme(*resolvedScheme)) return {};
  std::string out = serialized(target.get());
  if (out.empty()) return {};
  if (query) out += "?" + *query;
  if (pieces.fragment) out += "#" + *pieces.fragment;
  return out;
}

// The page at `address`, read as a browser reads an address typed in whole (blanks dropped,
// what browsers encode encoded); null when it is no web address.
CurlUrl webPage(std::string_view address) {
  const std::string read = resolve(nullptr, address);
  if (read.empty()) return adoptCurlUrl(nullptr);
  CurlUrl page = adoptCurlUrl(curl_url());
  if (page && curl_url_set(page.get(), CURLUPART_URL, read.c_str(), 0) != CURLUE_OK) page.reset();
  return page;
}

}  // namespace

std::string resolveURL(const std::string& base, const std::string& reference) {
  const CurlUrl page = webPage(base);
  return resolve(page.get(), reference);
}

std::string urlWithoutFragment(std::string_view url) { return std::string(url.substr(0, url.find('#'))); }

}  // namespace platform
