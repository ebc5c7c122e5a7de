// The aggregation client keeps one adapter per network type: a second opening of a type
// re-initialises the same adapter with the new entry, does not prepare it again, and the
// reports carry the new entry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "WallsTest.h"
#include "core/UserInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/offerwall/AdwoOfferWall.h"
#include "platform/offerwall/MiidiWall.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/OfferWallClient.h"
#include "platform/offerwall/YjfClient.h"
#include "walls/AppDriverWallAdapter.h"
#include "walls/DomobWallAdapter.h"
#include "walls/ImmobWallAdapter.h"
#include "walls/OfferWallAdapterRegistration.h"

namespace walls_test {
namespace {

// Each test gets a new OfferWallClient with a RecordingDelegate that presents over the tabs
// controller; adapters are read back from the shared registry, so they can outlive the client.
class AdapterReuseTest : public WallsTest {
 protected:
  void SetUp() override {
    WallsTest::SetUp();
    // Registers the adapters with the shared registry before the client or any opening asks for
    // one.
    ombrix::registerOfferWallAdapters();
    delegate = std::make_shared<RecordingDelegate>();
    delegate->controller = tabs;
    client = std::make_unique<platform::OfferWallClient>(delegate, "0123456789abcdef0123456789abcdef");
  }

  // Opens `entry`, lets the network answer, and closes whatever wall shows.
  void open(const Json& entry) {
    client->openWallForConfigure(&entry);
    // Two run-loop turns let networks that answer on a later turn report before any shown wall is
    // closed.
    pump();
    pump();
    // Some openings show nothing, such as a failed one or one still connecting, so the close
    // happens only when a wall is presented.
    if (const auto wall = presentedWall()) wall->close();
  }

  // The entry is taken by value, so the bundled entry is not changed; the name tells the two
  // openings apart in the reports.
  static Json renamed(Json entry, const std::string& name) {
    entry["nname"] = name;
    return entry;
  }

  // Asked after an opening, this returns the adapter that the opening made, so comparing pointers
  // across openings shows whether it was reused.
  std::shared_ptr<platform::OfferWallAdapter> keptAdapter(int type) {
    return platform::OfferWallAdapterRegistry::shared().adapterForType(type).adapter;
  }

  std::shared_ptr<RecordingDelegate> delegate;
  std::unique_ptr<platform::OfferWallClient> client;
};

TEST_F(AdapterReuseTest, EveryNetworkKeepsItsAdapterAndReportsTheNewEntry) {
  // YouMi reports its success when shown; the other eight that report, on their own terms.
  for (const int type : {224, 229, 246, 257, 258, 263, 264, 268, 269}) {
    SCOPED_TRACE(type);
    // Cleared for each type so that the count of two covers only this type's openings.
    delegate->opened.clear();
    open(renamed(bundledWall(type), "first"));
    const auto adapter = keptAdapter(type);
    ASSERT_NE(adapter, nullptr);
    if (type == 258) pump();  // Waps is connected by now; its second opening shows the wall
    open(renamed(bundledWall(type), "second"));
    // The same pointer proves reuse, and the entry holding "second" proves the adapter was
    // initialised again with the new entry.
    EXPECT_EQ(keptAdapter(type), adapter);
    EXPECT_EQ(adapter->wallConfigure()["nname"], "second");
    // The reports keep their order: the first opening's entry, then the second's.
    ASSERT_EQ(delegate->opened.size(), 2u);
    EXPECT_EQ(delegate->opened[0]["nname"], "first");
    EXPECT_EQ(delegate->opened[1]["nname"], "second");
  }
}

// For each network a piece of state made during preparing is captured after the first opening and
// compared after the second: a view, a subscription count or a wall controller.
TEST_F(AdapterReuseTest, TheKeptAdapterIsNotPreparedAgain) {
  open(bundledWall(246));
  const auto immob = std::static_pointer_cast<ombrix::ImmobWallAdapter>(keptAdapter(246));
  const auto view = immob->adView();
  open(bundledWall(246));
  EXPECT_EQ(immob->adView(), view) << "no second immob view";

  open(bundledWall(258));
  // If preparing ran again, the second opening would add a subscription and raise this count.
  const auto observations = platform::NotificationCenter::defaultCenter().observationCount();
  open(bundledWall(258));
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observationCount(), observations)
      << "no second Waps subscription";

  open(bundledWall(229));
  const auto domob = std::static_pointer_cast<ombrix::DomobWallAdapter>(keptAdapter(229));
  const auto domobController = domob->wallController();
  open(bundledWall(229));
  EXPECT_EQ(domob->wallController(), domobController);

  open(bundledWall(264));
  const auto appDriver = std::static_pointer_cast<ombrix::AppDriverWallAdapter>(keptAdapter(264));
  const auto appDriverController = appDriver->wallController();
  open(bundledWall(264));
  EXPECT_EQ(appDriver->wallController(), appDriverController);
}

// Types 263, 257 and 269 are first set up with the starting user id; then the user id becomes
// 20000 and 257 is reopened with ProductId 99999. The keywords, the publisher 16583 and coopInfo
// keep their first values, while only the user parameter follows to 20000.
TEST_F(AdapterReuseTest, WhatIsSetUpOnceKeepsItsFirstValuesWhileTheUserParameterFollowsEachOpening) {
  open(bundledWall(263));
  open(bundledWall(257));
  open(bundledWall(269));
  ombrix::UserInfo::shareUserInfo().setUserId(Json("20000"));
  auto miidi = bundledWall(257);
  miidi["key"]["ProductId"] = "99999";
  open(miidi);
  open(bundledWall(263));
  open(bundledWall(269));
  EXPECT_EQ(platform::AdwoOfferWall::keywords(), std::vector<std::string>{"10086"});
  EXPECT_EQ(platform::MiidiWall::publisherId(), "16583");
  EXPECT_EQ(platform::MiidiWall::userParameter(), "20000");
  EXPECT_EQ(platform::YjfClient::userSettings().coopInfo, "10086");
}

// Replacing the client with one bound to another delegate shows that reinitialising passes the new
// listener to the kept adapter.
TEST_F(AdapterReuseTest, AReinitialisedAdapterAsksTheDelegateForTheController) {
  open(bundledWall(268));
  ASSERT_EQ(delegate->opened.size(), 1u);
  auto other = std::make_shared<RecordingDelegate>();
  other->controller = tabs;
  // Reassigning the unique_ptr destroys the first client, but the adapter stays in the registry
  // and is reinitialised by the second opening.
  client = std::make_unique<platform::OfferWallClient>(other, "0123456789abcdef0123456789abcdef");
  open(bundledWall(268));
  // The first delegate hears nothing more; the second opening reaches only the new delegate.
  EXPECT_EQ(delegate->opened.size(), 1u);
  EXPECT_EQ(other->opened.size(), 1u);
  EXPECT_EQ(keptAdapter(268)->wallListener(), other);
}

}  // namespace
}  // namespace walls_test
