/*
 * Drives HttpClient against an in-process FakeServer and checks both what goes over the wire and
 * what reaches the caller: form and query encoding, address resolution, content-type and status
 * rules, size and time bounds, connection failures, kept-alive reuse, redirects, cancellation and
 * the process-wide request counters. Each request's callbacks are recorded in a Delivery, and the
 * test pumps the main RunLoop until one of them runs, because that loop is where callbacks are
 * delivered. The helpers then idle the loop briefly so that a second callback would still be
 * caught. They also check that delivery came on the thread that SetUp pins as the main one.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpError.h"
#include "tests/support/FakeServer.h"
#include "tests/support/RequestsOut.h"

namespace platform {
namespace {

using testsupport::FakeReply;
using testsupport::FakeServer;
using testsupport::RefusingPort;

// The bound of a wait that ends once its condition holds: generous, as it costs nothing when
// the test passes and a busy machine is slow.
constexpr auto kReplyWait = std::chrono::seconds(60);

// What one request delivered, and on which thread.
struct Delivery {
  // These are counts rather than flags, so a duplicate callback shows up as 2 and is not hidden.
  int successes = 0;
  int failures = 0;
  std::optional<HttpReply> reply;
  std::optional<Error> error;
  // Starts true and is and-ed on each callback, so one call from another thread latches it to
  // false.
  bool onMainThread = true;

  // True after the first callback of either kind, which is the condition waitFor stops on.
  bool done() const { return successes + failures > 0; }
  HttpClient::Success success() {
    // Captures this, so the Delivery must stay alive and unmoved until its callbacks have run.
    // post() returns its copy only after that point.
    return [this](const HttpReply& r) {
      ++successes;
      reply = r;
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread();
    };
  }
  HttpClient::Failure failure() {
    return [this](const Error& e) {
      ++failures;
      error = e;
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread();
    };
  }
  // A function-local static is set on the first call only, so the id belongs to whichever thread
  // calls first. SetUp calls it before any request, which makes that the test thread.
  static std::thread::id mainThread() {
    static const std::thread::id id = std::this_thread::get_id();
    return id;
  }
};

bool waitFor(const Delivery& delivery) {
  // Pumps the main loop until either callback has run or kReplyWait elapses. Callers assert the
  // result.
  return RunLoop::main().runUntil([&] { return delivery.done(); }, kReplyWait);
}

// Every client in these tests uses these options, except shortLived in
// NothingIsDeliveredOnceTheClientIsGone, which takes the defaults.
HttpClient::Options quietOptions() {
  HttpClient::Options options;
  options.monitorReachability = false;
  return options;
}

class HttpClientTest : public testing::Test {
 protected:
  // Pins the test thread as the main thread before any callback can call mainThread() from
  // elsewhere.
  void SetUp() override { Delivery::mainThread(); }

  // Posts to `path` and waits for the one callback.
  Delivery post(HttpClient& client, const std::string& path, const Json& parameters = Json::object()) {
    Delivery delivery;
    client.post(path, parameters, delivery.success(), delivery.failure());
    // EXPECT rather than ASSERT, so the helper still returns a Delivery when the wait times out.
    EXPECT_TRUE(waitFor(delivery));
    // No second callback arrives later.
    RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(delivery.successes + delivery.failures, 1);
    EXPECT_TRUE(delivery.onMainThread);
    return delivery;
  }

  // Declared before client, so it is constructed first (its baseUrl is ready for the client) and
  // destroyed after it.
  FakeServer server;
  HttpClient client{server.baseUrl(), quietOptions()};
};

TEST_F(HttpClientTest, PostSendsAFormEncodedUtf8Body) {
  server.reply("init", FakeReply::json({{"status", 0}}));
  client.setDefaultHeader("Accept", "application/json");
  Json parameters = Json::object();
  parameters["tid"] = "t-1";
  // Non-ASCII text, a space and the characters &, =, + and % must all be percent-encoded for the
  // server to decode the field back to exactly this string.
  parameters["nickName"] = "小明 & co=+%";
  // A number is sent as its decimal text, "120".
  parameters["points"] = 120;
  const auto delivery = post(client, "init", parameters);

  ASSERT_EQ(delivery.successes, 1);
  EXPECT_EQ(*delivery.reply->json, (Json{{"status", 0}}));
  const auto request = server.lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->path, "/init");
  // The form's Content-Type is fixed and names the UTF-8 charset.
  EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(request->header("Accept"), "application/json");
  EXPECT_EQ(request->field("tid"), "t-1");
  EXPECT_EQ(request->field("nickName"), "小明 & co=+%");
  EXPECT_EQ(request->field("points"), "120");
  // Exactly the three parameters arrive, with nothing added.
  EXPECT_EQ(request->form.size(), 3u);
}

TEST_F(HttpClientTest, GetSendsTheParametersAsAQueryString) {
  server.reply("list", FakeReply::json(Json::array({1})));
  Delivery delivery;
  client.get("list", Json{{"mobile", "13800000000"}, {"q", "a b"}}, delivery.success(), delivery.failure());
  ASSERT_TRUE(waitFor(delivery));
  ASSERT_EQ(delivery.successes, 1);
  const auto request = server.lastRequest();
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->path, "/list");
  // A space in the query is encoded as %20, not +. Parameters follow the order of the Json object.
  EXPECT_EQ(request->target, "/list?mobile=13800000000&q=a%20b");
  EXPECT_EQ(request->field("q"), "a b");
  // A GET carries no body, so it has no Content-Type.
  EXPECT_FALSE(request->header("Content-Type"));
}

TEST_F(HttpClientTest, AFullAddressIsUsedUnchanged) {
  // The client's own base address refuses connections, so a success here proves that the full
  // address was used instead of the base.
  RefusingPort elsewhere;
  HttpClient other(elsewhere.baseUrl(), quietOptions());
  server.reply("/Zelvo/getmobleprodlist.shtml", FakeReply::json(Json::array()));
  const auto delivery = post(other, server.url("/Zelvo/getmobleprodlist.shtml"), Json{{"mobile", "1"}});
  EXPECT_EQ(delivery.successes, 1);
  EXPECT_EQ(server.requestsTo("/Zelvo/getmobleprodlist.shtml").size(), 1u);
}

TEST(HttpClientAddressTest, PathsResolveAgainstTheBaseAddress) {
  HttpClient client("http://api.example.com", quietOptions());
  // Path resolution rules: a leading slash is not doubled, a query is kept, a scheme in any case
  // marks a full address that is returned unchanged, and a trailing slash on the base is not
  // doubled either.
  EXPECT_EQ(client.urlForPath("init"), "http://api.example.com/init");
  EXPECT_EQ(client.urlForPath("/init"), "http://api.example.com/init");
  EXPECT_EQ(client.urlForPath("a/b?c=d"), "http://api.example.com/a/b?c=d");
  EXPECT_EQ(client.urlForPath("http://other.example.com/x"), "http://other.example.com/x");
  EXPECT_EQ(client.urlForPath("HTTPS://other.example.com/x"), "HTTPS://other.example.com/x");
  HttpClient slash("http://api.example.com/", quietOptions());
  EXPECT_EQ(slash.urlForPath("init"), "http://api.example.com/init");
  // A full address needs a non-empty scheme without spaces before "://". Any such scheme counts,
  // so ftp passes here even though UnusableAddressesFail shows that requesting it fails.
  EXPECT_FALSE(HttpClient::isFullAddress("init"));
  EXPECT_FALSE(HttpClient::isFullAddress("://x"));
  EXPECT_FALSE(HttpClient::isFullAddress("a b://x"));
  EXPECT_TRUE(HttpClient::isFullAddress("ftp://x"));
}

TEST_F(HttpClientTest, TheFiveJsonContentTypesDecode) {
  // Eight strings but only five types: parameters after ';' and letter case are ignored when
  // matching. contentType is reported exactly as sent.
  for (const std::string type : {"application/json", "text/json", "text/javascript", "text/plain", "text/html",
                                 "application/json; charset=utf-8", "Text/HTML; charset=GBK", "TEXT/PLAIN"}) {
    // Each reply on route "r" replaces the previous one, so every pass sees only its own type.
    server.reply("r", FakeReply::text(R"({"a":1})", type));
    const auto delivery = post(client, "r");
    ASSERT_EQ(delivery.successes, 1) << type;
    EXPECT_EQ(*delivery.reply->json, (Json{{"a", 1}})) << type;
    EXPECT_EQ(delivery.reply->contentType, type);
    EXPECT_EQ(delivery.reply->statusCode, 200);
  }
}

TEST_F(HttpClientTest, EveryStatusFrom200To299Succeeds) {
  // Any status from 200 to 299 succeeds, and 299 marks the top of that range.
  for (int status : {200, 201, 203, 299}) {
    server.reply("r", FakeReply::text("[]", "application/json", status));
    const auto delivery = post(client, "r");
    EXPECT_EQ(delivery.successes, 1) << status;
  }
  // A 204 with an empty body succeeds with no json rather than failing to decode.
  server.reply("r", FakeReply::text("", "application/json", 204));
  const auto noContent = post(client, "r");
  ASSERT_EQ(noContent.successes, 1);
  EXPECT_FALSE(noContent.reply->json);
}

TEST_F(HttpClientTest, AnEmptyBodyGivesNoObject) {
  // An empty body is not a decoding error even under a JSON type; json is simply absent.
  server.reply("r", FakeReply::text("", "text/html"));
  const auto delivery = post(client, "r");
  ASSERT_EQ(delivery.successes, 1);
  EXPECT_FALSE(delivery.reply->json);
}

TEST_F(HttpClientTest, FailuresCarryTheClientsOwnErrors) {
  const struct {
    const char* name;
    FakeReply reply;
    HttpErrorCode code;
  } cases[] = {
      {"status 500", FakeReply::text(R"({"a":1})", "application/json", 500), HttpErrorCode::badServerResponse},
      {"status 404", FakeReply::text("{}", "application/json", 404), HttpErrorCode::badServerResponse},
      {"status 300", FakeReply::text("{}", "application/json", 300), HttpErrorCode::badServerResponse},
      {"xml", FakeReply::text(R"({"a":1})", "application/xml"), HttpErrorCode::unacceptableContentType},
      {"no content type", FakeReply::text(R"({"a":1})", ""), HttpErrorCode::unacceptableContentType},
      {"not json", FakeReply::text("<html>hello</html>", "text/html"), HttpErrorCode::cannotDecodeReply},
      {"cut json", FakeReply::text(R"({"a":)", "application/json"), HttpErrorCode::cannotDecodeReply},
      {"invalid utf-8", FakeReply::text("{\"a\":\"\xFF\xFE\"}", "application/json"), HttpErrorCode::cannotDecodeReply},
      {"deep", FakeReply::text(std::string(100000, '[') + std::string(100000, ']'), "application/json"),
       HttpErrorCode::cannotDecodeReply},
      {"overflow", FakeReply::text("[1e999]", "application/json"), HttpErrorCode::cannotDecodeReply},
  };
  for (const auto& c : cases) {
    server.reply("r", c.reply);
    const auto delivery = post(client, "r");
    ASSERT_EQ(delivery.failures, 1) << c.name;
    // The message is streamed only on failure, to show which error actually came.
    EXPECT_TRUE(isHttpError(*delivery.error, c.code)) << c.name << ": " << delivery.error->localizedDescription();
    // Every failure uses the client's own error domain and carries a non-empty description,
    // whatever its cause.
    EXPECT_EQ(delivery.error->domain, kHttpErrorDomain);
    ASSERT_TRUE(delivery.error->description) << c.name;
    EXPECT_FALSE(delivery.error->description->empty());
  }
}

TEST_F(HttpClientTest, TheStatusIsNamedInTheError) {
  server.reply("r", FakeReply::text("{}", "application/json", 503));
  const auto delivery = post(client, "r");
  ASSERT_TRUE(delivery.error);
  // The message names the status so that a 503 can be told apart from other server failures.
  EXPECT_NE(delivery.error->localizedDescription().find("503"), std::string::npos);
}

TEST_F(HttpClientTest, WithDecodingOffTheRawBodyAndContentTypeArrive) {
  // With decoding off, any content type is accepted and the body arrives byte for byte.
  client.setDecodesJson(false);
  // The length constructor is needed because the literal holds a zero byte, where a plain C-string
  // constructor would stop. The 10 bytes also include 0xFF.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xFF", 10);
  server.reply("image.png", FakeReply::text(bytes, "image/png"));
  const auto delivery = post(client, "image.png");
  ASSERT_EQ(delivery.successes, 1);
  EXPECT_EQ(delivery.reply->body, bytes);
  EXPECT_EQ(delivery.reply->contentType, "image/png");
  // mediaType equals contentType here only because there are no parameters to strip.
  EXPECT_EQ(delivery.reply->mediaType, "image/png");
  EXPECT_FALSE(delivery.reply->json);

  // Turning decoding off leaves the status check in force.
  server.reply("missing.png", FakeReply::text("", "image/png", 404));
  const auto missing = post(client, "missing.png");
  ASSERT_EQ(missing.failures, 1);
  EXPECT_TRUE(isHttpError(*missing.error, HttpErrorCode::badServerResponse));
}

TEST_F(HttpClientTest, RepliesOverTheSizeBoundFail) {
  client.setMaximumReplySize(1000);
  for (bool chunked : {false, true}) {
    // 2000 x's plus the quotes and brackets make 2004 bytes, over the 1000 bound. This holds both
    // with an announced length and when chunked, where no length is announced up front.
    FakeReply reply = FakeReply::text("[\"" + std::string(2000, 'x') + "\"]", "application/json");
    reply.chunked = chunked;
    server.reply("big", reply);
    const auto delivery = post(client, "big");
    ASSERT_EQ(delivery.failures, 1) << chunked;
    EXPECT_TRUE(isHttpError(*delivery.error, HttpErrorCode::replyTooLarge)) << delivery.error->localizedDescription();
  }
  // Exactly 1000 bytes passes, so the bound is inclusive. A leading '0' makes the body the JSON
  // number 0 followed by spaces, which decodes.
  FakeReply exact = FakeReply::text(std::string(1000, ' '), "text/plain");
  exact.body[0] = '0';
  server.reply("exact", exact);
  EXPECT_EQ(post(client, "exact").successes, 1);
}

TEST_F(HttpClientTest, TheDefaultBoundIs16MiB) {
  // 16 × 1024 × 1024 = 16777216 bytes.
  EXPECT_EQ(client.maximumReplySize(), 16u * 1024u * 1024u);
  // Announced in its header, the size is refused before the body comes: 16 MiB sent over a
  // busy machine's loopback could outlast any wait. The bound on a body that comes without
  // an announced size is tested above with a small bound.
  FakeReply reply = FakeReply::text(std::string(16u * 1024u * 1024u + 1u, ' '), "application/json");
  // Not chunked, so the size is announced in the header and the reply can be refused before its
  // body is read.
  reply.chunked = false;
  server.reply("huge", reply);
  const auto delivery = post(client, "huge");
  ASSERT_EQ(delivery.failures, 1);
  EXPECT_TRUE(isHttpError(*delivery.error, HttpErrorCode::replyTooLarge));
}

TEST_F(HttpClientTest, AStallPastTheTimeOutFails) {
  // The default is 30 s. Here 0.3 s is set against a 5 s delay, so the timeout fires long before
  // the reply.
  EXPECT_EQ(client.timeout(), seconds(30.0));
  client.setTimeout(seconds(0.3));
  FakeReply slow = FakeReply::json({{"a", 1}});
  slow.delay = std::chrono::seconds(5);
  server.reply("slow", slow);
  const auto delivery = post(client, "slow");
  ASSERT_EQ(delivery.failures, 1);
  EXPECT_TRUE(isHttpError(*delivery.error, HttpErrorCode::timedOut)) << delivery.error->localizedDescription();
}

TEST_F(HttpClientTest, ARefusedConnectionFails) {
  // A port that refuses, so connecting fails before any request is sent.
  RefusingPort refusing;
  HttpClient nowhere(refusing.baseUrl(), quietOptions());
  const auto delivery = post(nowhere, "init");
  ASSERT_EQ(delivery.failures, 1);
  EXPECT_TRUE(isHttpError(*delivery.error, HttpErrorCode::cannotConnectToHost))
      << delivery.error->localizedDescription();
}

TEST_F(HttpClientTest, ADroppedConnectionFails) {
  // The 100-character body gives the server something to cut off partway.
  FakeReply dropped = FakeReply::json({{"a", std::string(100, 'x')}});
  dropped.dropConnection = true;
  server.reply("drop", dropped);
  const auto delivery = post(client, "drop");
  ASSERT_EQ(delivery.failures, 1);
  EXPECT_TRUE(isHttpError(*delivery.error, HttpErrorCode::connectionLost)) << delivery.error->localizedDescription();
}

// ---- kept-alive connections: reused, and no request sent twice ----

class KeptAliveConnectionTest : public HttpClientTest {
 protected:
  // The GET path mirrors post() without the thread check. The POST path goes through post() and so
  // does check the thread.
  Delivery send(bool usePost, const std::string& path) {
    if (usePost) return post(reusing, path);
    Delivery delivery;
    reusing.get(path, Json::object(), delivery.success(), delivery.failure());
    EXPECT_TRUE(waitFor(delivery));
    RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(delivery.successes + delivery.failures, 1);
    return delivery;
  }

  // reusing talks to this kept-alive server, not to the fixture's own server.
  FakeServer keptAlive{FakeServer::Connections::keepAlive};
  HttpClient reusing{keptAlive.baseUrl(), quietOptions()};
};

TEST_F(KeptAliveConnectionTest, SequentialRequestsShareOneConnection) {
  keptAlive.reply("r", FakeReply::json({{"a", 1}}));
  for (bool usePost : {true, false, true}) ASSERT_EQ(send(usePost, "r").successes, 1);
  const auto requests = keptAlive.requests();
  ASSERT_EQ(requests.size(), 3u);
  // remotePort is the client's own port, so an equal port means the same TCP connection was used.
  EXPECT_EQ(requests[1].remotePort, requests[0].remotePort);
  EXPECT_EQ(requests[2].remotePort, requests[0].remotePort);
}

TEST_F(KeptAliveConnectionTest, AConnectionClosedBeforeAnyReplyEndsTheRequestOnceWithoutResending) {
  FakeReply closed;
  closed.closeWithoutReply = true;
  keptAlive.reply("warm", FakeReply::json({{"warm", true}}));
  // Both methods are covered on reused and on new connections. A resend would be wrong for POST,
  // and the test expects no resend for GET either.
  const struct {
    const char* name;
    bool usePost;
    bool reused;
  } cases[] = {
      {"POST on a reused connection", true, true},
      {"GET on a reused connection", false, true},
      {"POST on a new connection", true, false},
      {"GET on a new connection", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Warming first leaves a kept connection for the request under test to go out on.
    if (c.reused) {
      ASSERT_EQ(send(true, "warm").successes, 1);
    }
    // What a resend would get: a success that the caller must never see.
    keptAlive.replySequence("once", {closed, FakeReply::json({{"resent", true}})});
    // Cleared so that requestsTo counts only this case's requests.
    keptAlive.clearRequests();
    const auto delivery = send(c.usePost, "once");
    ASSERT_EQ(delivery.failures, 1);
    EXPECT_TRUE(isHttpError(*delivery.error, HttpErrorCode::connectionLost)) << delivery.error->localizedDescription();
    EXPECT_EQ(keptAlive.requestsTo("once").size(), 1u);
    // The client goes on working, on a new connection.
    EXPECT_EQ(send(true, "warm").successes, 1);
  }
}

TEST_F(KeptAliveConnectionTest, RedirectsOnAKeptConnectionAreFollowed) {
  FakeReply moved = FakeReply::text("", "text/plain", 302);
  moved.headers.emplace_back("Location", keptAlive.url("/there"));
  keptAlive.reply("here", moved);
  keptAlive.reply("there", FakeReply::json({{"ok", true}}));
  // Two rounds, so the second round's hops go over a connection already used. Each hop reaches the
  // server once per round.
  for (int i = 0; i < 2; ++i) {
    const auto delivery = send(true, "here");
    ASSERT_EQ(delivery.successes, 1);
    EXPECT_EQ(*delivery.reply->json, (Json{{"ok", true}}));
  }
  EXPECT_EQ(keptAlive.requestsTo("here").size(), 2u);
  EXPECT_EQ(keptAlive.requestsTo("there").size(), 2u);
}

TEST_F(HttpClientTest, UnusableAddressesFail) {
  // Only http and https are usable. Other schemes fail with badUrl rather than being attempted.
  for (const std::string path : {"ftp://127.0.0.1/x", "file:///etc/hostname"}) {
    const auto delivery = post(client, path);
    ASSERT_EQ(delivery.failures, 1) << path;
    EXPECT_TRUE(isHttpError(*delivery.error, HttpErrorCode::badUrl)) << path;
  }
  // A base that is not an address still fails through the callback in the client's domain. The
  // exact code is left open.
  HttpClient broken("not an address", quietOptions());
  const auto delivery = post(broken, "init");
  ASSERT_EQ(delivery.failures, 1);
  EXPECT_EQ(delivery.error->domain, kHttpErrorDomain);
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
  FakeReply moved = FakeReply::text("", "text/plain", 302);
  moved.headers.emplace_back("Location", server.url("/there"));
  server.reply("here", moved);
  server.reply("there", FakeReply::json({{"ok", true}}));
  const auto delivery = post(client, "here");
  ASSERT_EQ(delivery.successes, 1);
  EXPECT_EQ(*delivery.reply->json, (Json{{"ok", true}}));
}

TEST_F(HttpClientTest, AReplyCarriesTheAddressItFinallyCameFrom) {
  // Two hops, a path and then a full address: the reply names the last one, as pages
  // reached through redirects resolve their links against it.
  server.reply("/redirect/x", FakeReply::redirect("/redirect/hop"));
  server.reply("/redirect/hop", FakeReply::redirect(server.url("/sub/x")));
  server.reply("/sub/x", FakeReply::json({{"page", "x"}}));
  Delivery redirected;
  client.get("redirect/x", Json{{"id", "7"}}, redirected.success(), redirected.failure());
  ASSERT_TRUE(waitFor(redirected));
  ASSERT_EQ(redirected.successes, 1);
  // The final address carries no ?id=7, since the Location headers did not carry it on.
  EXPECT_EQ(redirected.reply->url, server.url("/sub/x"));
  EXPECT_EQ(server.requestsTo("/redirect/x").size(), 1u);
  EXPECT_EQ(server.requestsTo("/sub/x").size(), 1u);

  // Without a redirect it is the address asked for, exactly as it was sent.
  Delivery direct;
  client.get("sub/x", Json{{"id", "7"}}, direct.success(), direct.failure());
  ASSERT_TRUE(waitFor(direct));
  ASSERT_EQ(direct.successes, 1);
  // Without a redirect, the reply's url includes the query exactly as sent.
  EXPECT_EQ(direct.reply->url, server.url("/sub/x") + "?id=7");
}

TEST_F(HttpClientTest, RequestsRunConcurrently) {
  // The slow reply is held until the fast ones have been delivered.
  const auto slow = std::make_shared<testsupport::ReplyGate>();
  server.reply("slow", FakeReply::json({{"which", "slow"}}).heldAt(slow));
  server.reply("fast", FakeReply::json({{"which", "fast"}}));
  std::vector<std::string> order;
  client.post("slow", {}, [&](const HttpReply&) { order.push_back("slow"); }, [&](const Error&) { order.push_back("slow failed"); });
  // Waiting until the slow request reaches the server ensures it is truly in flight before the
  // fast ones are sent.
  ASSERT_TRUE(server.waitForRequestCount(1, kReplyWait));
  for (int i = 0; i < 3; ++i) {
    client.post("fast", {}, [&](const HttpReply&) { order.push_back("fast"); }, [&](const Error&) { order.push_back("fast failed"); });
  }
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 3; }, kReplyWait));
  // The fast replies come back while slow is still held, so requests are not serialised behind one
  // another.
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast", "fast"}));
  slow->open();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 4; }, kReplyWait));
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast", "fast", "slow"}));
  // Every request has delivered, so none is still counted as pending.
  EXPECT_EQ(client.pendingRequestCount(), 0u);
}

TEST_F(HttpClientTest, ACancelledRequestCallsNothing) {
  // Held for as long as the server runs.
  server.reply("slow", FakeReply::json({{"a", 1}}).heldAt(std::make_shared<testsupport::ReplyGate>()));
  Delivery delivery;
  const HttpTask task = client.post("slow", {}, delivery.success(), delivery.failure());
  // A task is pending as soon as post() returns, before the server has seen the request.
  EXPECT_TRUE(task.isPending());
  ASSERT_TRUE(server.waitForRequestCount(1, kReplyWait));
  task.cancel();
  EXPECT_FALSE(task.isPending());
  // Cancelling drops the request from the count at once, without waiting for its reply.
  EXPECT_EQ(client.pendingRequestCount(), 0u);
  task.cancel();  // twice is harmless

  // The client goes on serving other requests.
  server.reply("fast", FakeReply::json({{"b", 2}}));
  const auto next = post(client, "fast");
  EXPECT_EQ(next.successes, 1);
  // The held reply is never released, and the cancelled callbacks have not run.
  EXPECT_FALSE(delivery.done());
}

TEST_F(HttpClientTest, CancellingAfterTheReplyArrivedButBeforeDeliveryCallsNothing) {
  server.reply("r", FakeReply::json({{"a", 1}}));
  Delivery delivery;
  const HttpTask task = client.post("r", {}, delivery.success(), delivery.failure());
  ASSERT_TRUE(server.waitForRequestCount(1, kReplyWait));
  // Let the worker finish without running the main loop, then cancel.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  task.cancel();
  // Runs the loop long enough for any queued delivery to come through. Nothing should arrive.
  RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_FALSE(delivery.done());
}

TEST_F(HttpClientTest, CancelAllRequests) {
  // Held for as long as the server runs.
  server.reply("slow", FakeReply::json({{"a", 1}}).heldAt(std::make_shared<testsupport::ReplyGate>()));
  Delivery first;
  Delivery second;
  client.post("slow", {}, first.success(), first.failure());
  client.get("slow", {}, second.success(), second.failure());
  // Both requests count from the moment they are submitted, before any reply.
  EXPECT_EQ(client.pendingRequestCount(), 2u);
  client.cancelAllRequests();
  EXPECT_EQ(client.pendingRequestCount(), 0u);
  // Gives any stray delivery the chance to run.
  RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_FALSE(first.done());
  EXPECT_FALSE(second.done());
}

TEST_F(HttpClientTest, NothingIsDeliveredOnceTheClientIsGone) {
  server.reply("r", FakeReply::json({{"a", 1}}));
  // Held for as long as the server runs.
  server.reply("slow", FakeReply::json({{"a", 1}}).heldAt(std::make_shared<testsupport::ReplyGate>()));
  Delivery finished;
  Delivery running;
  HttpTask task;
  {
    // Takes the default options rather than quietOptions().
    HttpClient shortLived(server.baseUrl());
    shortLived.post("r", {}, finished.success(), finished.failure());
    task = shortLived.post("slow", {}, running.success(), running.failure());
    ASSERT_TRUE(server.waitForRequestCount(2, kReplyWait));
    // Lets the "r" reply arrive and be queued for delivery while the main loop is idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  task.cancel();  // a handle outliving its client is harmless
  EXPECT_FALSE(task.isPending());
  // The client's worker has ended with it: what it posted runs now, and nothing is out.
  ASSERT_TRUE(testsupport::waitUntilNoRequestIsOut(kReplyWait));
  // The reply to "r" had arrived, but since its client is gone it is never delivered.
  EXPECT_FALSE(finished.done());
  EXPECT_FALSE(running.done());
}

TEST_F(HttpClientTest, ACallbackMayDestroyItsClient) {
  server.reply("r", FakeReply::json({{"a", 1}}));
  auto owned = std::make_unique<HttpClient>(server.baseUrl(), quietOptions());
  bool called = false;
  // Both callbacks destroy the client from inside itself, so the wait ends whichever one runs.
  owned->post("r", {}, [&](const HttpReply&) { called = true; owned.reset(); }, [&](const Error&) { owned.reset(); });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return owned == nullptr; }, kReplyWait));
  EXPECT_TRUE(called);
}

// What a wait for the app's replies watches: every client's requests whose callbacks have not
// run, where a reply whose callback sends the next request never lets it fall between them.
TEST_F(HttpClientTest, TheProcessCountsThePendingRequestsOfEveryClient) {
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("held", FakeReply::json({{"a", 1}}).heldAt(gate));
  server.reply("first", FakeReply::json({{"a", 1}}));
  // Counting relative to before keeps the test independent of requests left over from other
  // clients.
  const std::size_t before = HttpClient::pendingRequestCountOfAllClients();
  auto other = std::make_unique<HttpClient>(server.baseUrl(), quietOptions());
  // Null callbacks are allowed. The request is still counted.
  const HttpTask cancelled = client.post("held", {}, nullptr, nullptr);
  other->post("held", {}, nullptr, nullptr);
  other->get("held", {}, nullptr, nullptr);
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), before + 3);
  cancelled.cancel();
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), before + 2);
  other.reset();
  // Destroying other removes both of its requests from the count.
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), before) << "a client gone takes its requests with it";

  std::vector<std::string> handled;
  std::vector<std::size_t> countsBetween;
  client.post(
      "first", {},
      [&](const HttpReply&) {
        handled.push_back("first");
        // The next request is sent from inside the first one's callback.
        client.post("held", {}, [&](const HttpReply&) { handled.push_back("held"); }, nullptr);
      },
      nullptr);
  // Only "first" is counted now. The held request does not exist until the callback runs.
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), before + 1);
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        // Sampled on each pass of the loop. The count must never dip to before between the end of
        // "first" and the start of "held".
        countsBetween.push_back(HttpClient::pendingRequestCountOfAllClients());
        return !handled.empty();
      },
      kReplyWait));
  EXPECT_EQ(std::count(countsBetween.begin(), countsBetween.end(), before), 0) << "never zero between the two";
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), before + 1) << "the next request is out";
  gate->open();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return HttpClient::pendingRequestCountOfAllClients() == before; }, kReplyWait));
  EXPECT_EQ(handled, (std::vector<std::string>{"first", "held"}));
}

// What a wait for the app's replies reports as ended without an answer: a request for which
// no whole reply came. A reply the client cannot use is still the server's answer.
TEST_F(HttpClientTest, TheProcessCountsTheRequestsThatEndedWithoutAnAnswer) {
  FakeReply closed = FakeReply::json({{"a", 1}});
  closed.closeWithoutReply = true;
  FakeReply dropped = FakeReply::json({{"a", std::string(100, 'x')}});
  dropped.dropConnection = true;
  const struct {
    const char* name;
    FakeReply reply;
    bool answered;
  } cases[] = {
      {"status 500", FakeReply::text("{}", "application/json", 500), true},
      {"not json", FakeReply::text("<html>hello</html>", "text/html"), true},
      {"too large", FakeReply::text("[\"" + std::string(2000, 'x') + "\"]", "application/json"), true},
      {"closed without a reply", closed, false},
      {"dropped halfway", dropped, false},
  };
  // With a bound of 1000, the 2004-byte "too large" reply is refused but still counts as answered.
  client.setMaximumReplySize(1000);
  for (const auto& c : cases) {
    server.reply("r", c.reply);
    const std::size_t before = HttpClient::unansweredRequestCountOfAllClients();
    EXPECT_EQ(post(client, "r").failures, 1) << c.name;
    // A whole reply counts as answered even when the client rejects it. Only a close before any
    // reply, or a drop partway through, adds one.
    EXPECT_EQ(HttpClient::unansweredRequestCountOfAllClients() - before, c.answered ? 0u : 1u) << c.name;
  }

  std::size_t before = HttpClient::unansweredRequestCountOfAllClients();
  RefusingPort refusing;
  HttpClient nowhere(refusing.baseUrl(), quietOptions());
  EXPECT_EQ(post(nowhere, "init").failures, 1);
  EXPECT_EQ(HttpClient::unansweredRequestCountOfAllClients() - before, 1u) << "a refused connection";

  // Held for as long as the server runs: only the time-out ends the request.
  server.reply("held", FakeReply::json({{"a", 1}}).heldAt(std::make_shared<testsupport::ReplyGate>()));
  HttpClient impatient(server.baseUrl(), quietOptions());
  impatient.setTimeout(seconds(0.3));
  before = HttpClient::unansweredRequestCountOfAllClients();
  EXPECT_EQ(post(impatient, "held").failures, 1);
  EXPECT_EQ(HttpClient::unansweredRequestCountOfAllClients() - before, 1u) << "a time-out";
}

TEST_F(HttpClientTest, DefaultHeaders) {
  // Setting a header returns whether it was accepted.
  EXPECT_TRUE(client.setDefaultHeader("Accept", "application/json"));
  // Header names match regardless of case, so this replaces "Accept" and the count stays at 2.
  EXPECT_TRUE(client.setDefaultHeader("accept", "*/*"));  // the same header
  EXPECT_TRUE(client.setDefaultHeader("X-Trace", "1"));
  EXPECT_EQ(client.defaultHeader("ACCEPT"), "*/*");
  EXPECT_EQ(client.defaultHeaders().size(), 2u);
  // A CR or LF in a value or a name, or an empty name, is refused with false and nothing is
  // stored.
  EXPECT_FALSE(client.setDefaultHeader("X-Bad", "a\r\nX-Injected: 1"));
  EXPECT_FALSE(client.setDefaultHeader("X-Bad\r\nX", "1"));
  EXPECT_FALSE(client.setDefaultHeader("", "1"));
  EXPECT_FALSE(client.defaultHeader("X-Bad"));
  // A default Content-Type never replaces the form's own.
  EXPECT_TRUE(client.setDefaultHeader("Content-Type", "text/xml"));

  server.reply("r", FakeReply::json(Json::object()));
  post(client, "r", Json{{"a", "1"}});
  auto request = server.lastRequest();
  EXPECT_EQ(request->header("Accept"), "*/*");
  EXPECT_EQ(request->header("X-Trace"), "1");
  // The form's Content-Type wins over the default text/xml.
  EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  // The refused value never reached the wire as a header of its own.
  EXPECT_FALSE(request->header("X-Injected"));

  // nullopt removes the header, and the removal itself counts as accepted.
  EXPECT_TRUE(client.setDefaultHeader("X-Trace", std::nullopt));
  post(client, "r");
  EXPECT_FALSE(server.lastRequest()->header("X-Trace"));
}

TEST_F(HttpClientTest, JsonDecodingSwitch) {
  EXPECT_TRUE(client.decodesJson());
  // Five JSON content types, the same five that TheFiveJsonContentTypesDecode exercises.
  EXPECT_EQ(HttpClient::jsonContentTypes().size(), 5u);
  client.setDecodesJson(false);
  server.reply("r", FakeReply::text("not json", "application/json"));
  // With decoding off, a body that is not valid JSON under a JSON type arrives as plain text.
  const auto delivery = post(client, "r");
  ASSERT_EQ(delivery.successes, 1);
  EXPECT_EQ(delivery.reply->body, "not json");
}

TEST_F(HttpClientTest, ManyRequestsAtOnce) {
  constexpr int kRequests = 5;
  server.reply("r", FakeReply::json({{"a", 1}}));
  int successes = 0;
  int failures = 0;
  for (int i = 0; i < kRequests; ++i) {
    // All five requests are sent before the loop runs, and each has a distinct "i".
    client.post("r", Json{{"i", i}}, [&](const HttpReply&) { ++successes; }, [&](const Error&) { ++failures; });
  }
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return successes + failures == kRequests; }, kReplyWait));
  EXPECT_EQ(successes, kRequests);
  // The server sees exactly five requests, so none was merged or resent.
  EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(kRequests));
}

}  // namespace
}  // namespace platform
