/*
 * Drives OXAdWallManager, which holds an OfferWallClient, the latest list of wall entries and the
 * callbacks for lists and opening results. initOfferWallResult or refreshAllWall creates a client,
 * and the list arrives through the stored list callback on a later run-loop turn. showAdWall with
 * type 1 then opens the entry at configureIndex through that client. Adapters come from the shared
 * registry, which the kept helper inspects to tell whether an opening reached a network. Tips
 * appear as a NoticeOverlay tagged 891 on the key window.
 */
#include "walls/OXAdWallManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "WallsTest.h"
#include "core/UserInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/OfferWallClient.h"
#include "platform/offerwall/OfferWallPointBook.h"
#include "platform/offerwall/WapsOffers.h"
#include "platform/ui/Application.h"
#include "platform/ui/NoticeOverlay.h"

namespace walls_test {
namespace {

using ombrix::OXAdWallManager;
using ombrix::WallConfigure;

constexpr int DianRu = 268;
constexpr int AppDriver = 264;
constexpr int Waps = 258;

class OXAdWallManagerTest : public WallsTest {
 protected:
  void SetUp() override {
    WallsTest::SetUp();
    manager = std::make_shared<OXAdWallManager>();
  }

  // A list callback that records each list and what wallConfigures held meanwhile.
  ombrix::AdWallListBlock recorder(std::vector<std::vector<WallConfigure>>& into) {
    // The vector is captured by reference and must outlive the manager's use of the callback; the
    // fixture members do. Recording wallConfigures at call time shows whether the new list was
    // stored before or after the callback ran.
    return [this, &into](const std::vector<WallConfigure>& list) {
      into.push_back(list);
      seenDuringCallback.push_back(manager->wallConfigures());
    };
  }

  // Opens row `row` as the tasks tab does; answers the network shown, if any, and closes it.
  std::string openRow(std::int32_t row) {
    // Type 1 is the only type that opens anything, as the type test below shows.
    manager->setConfigureIndex(row);
    manager->showAdWall(1);
    const auto wall = presentedWall();
    // An empty name means nothing was presented.
    if (!wall) return "";
    const std::string name = wall->networkName();
    wall->close();
    return name;
  }

  static bool kept(int type) {
    // Whether an adapter of `type` has been made; asking makes one, which is let go again.
    auto& registry = platform::OfferWallAdapterRegistry::shared();
    // adapterForType makes an adapter when none exists and flags it isNew; forgetting the adapters
    // undoes that, so a later check still finds none.
    const auto adapter = registry.adapterForType(type);
    if (adapter.isNew) registry.forgetAdaptersForTesting();
    return !adapter.isNew;
  }

  static std::shared_ptr<platform::NoticeOverlay> toast() {
    const auto keyWindow = platform::Application::sharedApplication().keyWindow();
    // Returns null when there is no key window or no view carries tag 891.
    return std::dynamic_pointer_cast<platform::NoticeOverlay>(keyWindow ? keyWindow->viewWithTag(891) : nullptr);
  }

  std::shared_ptr<OXAdWallManager> manager;
  std::vector<std::vector<WallConfigure>> lists;
  std::vector<std::optional<std::vector<WallConfigure>>> seenDuringCallback;
};

TEST_F(OXAdWallManagerTest, TheSharedManagerIsOneInstanceMadeWithEmptyProperties) {
  const auto shared = OXAdWallManager::managerAdWall();
  EXPECT_EQ(shared, OXAdWallManager::managerAdWall());
  EXPECT_EQ(manager->configureIndex(), 0);
  EXPECT_EQ(manager->currentWalltype(), 0);
  // No list exists until a client delivers one, so the stored list is empty rather than an empty
  // vector.
  EXPECT_FALSE(manager->wallConfigures().has_value());
  EXPECT_EQ(manager->offerWallClient(), nullptr);
  EXPECT_FALSE(manager->wallListBlock());
  EXPECT_FALSE(manager->showAdWallResultBlock());
  EXPECT_FALSE(manager->closeBlock());
  EXPECT_FALSE(manager->queryScoreResultBlock());
  EXPECT_FALSE(manager->consumeScoreResultBlock());
  EXPECT_FALSE(manager->addScoreResultBlock());
}

TEST_F(OXAdWallManagerTest, InitMakesTheClientAndTheListArrivesInOrder) {
  // The entry with type 4242 is left out of the delivered list, and the other two keep their
  // order.
  useWalls({bundledWall(DianRu), Json{{"type", 4242}, {"nname", "unknown"}}, bundledWall(AppDriver)});
  manager->initOfferWallResult(recorder(lists));
  EXPECT_EQ(manager->currentWalltype(), 1);
  ASSERT_NE(manager->offerWallClient(), nullptr);
  // initOfferWallResult returns before the configuration is read, so the callback has not run yet.
  EXPECT_TRUE(lists.empty()) << "the configuration is read on a later turn";
  pump();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][0], bundledWall(DianRu));
  EXPECT_EQ(lists[0][1], bundledWall(AppDriver));
  ASSERT_TRUE(manager->wallConfigures().has_value());
  EXPECT_EQ(*manager->wallConfigures(), lists[0]);
}

TEST_F(OXAdWallManagerTest, TheArrivingConfigurationTurnsTheNetworkActivityIndicatorOff) {
  auto& application = platform::Application::sharedApplication();
  // The indicator stays on until the configuration arrives, and the same turn turns it off.
  application.setNetworkActivityIndicatorVisible(true);
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  EXPECT_TRUE(application.isNetworkActivityIndicatorVisible());
  pump();
  EXPECT_FALSE(application.isNetworkActivityIndicatorVisible());
  EXPECT_EQ(lists.size(), 1u);
}

TEST_F(OXAdWallManagerTest, OpeningBeforeAnyListOpensAndShowsNothing) {
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  // Before the pump there is no list, so row 0 opens nothing, shows no tip and makes no adapter.
  EXPECT_EQ(openRow(0), "");
  EXPECT_EQ(toast(), nullptr);
  EXPECT_EQ(manager->currentWalltype(), 1);
  EXPECT_FALSE(kept(DianRu));
}

TEST_F(OXAdWallManagerTest, IndexesOutsideTheListOpenNothing) {
  useWalls({bundledWall(DianRu), bundledWall(AppDriver)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  // With two entries, -1, 2, 3 and the lowest int32 value are all out of range; row 1 still opens
  // afterwards, so the rejected indexes left the manager usable.
  for (const std::int32_t index : {-1, 2, 3, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(openRow(index), "");
  }
  EXPECT_FALSE(kept(DianRu));
  EXPECT_FALSE(kept(AppDriver));
  EXPECT_EQ(toast(), nullptr);
  EXPECT_EQ(openRow(1), "AppDriver");
}

TEST_F(OXAdWallManagerTest, ATypeOtherThanOneIsRecordedAndOpensNothing) {
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  // Each type is recorded as the current type even though nothing opens.
  for (const int type : {0, 2, -1}) {
    manager->showAdWall(type);
    EXPECT_EQ(manager->currentWalltype(), type);
    EXPECT_EQ(presentedWall(), nullptr);
  }
  EXPECT_EQ(toast(), nullptr);
}

TEST_F(OXAdWallManagerTest, WithoutTidATipShowsAndTheTypeIsNotRecorded) {
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  // Without a tid, showAdWall shows a tip instead, and the current type stays 1, the value set by
  // init.
  ombrix::UserInfo::shareUserInfo().setTid(std::nullopt);

  manager->showAdWall(2);
  ASSERT_NE(toast(), nullptr);
  EXPECT_EQ(toast()->labelText(), "应用初始化失败，重启应用再试");
  EXPECT_EQ(manager->currentWalltype(), 1);
  EXPECT_EQ(presentedWall(), nullptr);

  bool resultCalled = false;
  // The result and close callbacks are dropped, so neither is stored nor called.
  manager->showAdWall(1, [&](const std::optional<Json>&, bool) { resultCalled = true; }, [] {});
  EXPECT_FALSE(manager->showAdWallResultBlock()) << "the callbacks are not kept";
  EXPECT_FALSE(manager->closeBlock());
  EXPECT_EQ(presentedWall(), nullptr);
  EXPECT_FALSE(resultCalled);
}

// A second init keeps the client and does not ask for the list again; only a refresh builds a new
// client, and its list goes to the latest callback alone.
TEST_F(OXAdWallManagerTest, ASecondInitOnlyReplacesTheCallback) {
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  const auto client = manager->offerWallClient();
  std::vector<std::vector<WallConfigure>> second;
  manager->initOfferWallResult(recorder(second));
  pump();
  EXPECT_EQ(manager->offerWallClient(), client);
  EXPECT_EQ(lists.size(), 1u);
  EXPECT_TRUE(second.empty()) << "no list is asked for again";

  // The next list comes with a refresh, to the latest callback.
  std::vector<std::vector<WallConfigure>> third;
  manager->refreshAllWall(recorder(third));
  pump();
  EXPECT_NE(manager->offerWallClient(), client);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(third.size(), 1u);
}

// The first refreshed client is replaced before the pump, so only the second client's list
// arrives.
TEST_F(OXAdWallManagerTest, TwoRefreshesInQuickSuccessionGiveOnlyTheSecondClientsList) {
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  lists.clear();
  manager->refreshAllWall(recorder(lists));
  const auto first = manager->offerWallClient();
  manager->refreshAllWall(recorder(lists));
  EXPECT_NE(manager->offerWallClient(), first);
  pump();
  EXPECT_EQ(lists.size(), 1u);
}

TEST_F(OXAdWallManagerTest, TheFirstRefreshedClientIsGoneOnceReplaced) {
  useWalls({bundledWall(DianRu)});
  manager->refreshAllWall(recorder(lists));
  // The weak_ptr expires when the second refresh replaces the client, so nothing else kept the
  // first one alive.
  std::weak_ptr<platform::OfferWallClient> first = manager->offerWallClient();
  manager->refreshAllWall(recorder(lists));
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(std::filesystem::exists(platform::OfferWallPointBook::defaultFile()))
      << "a stopped client saves its point book";
}

// seenDuringCallback[0] is empty because the first list is stored only after its callback returns;
// the second callback likewise sees the first list, and the second list is stored after it.
TEST_F(OXAdWallManagerTest, TheListCallbackSeesThePreviousList) {
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  useWalls({bundledWall(AppDriver), bundledWall(DianRu)});
  manager->refreshAllWall(recorder(lists));
  EXPECT_EQ(manager->wallConfigures()->size(), 1u) << "the previous list stays until the new one arrives";
  pump();
  ASSERT_EQ(seenDuringCallback.size(), 2u);
  EXPECT_FALSE(seenDuringCallback[0].has_value());
  ASSERT_TRUE(seenDuringCallback[1].has_value());
  EXPECT_EQ(*seenDuringCallback[1], lists[0]);
  EXPECT_EQ(*manager->wallConfigures(), lists[1]);
}

TEST_F(OXAdWallManagerTest, AReorderedListOpensRowIOfTheNewOrder) {
  useWalls({bundledWall(DianRu), bundledWall(AppDriver)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  EXPECT_EQ(openRow(0), "DianRu");
  EXPECT_EQ(openRow(1), "AppDriver");

  useWalls({bundledWall(AppDriver), bundledWall(DianRu)});
  manager->refreshAllWall(recorder(lists));
  // Until the new list arrives, taps open entries of the previous list through the new client.
  EXPECT_EQ(openRow(0), "DianRu");
  pump();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[1][0], bundledWall(AppDriver));
  EXPECT_EQ(openRow(0), "AppDriver");
  EXPECT_EQ(openRow(1), "DianRu");
}

// The callback calls refreshAllWall during its own call; the nested refresh's list still arrives
// on the same pump, and the stored list ends up with one entry.
TEST_F(OXAdWallManagerTest, TheListCallbackMayRefreshFromInsideItself) {
  useWalls({bundledWall(DianRu)});
  int calls = 0;
  manager->initOfferWallResult([&](const std::vector<WallConfigure>&) {
    if (++calls == 1) manager->refreshAllWall([&](const std::vector<WallConfigure>&) { ++calls; });
  });
  pump();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(manager->wallConfigures()->size(), 1u);
}

TEST_F(OXAdWallManagerTest, WallsArePresentedOverTheTabBarController) {
  // The same tab bar controller is returned on every call, and null once the application delegate
  // is cleared.
  EXPECT_EQ(manager->wallPresentingController(), tabs);
  EXPECT_EQ(manager->wallPresentingController(), manager->wallPresentingController());
  platform::Application::sharedApplication().setDelegate(nullptr);
  EXPECT_EQ(manager->wallPresentingController(), nullptr);
}

TEST_F(OXAdWallManagerTest, OpeningResultsReachTheResultCallbackOnlyWhenSet) {
  // Before any showAdWall there is no result callback, so these calls reach nothing.
  manager->wallOpenDidFail(std::string("nothing to show"));
  manager->wallDidOpen(bundledWall(DianRu));

  std::vector<std::pair<std::optional<Json>, bool>> results;
  bool closed = false;
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  pump();
  manager->setConfigureIndex(0);
  // The close callback is stored but never called, even when the wall is closed.
  manager->showAdWall(1, [&](const std::optional<Json>& result, bool failed) { results.emplace_back(result, failed); },
                      [&] { closed = true; });
  ASSERT_EQ(results.size(), 1u) << "DianRu reports its opening at once";
  EXPECT_FALSE(results[0].first.has_value());
  EXPECT_FALSE(results[0].second);
  EXPECT_TRUE(manager->closeBlock());
  presentedWall()->close();
  EXPECT_FALSE(closed) << "the close callback is never called";

  // A string error arrives as an "error" member holding the string; an Error arrives as an object
  // with its domain, code and description; both are flagged as failures.
  manager->wallOpenDidFail(std::string("请求安沃积分墙失败"));
  manager->wallOpenDidFail(platform::Error{"OfferWallClient", 3, "no adapter"});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[1].first, (Json{{"error", "请求安沃积分墙失败"}}));
  EXPECT_TRUE(results[1].second);
  EXPECT_EQ(results[2].first, (Json{{"error", {{"domain", "OfferWallClient"}, {"code", 3}, {"description", "no adapter"}}}}));
  EXPECT_TRUE(results[2].second);
}

// The first tap of a session on the Waps mining area: the client prepares the adapter and
// opens the wall in the same turn, while the network's client is still connecting.
TEST_F(OXAdWallManagerTest, TheFirstTapOnTheWapsAreaShowsItsWall) {
  // Each pass resets the network double and forgets the registry's adapters, so the first tap
  // prepares a new adapter.
  for (const bool connectionFails : {false, true}) {
    SCOPED_TRACE(connectionFails ? "the connection fails" : "the connection succeeds");
    platform::WapsOffers::resetForTesting();
    platform::OfferWallAdapterRegistry::shared().forgetAdaptersForTesting();
    platform::WapsOffers::testControls().connectFails = connectionFails;
    manager = std::make_shared<OXAdWallManager>();
    std::vector<std::pair<std::optional<Json>, bool>> results;
    useWalls({bundledWall(Waps)});
    manager->initOfferWallResult(recorder(lists));
    pump();
    manager->setConfigureIndex(0);
    manager->showAdWall(1, [&](const std::optional<Json>& result, bool failed) { results.emplace_back(result, failed); },
                        nullptr);
    // One pump settles the connection: on success the wall shows with no error, and on failure
    // nothing is presented and a failure is reported.
    pump();
    ASSERT_EQ(results.size(), 1u);
    if (connectionFails) {
      EXPECT_EQ(presentedWall(), nullptr);
      EXPECT_EQ(results[0], std::make_pair(std::optional<Json>(Json{{"error", "连接失败"}}), true));
    } else {
      ASSERT_NE(presentedWall(), nullptr);
      EXPECT_EQ(presentedWall()->networkName(), "Waps");
      EXPECT_EQ(results[0], std::make_pair(std::optional<Json>(), false));
      presentedWall()->close();
    }
  }
}

TEST_F(OXAdWallManagerTest, AnEntryWithoutAdapterFailsThroughTheClient) {
  std::vector<std::pair<std::optional<Json>, bool>> results;
  manager->initOfferWallResult(recorder(lists));
  // The list is set directly, without a pump; type 4242 has no adapter, so the client fails with
  // UnknownNetworkType.
  manager->setWallConfigures(std::vector<WallConfigure>{Json{{"type", 4242}}});
  manager->showAdWall(1, [&](const std::optional<Json>& result, bool failed) { results.emplace_back(result, failed); },
                      nullptr);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].second);
  EXPECT_EQ((*results[0].first)["error"]["code"], platform::OfferWallClient::UnknownNetworkType);
}

TEST_F(OXAdWallManagerTest, SavePointAsksTheClientToSaveItsPointBook) {
  // Without a client nothing is saved, so the point book file does not exist yet.
  manager->savePoint();  // no client yet: nothing happens
  EXPECT_FALSE(std::filesystem::exists(platform::OfferWallPointBook::defaultFile()));
  useWalls({bundledWall(DianRu)});
  manager->initOfferWallResult(recorder(lists));
  manager->savePoint();
  EXPECT_TRUE(std::filesystem::exists(platform::OfferWallPointBook::defaultFile()));
}

TEST_F(OXAdWallManagerTest, AConnectionSuccessIsLogged) {
  manager->wallConnectDidSucceed(Json("anything"));
  const auto log = appLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "connection success");
}

TEST_F(OXAdWallManagerTest, TheBundledConfigurationShowsNineMiningAreasWithoutANetwork) {
  // Without useWalls the bundled configuration is used: nine entries in ascending type order, each
  // with a string name.
  manager->initOfferWallResult(recorder(lists));
  pump();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].size(), 9u);
  const std::vector<int> types = {224, 229, 246, 257, 258, 263, 264, 268, 269};
  for (std::size_t row = 0; row < types.size(); ++row) {
    EXPECT_EQ(lists[0][row]["type"], types[row]);
    EXPECT_TRUE(lists[0][row]["nname"].is_string());
  }
}

TEST_F(OXAdWallManagerTest, ConfigurationsWithoutEntriesReportNothing) {
  // An empty configuration never calls the list callback, and the stored list stays empty rather
  // than becoming an empty vector.
  useWalls({});
  manager->initOfferWallResult(recorder(lists));
  pump();
  EXPECT_TRUE(lists.empty());
  EXPECT_FALSE(manager->wallConfigures().has_value());
}

}  // namespace
}  // namespace walls_test
