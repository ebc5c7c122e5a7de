#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Application.h"
#include "tests/support/FakeServer.h"

namespace platform {
namespace {

using testsupport::FakeReply;
using testsupport::FakeServer;
using testsupport::RefusingPort;
using testsupport::ReplyGate;

// A wait that ends the moment its condition holds costs nothing when the test passes.
constexpr auto kReplyWaitBound = std::chrono::seconds(60);

HttpClient::Options clientOptions() {
  HttpClient::Options options;
  options.monitorReachability = false;
  return options;
}

// `wait replies` against a fake server on loopback, with a client of the test's own: the
// shell knows no app, only the platform's count of requests out.
class ShellReplyWaitTest : public testing::Test {
 protected:
  void SetUp() override { Application::sharedApplication().reset(); }
  void TearDown() override { Application::sharedApplication().reset(); }

  // Sends `path` on the client; the handler records it, then runs `then`.
  void send(const std::string& path, std::function<void()> then = nullptr) { send(client, path, std::move(then)); }
  void send(HttpClient& on, const std::string& path, std::function<void()> then = nullptr) {
    on.post(
        path, Json::object(),
        [this, path, then](const HttpReply&) {
          handled.push_back(path);
          if (then) then();
        },
        [this, path](const Error&) { handled.push_back(path + " failed"); });
  }
  // Sends "init" to a port nobody listens on, and waits until its failure has been handled.
  void endARequestWithoutAnAnswer() {
    RefusingPort nobodyListens;
    HttpClient refused{nobodyListens.baseUrl(), clientOptions()};
    send(refused, "init");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !handled.empty(); }, kReplyWaitBound));
  }

  FakeServer server;
  HttpClient client{server.baseUrl(), clientOptions()};
  std::vector<std::string> handled;
};

TEST_F(ShellReplyWaitTest, WaitsForEveryReplyOfAChainAndWhatItsHandlersPosted) {
  // The first reply is held until the wait has begun: only the loop the wait turns opens it.
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("init", FakeReply::json({{"status", 0}}).heldAt(gate));
  server.reply("history", FakeReply::json({{"points", 1500}}));
  // As the app's first reply does, its handler sends the next request, whose handler posts work.
  send("init", [this] {
    send("history", [this] { RunLoop::main().post([this] { handled.push_back("posted"); }); });
  });
  ASSERT_TRUE(gate->waitForArrivals(1, kReplyWaitBound));
  RunLoop::main().post([gate] { gate->open(); });

  std::ostringstream out;
  Shell shell(out);
  const auto result = shell.execute("wait replies");
  EXPECT_TRUE(result.ok) << out.str();
  EXPECT_EQ(handled, (std::vector<std::string>{"init", "history", "posted"})) << out.str();
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), 0u);
  EXPECT_EQ(shell.failureCount(), 0);
  EXPECT_EQ(out.str().rfind("every request out has been answered\n", 0), 0u) << out.str();
  EXPECT_NE(out.str().find("\n(no window)\n"), std::string::npos) << "the screen follows: " << out.str();
}

// The command comes in a turn of the run loop that has already taken up what follows it (a
// reply's delivery, here a cancel): the wait runs that too, and ends.
TEST_F(ShellReplyWaitTest, WhatTheTurnOfTheCommandTookUpAfterItStillEndsTheWait) {
  server.reply("init", FakeReply::json({{"status", 0}}).heldAt(std::make_shared<ReplyGate>()));
  client.setTimeout(seconds(2 * Shell::longestReplyWait));  // only the cancel ends it
  const HttpTask request = client.post("init", Json::object(), nullptr, nullptr);
  std::ostringstream out;
  Shell shell(out);
  Shell::Result result;
  RunLoop::main().post([&] { result = shell.execute("wait replies"); });
  RunLoop::main().post([&] { request.cancel(); });
  RunLoop::main().pump();
  EXPECT_TRUE(result.ok) << out.str();
  EXPECT_EQ(out.str().rfind("every request out has been answered\n", 0), 0u) << out.str();
}

TEST_F(ShellReplyWaitTest, WithNothingOutItEndsAtOnce) {
  std::ostringstream out;
  Shell shell(out);
  EXPECT_TRUE(shell.execute("wait replies").ok);
  EXPECT_EQ(out.str().rfind("every request out has been answered\n", 0), 0u) << out.str();
}

// A request that ends without an answer is no reply: the wait says how many did, and still
// succeeds, since what the app does then (an alert, a retry) is there to be seen.
TEST_F(ShellReplyWaitTest, ItSaysHowManyRequestsEndedWithoutAnAnswer) {
  // Held until the server stops, after the test: only the client's time-out ends the request.
  server.reply("init", FakeReply::json({{"status", 0}}).heldAt(std::make_shared<ReplyGate>()));
  server.reply("history", FakeReply::json({{"points", 1500}}));
  HttpClient impatient{server.baseUrl(), clientOptions()};
  impatient.setTimeout(std::chrono::milliseconds(200));
  RefusingPort nobodyListens;
  HttpClient refused{nobodyListens.baseUrl(), clientOptions()};
  send(impatient, "init");
  send(refused, "init");
  send("history");

  std::ostringstream out;
  Shell shell(out);
  EXPECT_TRUE(shell.execute("wait replies").ok) << out.str();
  EXPECT_EQ(shell.failureCount(), 0);
  EXPECT_EQ(out.str().rfind("no request is out; 2 requests ended without an answer\n", 0), 0u) << out.str();
  std::sort(handled.begin(), handled.end());
  EXPECT_EQ(handled, (std::vector<std::string>{"history", "init failed", "init failed"}));
}

// The wait tells what ended without an answer since the shell's last wait (or its start), so
// that a request whose failure came in before the wait (while another command ran) is told
// too, and told once.
TEST_F(ShellReplyWaitTest, ARequestThatEndedWithoutAnAnswerBeforeTheWaitIsToldOnce) {
  std::ostringstream out;
  Shell shell(out);
  ASSERT_NO_FATAL_FAILURE(endARequestWithoutAnAnswer());
  ASSERT_EQ(HttpClient::pendingRequestCountOfAllClients(), 0u);

  EXPECT_TRUE(shell.execute("wait replies").ok) << out.str();
  EXPECT_EQ(out.str().rfind("no request is out; 1 request ended without an answer\n", 0), 0u) << out.str();

  out.str("");
  server.reply("history", FakeReply::json({{"points", 1500}}));
  send("history");
  EXPECT_TRUE(shell.execute("wait replies").ok) << out.str();
  EXPECT_EQ(out.str().rfind("every request out has been answered\n", 0), 0u) << out.str();
  EXPECT_EQ(handled, (std::vector<std::string>{"init failed", "history"}));
}

// A reply with an error status, or one the client cannot use, is still the server's answer.
TEST_F(ShellReplyWaitTest, AnErrorStatusOrAnUnusableReplyIsAnAnswer) {
  server.reply("init", FakeReply::json({{"status", 0}}, 500));
  server.reply("history", FakeReply::text("not json", "text/plain"));
  send("init");
  send("history");
  std::ostringstream out;
  Shell shell(out);
  EXPECT_TRUE(shell.execute("wait replies").ok) << out.str();
  EXPECT_EQ(out.str().rfind("every request out has been answered\n", 0), 0u) << out.str();
  std::sort(handled.begin(), handled.end());
  EXPECT_EQ(handled, (std::vector<std::string>{"history failed", "init failed"}));
}

// A reply that never comes fails the command at the bound, saying what is still out; a
// script with a failed command ends with 1.
TEST_F(ShellReplyWaitTest, AtItsBoundTheWaitFailsAndSaysHowManyRequestsAreStillOut) {
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("init", FakeReply::json({{"status", 0}}).heldAt(gate));
  send("init");
  send("init");
  std::ostringstream out;
  Shell shell(out);
  shell.setLongestReplyWait(std::chrono::milliseconds(200));
  const auto result = shell.execute("wait replies");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(shell.failureCount(), 1);
  EXPECT_EQ(out.str().rfind("! 2 requests still out after 0.2 s\n", 0), 0u) << out.str();
  EXPECT_TRUE(handled.empty());
  EXPECT_FALSE(gate->isOpen());
}

// A wait that fails at its bound also tells what ended without an answer meanwhile.
TEST_F(ShellReplyWaitTest, AtItsBoundTheWaitAlsoSaysHowManyRequestsEndedWithoutAnAnswer) {
  std::ostringstream out;
  Shell shell(out);
  ASSERT_NO_FATAL_FAILURE(endARequestWithoutAnAnswer());
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("history", FakeReply::json({{"points", 1500}}).heldAt(gate));
  send("history");
  shell.setLongestReplyWait(std::chrono::milliseconds(200));
  EXPECT_FALSE(shell.execute("wait replies").ok);
  EXPECT_EQ(out.str().rfind("! 1 request still out after 0.2 s; 1 request ended without an answer\n", 0), 0u)
      << out.str();
  EXPECT_FALSE(gate->isOpen());
}

// A stop signal during the wait (its quit, posted as the signal watcher posts it) ends the
// wait and the script at once, however long the replies would take.
TEST_F(ShellReplyWaitTest, AQuitEndsTheWaitAndNoLaterLineRuns) {
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("init", FakeReply::json({{"status", 0}}).heldAt(gate));
  send("init");
  ASSERT_TRUE(gate->waitForArrivals(1, kReplyWaitBound));
  std::thread signal([] { RunLoop::main().post([] { RunLoop::main().quit(); }); });

  std::istringstream input("wait replies\nscreen\n");
  std::ostringstream out;
  ShellOptions options;
  options.input = &input;
  options.output = &out;
  const int status = runShell(options);
  signal.join();
  EXPECT_EQ(status, 0) << out.str();
  EXPECT_EQ(out.str().find("> screen"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("still out"), std::string::npos) << out.str();
  EXPECT_EQ(client.pendingRequestCount(), 1u) << "the held reply never came";
  EXPECT_TRUE(handled.empty());
}

// Run by hand, without a script around it: the quit is asked for once the wait has begun.
TEST_F(ShellReplyWaitTest, AQuitDuringTheWaitIsLeftForTheRunThatEndsTheApp) {
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("init", FakeReply::json({{"status", 0}}).heldAt(gate));
  send("init");
  RunLoop::main().post([] { RunLoop::main().quit(); });
  std::ostringstream out;
  Shell shell(out);
  EXPECT_TRUE(shell.execute("wait replies").ok) << out.str();
  EXPECT_EQ(out.str(), "quitting with 1 request out\n");
  EXPECT_EQ(shell.failureCount(), 0);
  EXPECT_TRUE(RunLoop::main().isQuitRequested());
}

}  // namespace
}  // namespace platform
