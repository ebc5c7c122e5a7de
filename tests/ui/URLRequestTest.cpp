#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/URLRequest.h"

namespace platform {
namespace {

struct ResolutionCase {
  std::string reference;
  std::string expected;  // empty: no web address
};

// RFC 3986's examples (section 5.4) on its own base, read as an http address: what browsers
// resolve them to.
const std::string rfcBase = "http://a/b/c/d;p?q";
const std::vector<ResolutionCase> rfcCases = {
    // Normal examples.
    {"g:h", ""},  // another scheme: no web address
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g/"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
    // Abnormal examples.
    {"../../../g", "http://a/g"},
    {"../../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http://a/b/c/g"},  // the page's own scheme: relative, as browsers read it
};

// What browsers do beyond RFC 3986 with an http page's references.
const std::vector<ResolutionCase> browserCases = {
    // The page's scheme named again: still relative to the page.
    {"http:/g", "http://a/g"},
    {"HTTP:g", "http://a/b/c/g"},
    {"http:", "http://a/b/c/d;p?q"},
    {"http:?y", "http://a/b/c/d;p?y"},
    {"http:#s", "http://a/b/c/d;p?q#s"},
    {"http://g/x", "http://g/x"},
    {"http:///g", "http://g/"},
    // Another web scheme: what follows names the host, whatever slashes come first.
    {"https:g", "https://g/"},
    {"https:/g/x", "https://g/x"},
    {"https:\\\\g\\x", "https://g/x"},
    {"https://g:443/x", "https://g/x"},
    // A backslash is a slash before the query, and itself after it.
    {"\\g", "http://a/g"},
    {"\\\\g\\x", "http://g/x"},
    {"/\\g/x", "http://g/x"},
    {"g\\h", "http://a/b/c/g/h"},
    {"..\\g", "http://a/b/g"},
    {"g?y\\z#s\\t", "http://a/b/c/g?y\\z#s\\t"},
    // C0 controls and spaces around the reference, tabs and line breaks in it, are dropped.
    {"  g  ", "http://a/b/c/g"},
    {std::string("\x01\x1f g\x00 ", 6), "http://a/b/c/g"},
    {"\n\t#s\r\n", "http://a/b/c/d;p?q#s"},
    {" ", "http://a/b/c/d;p?q"},
    {"g\t/\nh\r?y\n#s\t", "http://a/b/c/g/h?y#s"},
    {"ht\ntp://g/", "http://g/"},
    {"java\tscript:alert(1)", ""},
    // What browsers percent-encode is encoded, and what is already encoded stays.
    {"a b", "http://a/b/c/a%20b"},
    {"g?y z", "http://a/b/c/g?y%20z"},
    {"g#s t", "http://a/b/c/g#s%20t"},
    {"中/文?中#中", "http://a/b/c/%E4%B8%AD/%E6%96%87?%E4%B8%AD#%E4%B8%AD"},
    {"g\"<>`{}?'\"`#'\"`", "http://a/b/c/g%22%3C%3E%60%7B%7D?%27%22`#'%22%60"},
    {"g%20h?%41#%zz", "http://a/b/c/g%20h?%41#%zz"},
    // Controls and DEL are encoded in each component, as are the bytes of non-ASCII text.
    {"g\x7f?\x7f#\x7f", "http://a/b/c/g%7F?%7F#%7F"},
    {"g\x01h?\x1f#\x02x", "http://a/b/c/g%01h?%1F#%02x"},
    {"g\xff?\x80#\xc3", "http://a/b/c/g%FF?%80#%C3"},
    // Empty queries and fragments are kept.
    {"#", "http://a/b/c/d;p?q#"},
    {"?", "http://a/b/c/d;p?"},
    {"g?#", "http://a/b/c/g?#"},
    // Dots written as %2e are dot segments, and only as whole segments.
    {"%2e%2E/g", "http://a/b/g"},
    {".%2e/g", "http://a/b/g"},
    {"%2e./g", "http://a/b/g"},
    {"%2E./g", "http://a/b/g"},
    {"%2e/g", "http://a/b/c/g"},
    {"%2E/g", "http://a/b/c/g"},
    {"g%2e", "http://a/b/c/g%2e"},
    // A colon in a first segment that is no scheme.
    {"1a:b", "http://a/b/c/1a:b"},
    {"./g:h", "http://a/b/c/g:h"},
    // Hosts in lower case, without the scheme's own port.
    {"//G.Example:80/x", "http://g.example/x"},
    {"//g:8080", "http://g:8080/"},
    // An international host name in the ASCII form a request names; one with none is no address.
    {"http://例子.测试/x", "http://xn--fsqu00a.xn--0zwm56d/x"},
    {"//Bücher.example/", "http://xn--bcher-kva.example/"},
    {"//a\u200Db.example/", ""},
    {"//faß.de/", "http://xn--fa-hia.de/"},
    // A host that its ASCII form or libcurl's decoding makes spell what no host may hold is
    // no address: it would split the address elsewhere.
    {"//例子．＠127.0.0.1:18080/", ""},
    {"//例子.测试：1/", ""},
    {"//a˚/", ""},
    {"//a%2ëex/", ""},
    {"//%7F/", ""},
    {"//a%25b/", ""},
    {"//a%7Cb/", ""},
    {"//a|b/", ""},
    {std::string("//evil.example\0.good.example/", 29), ""},
    // A host decoded from escapes is read as it would be written: "1" is 0.0.0.1.
    {"//%31/", "http://0.0.0.1/"},
    {"//1/", "http://0.0.0.1/"},
    {"//%45x%41mple.com/", "http://example.com/"},
    // No web address.
    {"mailto:x@y", ""},
    {"javascript:void(0)", ""},
    {"ftp://g/", ""},
    {"//", ""},
    {"https:", ""},
    {"//g h/", ""},
};

TEST(UrlResolutionTest, RfcExamplesResolveAsBrowsersResolveThem) {
  for (const auto& c : rfcCases) EXPECT_EQ(resolveURL(rfcBase, c.reference), c.expected) << "\"" << c.reference << "\"";
}

TEST(UrlResolutionTest, ReferencesAreReadAsBrowsersReadThem) {
  for (const auto& c : browserCases) {
    EXPECT_EQ(resolveURL(rfcBase, c.reference), c.expected) << "\"" << c.reference << "\"";
  }
}

TEST(UrlResolutionTest, TheBasesOwnFragmentQueryAndSchemeCount) {
  struct BaseCase {
    std::string base;
    std::string reference;
    std::string expected;
  };
  const std::vector<BaseCase> cases = {
      {"http://h/dir/page.html?x=1", "#top", "http://h/dir/page.html?x=1#top"},
      {"http://h/dir/page.html?x=1", "", "http://h/dir/page.html?x=1"},
      {"http://h/dir/page.html?x=1", "?y=2", "http://h/dir/page.html?y=2"},
      {"http://h/dir/page.html?x=1#old", "#new", "http://h/dir/page.html?x=1#new"},
      {"http://h/dir/page.html?x=1#old", "", "http://h/dir/page.html?x=1"},
      {"http://h/dir/page.html?x=1#old", "g", "http://h/dir/g"},
      {"http://H.Example:80/p", "", "http://h.example/p"},
      {"https://h/p", "http:g", "http://g/"},
      {"https://h/p", "https:g", "https://h/g"},
      {"https://h/p", "//g/x", "https://g/x"},
      {"http://h", "g", "http://h/g"},
      // A page's address is read as a browser reads it too.
      {" http://h/a b/c?中 ", "#s", "http://h/a%20b/c?%E4%B8%AD#s"},
      {"http://h/a b/c", "g", "http://h/a%20b/g"},
      {"http://h/%2e%2e/a/./b#f", "", "http://h/a/b"},
      // Without a web page to stand on, only a whole web address resolves.
      {"not a url", "relative", ""},
      {"not a url", "#s", ""},
      {"not a url", "http://g/x", "http://g/x"},
      {"not a url", "http:g", "http://g/"},
      {"file:///dir/page", "g", ""},
      {"file:///dir/page", "//g/x", ""},
      {"file:///dir/page", "https://g/x", "https://g/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveURL(c.base, c.reference), c.expected) << c.base << " + \"" << c.reference << "\"";
  }
}

TEST(UrlResolutionTest, AnAddressWithoutItsFragment) {
  EXPECT_EQ(urlWithoutFragment("http://h/p?q#s#t"), "http://h/p?q");
  EXPECT_EQ(urlWithoutFragment("http://h/p#"), "http://h/p");
  EXPECT_EQ(urlWithoutFragment("http://h/p"), "http://h/p");
}

}  // namespace
}  // namespace platform
