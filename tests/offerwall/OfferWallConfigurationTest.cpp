/*
 * Tests OfferWallConfiguration's parsing rules and the adapter registry on their own, without a
 * client. networkTypeOf takes only a JSON number that is whole and fits an int, fromText wants an
 * object whose walls is an array and whose mode, when given, is a string, and the registry keeps
 * one adapter object per registered type.
 */
#include <gtest/gtest.h>

#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/OfferWallConfiguration.h"
#include "OfferWallTestSupport.h"

namespace offerwall_test {
namespace {

using platform::OfferWallConfiguration;

TEST(OfferWallConfigurationTest, NetworkTypeIsAWholeNumberThatFitsAnInt) {
  struct Case {
    Json type;
    std::optional<int> expected;
  };
  // 263.0 counts because it is whole; 4294967296 and the largest unsigned 64-bit value overflow an
  // int, while -2147483648 is the smallest int and fits.
  const Case cases[] = {
      {263, 263},      {-1, -1},          {263.0, 263},         {263.5, std::nullopt}, {"263", std::nullopt},
      {nullptr, std::nullopt}, {true, std::nullopt}, {4294967296LL, std::nullopt}, {18446744073709551615ULL, std::nullopt},
      {-2147483648LL, -2147483648LL},  {1e300, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.dump());
    EXPECT_EQ(OfferWallConfiguration::networkTypeOf(Json{{"type", c.type}}), c.expected);
  }
  EXPECT_EQ(OfferWallConfiguration::networkTypeOf(Json{{"nname", "x"}}), std::nullopt);
  EXPECT_EQ(OfferWallConfiguration::networkTypeOf(Json::array({1})), std::nullopt);
}

TEST(OfferWallConfigurationTest, ReadsModeAndEntriesAndRefusesOtherDocuments) {
  // The bare 2 is skipped as not an object, leaving two entries.
  const auto good = OfferWallConfiguration::fromText(R"({"mode":"priority","walls":[{"type":1},2,{"type":3}]})");
  ASSERT_TRUE(good);
  EXPECT_TRUE(good->isPriorityMode());
  ASSERT_EQ(good->entries.size(), 2u);
  EXPECT_EQ(good->entries[1]["type"], 3);

  // Each refused text also fills problem with a reason.
  for (const char* text : {"", "[]", "{}", R"({"walls": {}})", R"({"mode": 1, "walls": []})", "{\"walls\":[", "null"}) {
    SCOPED_TRACE(text);
    std::string problem;
    EXPECT_FALSE(OfferWallConfiguration::fromText(text, &problem));
    EXPECT_FALSE(problem.empty());
  }
}

TEST(OfferWallAdapterRegistryTest, KeepsOneAdapterPerTypeAndKnowsItsClasses) {
  registerRecordingAdapters();
  auto& registry = platform::OfferWallAdapterRegistry::shared();
  EXPECT_TRUE(registry.isRegistered(9001));
  EXPECT_FALSE(registry.isRegistered(4242));
  const auto first = registry.adapterForType(9001);
  EXPECT_TRUE(first.isNew);
  // The second request returns the same object with isNew false.
  const auto again = registry.adapterForType(9001);
  EXPECT_FALSE(again.isNew);
  EXPECT_EQ(first.adapter, again.adapter);
  EXPECT_EQ(registry.adapterForType(4242).adapter, nullptr);
  registry.registerAdapterClass<AdapterA>();
  EXPECT_EQ(registry.adapterForType(9001).adapter, first.adapter) << "registering again keeps the object";
}

}  // namespace
}  // namespace offerwall_test
