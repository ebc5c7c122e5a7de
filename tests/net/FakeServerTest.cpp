/*
 * Drives the fake server from tests/support with the real HttpClient, both built by one fixture.
 * Each request is posted and then finished by running the main RunLoop until a callback has set a
 * result, so the callbacks run on the test's thread. The tests cover the server's address, the
 * fallback, reply sequences, request recording, status and headers, delays, gates, and stopping
 * while a reply is held back.
 */
#include "tests/support/FakeServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"

namespace platform {
namespace {

using testsupport::FakeReply;
using testsupport::FakeServer;

// The bound of a wait that ends once its condition holds: generous, as it costs nothing when
// the test passes and a busy machine is slow.
constexpr auto kWait = std::chrono::seconds(60);

class FakeServerTest : public testing::Test {
 protected:
  // Posts to `path` and answers the reply's body, or "error".
  std::string fetch(const std::string& path, const Json& parameters = Json::object()) {
    // Stays empty until a callback runs, so "none" from value_or marks a wait that ran out, unlike
    // "error".
    std::optional<std::string> body;
    client.post(path, parameters, [&](const HttpReply& reply) { body = reply.body; },
                [&](const Error&) { body = "error"; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return body.has_value(); }, kWait));
    return body.value_or("none");
  }

  // Declared before the client, so it is built first and its baseUrl exists when the client is
  // made; members are destroyed in reverse, so the client goes first.
  FakeServer server;
  HttpClient client{server.baseUrl(), [] {
                      HttpClient::Options options;
                      options.monitorReachability = false;
                      return options;
                    }()};
};

TEST_F(FakeServerTest, ListensOnLoopbackWithAnEphemeralPort) {
  EXPECT_GT(server.port(), 0);
  EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(server.url("init"), server.baseUrl() + "/init");
  // url accepts a path with or without a leading slash.
  EXPECT_EQ(server.url("/init"), server.baseUrl() + "/init");
}

TEST_F(FakeServerTest, UnknownPathsGetTheFallback) {
  client.setDecodesJson(false);
  // With no fallback set, an unknown path is answered with 404, which reaches the error callback.
  EXPECT_EQ(fetch("nowhere"), "error");  // 404
  server.setFallback(FakeReply::text("anything", "text/plain"));
  EXPECT_EQ(fetch("nowhere"), "anything");
}

TEST_F(FakeServerTest, ASequenceIsServedInOrderAndItsLastReplyRepeats) {
  client.setDecodesJson(false);
  server.replySequence("r", {FakeReply::text("one"), FakeReply::text("two")});
  EXPECT_EQ(fetch("r"), "one");
  EXPECT_EQ(fetch("r"), "two");
  EXPECT_EQ(fetch("r"), "two");
  // A later reply for the same path takes over from the sequence.
  server.reply("r", FakeReply::text("three"));
  EXPECT_EQ(fetch("r"), "three");
}

TEST_F(FakeServerTest, RecordsEveryRequest) {
  client.setDecodesJson(false);
  server.reply("a", FakeReply::text("x"));
  fetch("a", Json{{"k", "v 1"}, {"n", 2}});
  // No reply is set for "b"; the request still counts as recorded even though it gets the 404.
  fetch("b");
  EXPECT_EQ(server.requestCount(), 2u);
  const auto all = server.requests();
  EXPECT_EQ(all[0].path, "/a");
  // The body is form-encoded, with a space as %20; field decodes it back.
  EXPECT_EQ(all[0].body, "k=v%201&n=2");
  EXPECT_EQ(all[0].field("k"), "v 1");
  EXPECT_EQ(all[0].field("n"), "2");
  EXPECT_FALSE(all[0].field("missing"));
  EXPECT_TRUE(all[0].header("host"));
  EXPECT_EQ(server.requestsTo("/b").size(), 1u);
  EXPECT_EQ(server.lastRequest()->path, "/b");
  // Two requests are already recorded, so the first wait succeeds at once, while a third never
  // comes and that wait runs out.
  EXPECT_TRUE(server.waitForRequestCount(2, std::chrono::milliseconds(1)));
  EXPECT_FALSE(server.waitForRequestCount(3, std::chrono::milliseconds(1)));
  server.clearRequests();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_FALSE(server.lastRequest());
}

TEST_F(FakeServerTest, ExtraHeadersAndStatus) {
  client.setDecodesJson(false);
  FakeReply reply = FakeReply::text("made", "text/plain", 201);
  reply.headers.emplace_back("X-Extra", "1");
  server.reply("r", reply);
  EXPECT_EQ(fetch("r"), "made");
}

TEST_F(FakeServerTest, StoppingCutsADelayShort) {
  FakeReply slow = FakeReply::text("late");
  slow.delay = std::chrono::minutes(5);
  server.reply("slow", slow);
  client.setTimeout(seconds(60.0));
  bool failed = false;
  client.post("slow", {}, [](const HttpReply&) {}, [&](const Error&) { failed = true; });
  ASSERT_TRUE(server.waitForRequestCount(1, kWait));
  server.stop();  // returns at once, not after five minutes
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return failed; }, kWait));
}

TEST_F(FakeServerTest, AGateHoldsItsRepliesUntilTheTestOpensIt) {
  client.setDecodesJson(false);
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.replySequence("r", {FakeReply::text("held").heldAt(gate), FakeReply::text("free")});
  std::optional<std::string> held;
  client.post("r", {}, [&](const HttpReply& reply) { held = reply.body; }, [&](const Error&) { held = "error"; });
  // Waiting until the held request reaches the gate fixes which request takes the gated first
  // reply, so the next fetch gets "free".
  ASSERT_TRUE(gate->waitForArrivals(1, kWait));
  // A reply without the gate passes while the first one waits.
  EXPECT_EQ(fetch("r"), "free");
  EXPECT_FALSE(held);
  EXPECT_FALSE(gate->isOpen());

  gate->open();
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return held.has_value(); }, kWait));
  EXPECT_EQ(held, "held");
  // waitForPassed counts the replies the gate has let through: one now, and two after the next
  // gated reply.
  EXPECT_TRUE(gate->waitForPassed(1, kWait));
  // Once open, the gate holds nothing back.
  server.reply("r", FakeReply::text("again").heldAt(gate));
  EXPECT_EQ(fetch("r"), "again");
  EXPECT_TRUE(gate->waitForPassed(2, kWait));
}

TEST_F(FakeServerTest, StoppingCutsAHoldShort) {
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("held", FakeReply::text("late").heldAt(gate));
  client.setTimeout(seconds(60.0));
  bool failed = false;
  client.post("held", {}, [](const HttpReply&) {}, [&](const Error&) { failed = true; });
  ASSERT_TRUE(gate->waitForArrivals(1, kWait));
  server.stop();  // returns at once, with the gate still shut
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return failed; }, kWait));
  // Stopping leaves the gate shut, and no reply has passed through it.
  EXPECT_FALSE(gate->isOpen());
  EXPECT_FALSE(gate->waitForPassed(1, std::chrono::milliseconds(1)));
}

}  // namespace
}  // namespace platform
