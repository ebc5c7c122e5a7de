#include "platform/foundation/CurlUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

CurlUrl urlOf(const std::string& text) {
  CurlUrl url = adoptCurlUrl(curl_url());
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) ADD_FAILURE() << text;
  return url;
}

// An address written anew with another host is taken only when libcurl reads it as naming
// what the first one names at that host.
TEST(CurlUrlTest, AnAddressReadWithAnotherHostNamesAllElseAsBefore) {
  const CurlUrl url = urlOf("http://user:pass@例子:8080/p/a?q=1#f");
  const struct {
    std::string text;
    std::string host;
    bool taken;
  } cases[] = {
      {"http://user:pass@xn--fsqu00a:8080/p/a?q=1#f", "xn--fsqu00a", true},
      // The host is not the one written.
      {"http://user:pass@xn--fsqu00a:8080/p/a?q=1#f", "xn--fsqu00a.example", false},
      {"http://user:pass@b%2ec:8080/p/a?q=1#f", "b%2ec", false},
      // Anything else differs.
      {"https://user:pass@h:8080/p/a?q=1#f", "h", false},
      {"http://x.@user:pass@h:8080/p/a?q=1#f", "x.", false},
      {"http://user:pass@h:8080/p/a?q=1#f", "h", true},
      {"http://user:word@h:8080/p/a?q=1#f", "h", false},
      {"http://user:pass@h:8081/p/a?q=1#f", "h", false},
      {"http://user:pass@h/p/a?q=1#f", "h", false},
      {"http://user:pass@h:8080/p/b?q=1#f", "h", false},
      {"http://user:pass@h:8080/p/a?q=2#f", "h", false},
      {"http://user:pass@h:8080/p/a?q=1", "h", false},
      {"http://user:pass@h:1/:8080/p/a?q=1#f", "h", false},
      // Not an address.
      {"http://user:pass@h h:8080/p/a?q=1#f", "h h", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readWithHost(url.get(), c.text, c.host) != nullptr, c.taken) << c.text;
}

// libcurl writes an IPv4 address in any of its forms as four decimal numbers.
TEST(CurlUrlTest, AnIpv4AddressIsReadInItsUsualForm) {
  const CurlUrl url = urlOf("http://%31/x");
  const CurlUrl again = readWithHost(url.get(), "http://1/x", "1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(curlUrlPart(again.get(), CURLUPART_HOST), "0.0.0.1");
  EXPECT_NE(readWithHost(url.get(), "http://0x7f.1/x", "0x7f.1"), nullptr);
}

}  // namespace
}  // namespace platform
