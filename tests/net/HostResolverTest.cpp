#include "platform/net/HostResolver.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

namespace platform {
namespace {

TEST(HostResolverTest, NumericAddressesAreReadAtOnce) {
  const auto v4 = HostResolver::resolve("127.0.0.1", seconds(1.0));
  ASSERT_FALSE(v4.empty());
  EXPECT_EQ(v4.front().storage.ss_family, AF_INET);
  const auto v6 = HostResolver::resolve("::1", seconds(1.0));
  ASSERT_FALSE(v6.empty());
  EXPECT_EQ(v6.front().storage.ss_family, AF_INET6);
}

// The bound of a lookup that ends once it has an answer: generous, as it costs nothing when
// the test passes and a busy machine is slow.
constexpr double kLookupSeconds = 60;

TEST(HostResolverTest, NamesAreLookedUp) {
  EXPECT_FALSE(HostResolver::resolve("localhost", seconds(kLookupSeconds)).empty());
}

TEST(HostResolverTest, NothingToResolve) {
  EXPECT_TRUE(HostResolver::resolve("", seconds(1.0)).empty());
  EXPECT_TRUE(HostResolver::resolve(std::string("a\0b", 3), seconds(1.0)).empty());
}

TEST(HostResolverTest, AStopRequestEndsTheWait) {
  std::stop_source stop;
  stop.request_stop();
  // A name that needs the resolver: the wait ends at once, whatever the lookup does.
  EXPECT_TRUE(HostResolver::resolve("name-that-needs-a-lookup.invalid", seconds(60.0), stop.get_token()).empty());
}

}  // namespace
}  // namespace platform
