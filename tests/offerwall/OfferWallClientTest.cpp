/*
 * Tests OfferWallClient against recording adapters and a configuration the test writes: when the
 * delegate hears of the configuration, how showWalls filters and orders entries, the fallback on a
 * saved copy of the last good configuration, how openWallForConfigure makes and reuses adapters
 * through the shared registry, and the point book kept on disk. The configuration is reported
 * through RunLoop::main(), so tests pump the loop before expecting a report. Each test starts with
 * registered adapters and with the saved copy and point book files removed, so no state on disk
 * carries over between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <variant>

#include "OfferWallTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/offerwall/CacheFile.h"
#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "platform/offerwall/OfferWallClient.h"
#include "platform/offerwall/OfferWallConfigurationLoader.h"
#include "platform/offerwall/OfferWallPointBook.h"
#include "platform/ui/ViewController.h"

namespace offerwall_test {
namespace {

using platform::OfferWallClient;
using platform::RunLoop;

class OfferWallClientTest : public testing::Test {
 protected:
  void SetUp() override {
    registerRecordingAdapters();
    // Without the saved copy there is no fallback configuration; tests that need one first load a
    // client so that it writes the copy.
    std::filesystem::remove(platform::OfferWallConfigurationLoader::savedCopyFile());
    std::filesystem::remove(platform::OfferWallPointBook::defaultFile());
    delegate = std::make_shared<RecordingDelegate>();
  }

  // Each client reports to whatever delegate the fixture holds at that moment, so tests that
  // replace delegate before calling this get a fresh record.
  std::unique_ptr<OfferWallClient> makeClient() {
    return std::make_unique<OfferWallClient>(delegate, "0123456789abcdef0123456789abcdef");
  }

  // A client whose configuration (the given entries) has arrived.
  std::unique_ptr<OfferWallClient> loadedClient(std::vector<Json> entries) {
    useConfigurationFile(configuration(std::move(entries)));
    auto client = makeClient();
    // One pump delivers the configuration, so the caller can use showWalls or openWallForConfigure
    // against it straight away.
    RunLoop::main().pump();
    return client;
  }

  std::shared_ptr<RecordingDelegate> delegate;
};

// A configuration whose one wall holds a value nested 100,000 levels deep.
std::string tooDeepConfiguration() {
  // The tests expect the loader to refuse this document, as a source and as a saved copy, just as
  // it refuses broken text.
  return R"({"walls": [{"type": 9001, "nname": "deep", "extra": )" + std::string(100'000, '[') +
         std::string(100'000, ']') + "}]}";
}

// Gives -1 when the failure holds text instead of an Error.
long long errorCode(const platform::OfferWallFailure& failure) {
  const auto* error = std::get_if<platform::Error>(&failure);
  return error == nullptr ? -1 : error->code;
}

TEST_F(OfferWallClientTest, ReportsTheConfigurationOnceOnTheRunLoopAfterCreation) {
  useConfigurationFile(configuration({entry(9001, "a")}));
  auto client = makeClient();
  EXPECT_EQ(delegate->configurationReports, 0) << "nothing may arrive before the creator holds the client";
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 1);
  EXPECT_TRUE(client->hasConfiguration());
  // Further pumps bring no second report.
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 1);
}

TEST_F(OfferWallClientTest, ShowWallsAnswersBeforeReturningWithTheUsableEntriesInOrder) {
  // 9001 and 9002 have registered adapters and 4242 has none, so showWalls drops the unknown
  // entry, keeps the rest in file order (b, a, b2) and answers before it returns.
  auto client = loadedClient({entry(9002, "b"), entry(4242, "unknown"), entry(9001, "a"), entry(9002, "b2")});
  client->showWalls();
  ASSERT_EQ(delegate->lists.size(), 1u);
  const auto& list = delegate->lists[0];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["nname"], "b");
  EXPECT_EQ(list[1]["nname"], "a");
  EXPECT_EQ(list[2]["nname"], "b2");
  EXPECT_EQ(list[0], entry(9002, "b")) << "entries pass unchanged";
  EXPECT_TRUE(delegate->failures.empty());
}

TEST_F(OfferWallClientTest, ShowWallsWithoutAUsableEntryFailsWithAnErrorAndSendsNoList) {
  // An unregistered type, a missing type and a type written as a string are all unusable, yet the
  // configuration itself was still reported.
  auto client = loadedClient({entry(4242, "unknown"), Json{{"key", "no type"}}, Json{{"type", "9001"}}});
  EXPECT_EQ(delegate->configurationReports, 1);
  client->showWalls();
  EXPECT_TRUE(delegate->lists.empty());
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(errorCode(delegate->failures[0]), OfferWallClient::NoUsableWall);
}

TEST_F(OfferWallClientTest, ShowWallsBeforeTheConfigurationFails) {
  useConfigurationFile(configuration({entry(9001, "a")}));
  auto client = makeClient();
  // No pump has run, so the configuration has not arrived and showWalls fails at once with
  // NoConfiguration.
  client->showWalls();
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(errorCode(delegate->failures[0]), OfferWallClient::NoConfiguration);
}

TEST_F(OfferWallClientTest, AConfigurationInAnotherModeGivesNoList) {
  auto document = configuration({entry(9001, "a")});
  // A weight mode loads, but showWalls fails with ModeNotOffered instead of listing.
  document["mode"] = "weight";
  useConfigurationFile(document);
  auto client = makeClient();
  RunLoop::main().pump();
  client->showWalls();
  EXPECT_TRUE(delegate->lists.empty());
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(errorCode(delegate->failures[0]), OfferWallClient::ModeNotOffered);
}

TEST_F(OfferWallClientTest, AConfigurationWithoutEntriesReportsNothing) {
  auto client = loadedClient({});
  RunLoop::main().pump();
  // An empty walls list brings neither a report nor a failure.
  EXPECT_EQ(delegate->configurationReports, 0);
  EXPECT_TRUE(delegate->lists.empty());
  EXPECT_TRUE(delegate->failures.empty());
}

TEST_F(OfferWallClientTest, EntriesThatAreNotObjectsDoNotCount) {
  // Entries that are not objects are skipped, which leaves none, so nothing is reported.
  useConfigurationText(R"({"walls": [1, "two", null, []]})");
  auto client = makeClient();
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 0);
}

TEST_F(OfferWallClientTest, TheModeDefaultsToPriority) {
  // No mode key is given, yet showWalls lists, so a missing mode behaves as priority.
  useConfigurationText(R"({"walls": [{"type": 9001, "nname": "a"}]})");
  auto client = makeClient();
  RunLoop::main().pump();
  client->showWalls();
  ASSERT_EQ(delegate->lists.size(), 1u);
  EXPECT_EQ(delegate->lists[0].size(), 1u);
}

TEST_F(OfferWallClientTest, UsesTheSavedCopyWhenTheFileIsGoneOrBroken) {
  {
    auto first = loadedClient({entry(9001, "saved")});
    EXPECT_EQ(delegate->configurationReports, 1);
  }
  // The first client wrote the saved copy after its successful load.
  ASSERT_TRUE(std::filesystem::exists(platform::OfferWallConfigurationLoader::savedCopyFile()));

  // A missing file, truncated JSON, JSON that is not an object and the deeply nested document each
  // fall back on the saved copy, whose one entry is then listed.
  for (const std::string source : {"missing", "broken", "not a configuration", "100,000 levels deep"}) {
    SCOPED_TRACE(source);
    if (source == "missing") useServiceUrl("file:///nonexistent/ombrix/offerwalls.json");
    if (source == "broken") useConfigurationText("{\"walls\": [");
    if (source == "not a configuration") useConfigurationText("[1, 2]");
    if (source == "100,000 levels deep") useConfigurationText(tooDeepConfiguration());
    // A fresh delegate per case so the counts start at zero.
    delegate = std::make_shared<RecordingDelegate>();
    auto client = makeClient();
    RunLoop::main().pump();
    EXPECT_EQ(delegate->configurationReports, 1);
    client->showWalls();
    ASSERT_EQ(delegate->lists.size(), 1u);
    EXPECT_EQ(delegate->lists[0][0]["nname"], "saved");
  }
}

TEST_F(OfferWallClientTest, NoSourceAndNoSavedCopyReportsNothing) {
  useServiceUrl("file:///nonexistent/ombrix/offerwalls.json");
  auto client = makeClient();
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 0);
  EXPECT_FALSE(client->hasConfiguration());
}

TEST_F(OfferWallClientTest, ABrokenSavedCopyIsNotUsed) {
  // A saved copy that is unreadable or too deeply nested is refused, leaving the client with no
  // configuration and no report.
  for (const std::string& saved : {std::string("{oops"), tooDeepConfiguration()}) {
    SCOPED_TRACE(saved.substr(0, 20));
    ASSERT_TRUE(platform::CacheFile::write(platform::OfferWallConfigurationLoader::savedCopyFile(), saved));
    useServiceUrl("file:///nonexistent/ombrix/offerwalls.json");
    auto client = makeClient();
    RunLoop::main().pump();
    EXPECT_EQ(delegate->configurationReports, 0);
    EXPECT_FALSE(client->hasConfiguration());
  }
}

TEST_F(OfferWallClientTest, AnUnreadableAddressFallsBackOnTheSavedCopy) {
  { auto first = loadedClient({entry(9001, "saved")}); }
  // An address with a scheme the loader cannot read fails like any other source and falls back on
  // the saved copy.
  useServiceUrl("gopher://example.invalid/walls");
  delegate = std::make_shared<RecordingDelegate>();
  auto client = makeClient();
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 1);
}

TEST_F(OfferWallClientTest, ADroppedClientReportsNothingOfItsPendingConfiguration) {
  useConfigurationFile(configuration({entry(9001, "a")}));
  auto client = makeClient();
  // Dropping the client before the pump cancels its pending report.
  client.reset();
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 0);
}

TEST_F(OfferWallClientTest, TwoClientsInQuickSuccessionOnlyTheSecondReports) {
  useConfigurationFile(configuration({entry(9001, "a")}));
  auto client = makeClient();
  auto second = std::make_shared<RecordingDelegate>();
  // Replacing the client destroys the first one before any pump, so only the second delegate hears
  // of the configuration.
  client = std::make_unique<OfferWallClient>(second, "0123456789abcdef0123456789abcdef");
  RunLoop::main().pump();
  EXPECT_EQ(delegate->configurationReports, 0);
  EXPECT_EQ(second->configurationReports, 1);
}

TEST_F(OfferWallClientTest, OpeningANullEntryDoesNothing) {
  auto client = loadedClient({entry(9001, "a")});
  // A null entry is ignored: no adapter is touched and no failure is reported.
  client->openWallForConfigure(nullptr);
  EXPECT_TRUE(adapterEvents().empty());
  EXPECT_TRUE(delegate->failures.empty());
}

TEST_F(OfferWallClientTest, OpeningAnEntryOfAnUnknownTypeFailsWithAnError) {
  auto client = loadedClient({entry(9001, "a")});
  // An unknown type, a missing type, a string type and a non-object entry each fail on their own
  // with UnknownNetworkType, and no adapter is made.
  for (const Json& bad : {entry(4242, "x"), Json{{"nname", "no type"}}, Json{{"type", "9001"}}, Json::array()}) {
    client->openWallForConfigure(&bad);
  }
  ASSERT_EQ(delegate->failures.size(), 4u);
  for (const auto& failure : delegate->failures) EXPECT_EQ(errorCode(failure), OfferWallClient::UnknownNetworkType);
  EXPECT_TRUE(adapterEvents().empty());
}

TEST_F(OfferWallClientTest, FirstOpeningMakesPreparesAndOpensTheAdapter) {
  auto client = loadedClient({entry(9001, "a")});
  // Makes the recording adapter report this opening as a success, which reaches the delegate's
  // opened list.
  AdapterA::nextOpening = "opened";
  const Json wall = entry(9001, "a");
  client->openWallForConfigure(&wall);
  const auto& events = adapterEvents();
  // A new adapter is initialised, prepared once, then opened with the entry unchanged.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].call, "init");
  EXPECT_EQ(events[1].call, "prepare");
  EXPECT_EQ(events[2].call, "open");
  EXPECT_EQ(events[2].configure, wall);
  ASSERT_EQ(delegate->opened.size(), 1u);
  EXPECT_EQ(delegate->opened[0], wall);
}

TEST_F(OfferWallClientTest, LaterOpeningsReuseTheAdapterWithTheNewEntryAndTheDelegateAsListener) {
  auto client = loadedClient({entry(9001, "a")});
  const Json first = entry(9001, "first");
  client->openWallForConfigure(&first);
  // Keeps the adapter object to show later that the shared registry returns it to another client.
  const auto* adapter = adapterEvents()[0].adapter;
  ASSERT_NE(adapterEvents()[0].wallListener, nullptr);
  EXPECT_NE(adapterEvents()[0].wallListener, std::static_pointer_cast<platform::OfferWallListener>(delegate))
      << "a new adapter asks the client";

  // A later opening, even through another client, re-initialises the same object.
  auto secondDelegate = std::make_shared<RecordingDelegate>();
  delegate = secondDelegate;
  // Replacing the client destroys the old one; the registry is shared, so it keeps the adapter.
  client = loadedClient({entry(9001, "a")});
  AdapterA::nextOpening = "opened";
  adapterEvents().clear();
  const Json second = entry(9001, "second");
  client->openWallForConfigure(&second);
  const auto& events = adapterEvents();
  // Reuse means init then open with no second prepare, and init now names the second delegate
  // itself as the listener.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].call, "init");
  EXPECT_EQ(events[0].adapter, adapter);
  EXPECT_EQ(events[0].wallListener, std::static_pointer_cast<platform::OfferWallListener>(secondDelegate));
  EXPECT_EQ(events[1].call, "open");
  EXPECT_EQ(events[1].configure, second);
  ASSERT_EQ(secondDelegate->opened.size(), 1u);
  EXPECT_EQ(secondDelegate->opened[0]["nname"], "second");
}

TEST_F(OfferWallClientTest, EachNetworkTypeHasItsOwnAdapter) {
  auto client = loadedClient({entry(9001, "a"), entry(9002, "b")});
  const Json a = entry(9001, "a");
  const Json b = entry(9002, "b");
  client->openWallForConfigure(&a);
  client->openWallForConfigure(&b);
  client->openWallForConfigure(&a);
  int prepares = 0;
  // Opening a, b, then a again prepares twice, once per type; event 3 is the init of the adapter
  // for 9002, so it differs from event 0.
  for (const auto& event : adapterEvents()) prepares += event.call == "prepare";
  EXPECT_EQ(prepares, 2);
  EXPECT_NE(adapterEvents()[0].adapter, adapterEvents()[3].adapter);
}

TEST_F(OfferWallClientTest, AdapterFailuresReachTheDelegateAsTheirText) {
  auto client = loadedClient({entry(9001, "a")});
  AdapterA::nextOpening = "failed";
  const Json wall = entry(9001, "a");
  client->openWallForConfigure(&wall);
  ASSERT_EQ(delegate->failures.size(), 1u);
  // An adapter failure arrives as the text side of the failure, not as an Error.
  EXPECT_EQ(std::get<std::string>(delegate->failures[0]), "wall refused");
}

TEST_F(OfferWallClientTest, AClientAnswersControllerRequestsWithTheDelegatesAnswerUntilDropped) {
  auto client = loadedClient({entry(9001, "a")});
  const Json wall = entry(9001, "a");
  client->openWallForConfigure(&wall);
  const auto adapter = std::static_pointer_cast<AdapterA>(
      platform::OfferWallAdapterRegistry::shared().adapterForType(9001).adapter);
  // The controller is set only after opening, so the adapter's request is answered when it is
  // made, by asking the delegate then.
  delegate->controller = std::make_shared<platform::ViewController>();
  EXPECT_EQ(adapter->presentingController(), delegate->controller);
  EXPECT_EQ(delegate->controllerRequests, 1) << "the client asks its delegate";

  client.reset();
  // Once the client is gone the adapter gets null and the delegate is not asked.
  EXPECT_EQ(adapter->presentingController(), nullptr);
  EXPECT_EQ(delegate->controllerRequests, 1) << "a dropped client answers with nothing";
}

TEST_F(OfferWallClientTest, ADroppedClientPassesNoReportOn) {
  auto client = loadedClient({entry(9001, "a")});
  const Json wall = entry(9001, "a");
  client->openWallForConfigure(&wall);
  const auto adapter = std::static_pointer_cast<AdapterA>(
      platform::OfferWallAdapterRegistry::shared().adapterForType(9001).adapter);
  client.reset();
  // Reports from the adapter after the client is dropped reach neither the opened list nor the
  // failures.
  adapter->reportWallOpened();
  adapter->reportWallFailed("late");
  EXPECT_TRUE(delegate->opened.empty());
  EXPECT_TRUE(delegate->failures.empty());
}

TEST_F(OfferWallClientTest, ADelegateThatDropsTheClientDuringItsReportIsSafe) {
  useConfigurationFile(configuration({entry(9001, "a")}));
  std::unique_ptr<OfferWallClient> client = makeClient();
  // The delegate calls showWalls and destroys the client from inside the configuration report; the
  // list still arrives, and nothing afterwards may touch the destroyed client.
  delegate->onConfiguration = [&] {
    client->showWalls();
    client.reset();
  };
  RunLoop::main().pump();
  EXPECT_EQ(delegate->lists.size(), 1u);
  EXPECT_EQ(client, nullptr);
}

TEST_F(OfferWallClientTest, SavePointsWritesThePointBookAndDroppingSavesItToo) {
  auto client = loadedClient({entry(9001, "a")});
  const Json wall = entry(9001, "a");
  client->openWallForConfigure(&wall);
  const auto adapter = platform::OfferWallAdapterRegistry::shared().adapterForType(9001).adapter;
  // The recording adapter's query reports 42 points for type 9001, which the client records in its
  // point book.
  adapter->queryWallPoints();
  EXPECT_EQ(client->pointBook().pointsForNetworkType(9001), 42);
  ASSERT_TRUE(client->savePoints());
  // A fresh OfferWallPointBook reads the default file, so this shows that savePoints wrote it.
  EXPECT_EQ(platform::OfferWallPointBook().pointsForNetworkType(9001), 42);

  // With the file removed, the book read after the reset can only have been written by dropping
  // the client, and it holds both the 42 points and the spend of 7.
  std::filesystem::remove(platform::OfferWallPointBook::defaultFile());
  adapter->spendWallPoints(7);
  client.reset();
  const platform::OfferWallPointBook reread;
  EXPECT_EQ(reread.pointsForNetworkType(9001), 42);
  EXPECT_EQ(reread.lastSpendResult(), 7);
}

TEST_F(OfferWallClientTest, ABrokenPointBookStartsEmpty) {
  ASSERT_TRUE(platform::CacheFile::write(platform::OfferWallPointBook::defaultFile(),
                                         R"({"points": {"9001": "x", "abc": 3, "9002": 1e12, "9003": 5}})"));
  const platform::OfferWallPointBook book;
  EXPECT_EQ(book.pointsForNetworkType(9001), std::nullopt);
  EXPECT_EQ(book.pointsForNetworkType(9002), std::nullopt);
  EXPECT_EQ(book.pointsForNetworkType(9003), 5);
  ASSERT_TRUE(platform::CacheFile::write(platform::OfferWallPointBook::defaultFile(), "not json"));
  EXPECT_EQ(platform::OfferWallPointBook().pointsForNetworkType(9003), std::nullopt);
}

}  // namespace
}  // namespace offerwall_test
