/*
 * Tests NQBasicAction, the request layer over the shared NQClient. It sends a form or query built
 * from a base path and a parameter object, and checks that the decoded reply has the shape the
 * operation asks for: an object or a list. Errors from the client pass through unchanged, and the
 * layer gates each request on reachability, with a toast. send() drives one request through the
 * main run loop and checks that exactly one callback fired. The tests rely on the ServerCallTest
 * fixture's fake server and on shared client state, which force() changes by overriding the
 * reachability status.
 */
#include "core/NQBasicAction.h"

#include <gtest/gtest.h>

#include "core/NQClient.h"
#include "core/TipView.h"
#include "platform/net/HttpError.h"
#include "tests/core/ServerCallTest.h"

namespace ombrix {
namespace {

using platform::NetworkReachabilityStatus;
using testsupport::FakeReply;

// What one request of the layer delivered.
struct LayerOutcome {
  // Callback counts; send() requires their sum to be exactly one, so a request that calls both
  // blocks, or either one twice, fails the test.
  int results = 0;
  int errors = 0;
  std::optional<platform::Json> result;
  std::optional<platform::Error> error;

  // Both blocks capture this, so the LayerOutcome must outlive the pending request; send() makes
  // sure of that by waiting until no request is out before it returns its local copy.
  NQBasicAction::ResultBlock resultBlock() {
    return [this](const platform::Json& value) {
      ++results;
      result = value;
    };
  }
  NQBasicAction::ErrorBlock errorBlock() {
    return [this](const platform::Error& value) {
      ++errors;
      error = value;
    };
  }
  // True once either block has fired; the run-loop waits poll this.
  bool done() const { return results + errors > 0; }
};

class NQBasicActionTest : public ServerCallTest {
 protected:
  // Chooses the layer method, and with it the HTTP verb and the reply shape that is required
  // (object or list).
  enum class Operation { postDictionary, postList, getDictionary, getList };

  // The parameter defaults to an empty object, so a call without fields sends an empty form or no
  // query.
  LayerOutcome send(const std::string& path, Operation operation, const platform::Json& parameter = Json::object()) {
    LayerOutcome outcome;
    {
      // The request object goes at once; the pending request keeps the callbacks.
      NQBasicAction action;
      action.setBasicPath(path);
      action.setParameter(parameter);
      switch (operation) {
        case Operation::postDictionary:
          action.postRequestDictionaryResult(outcome.resultBlock(), outcome.errorBlock());
          break;
        case Operation::postList:
          action.postRequestListResult(outcome.resultBlock(), outcome.errorBlock());
          break;
        case Operation::getDictionary:
          action.getRequestDictionaryResult(outcome.resultBlock(), outcome.errorBlock());
          break;
        case Operation::getList:
          action.getRequestListResult(outcome.resultBlock(), outcome.errorBlock());
          break;
      }
    }
    // Spins the main run loop until a callback arrives or kWait passes; the callbacks are
    // delivered through this loop, so without it outcome would never change.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return outcome.done(); }, kWait));
    // Waits until the client has no pending request, so no block capturing the local outcome can
    // fire after this function returns.
    EXPECT_TRUE(waitUntilNoRequestIsOut());
    EXPECT_EQ(outcome.results + outcome.errors, 1);
    return outcome;
  }

  // The layer's own shape-mismatch error: a fixed domain, code 0 and no description. ASSERT_EQ
  // returns only from this helper.
  static void expectJsonError(const LayerOutcome& outcome) {
    ASSERT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.error->domain, "解析json错误");
    EXPECT_EQ(outcome.error->code, 0);
    EXPECT_FALSE(outcome.error->description);
  }

  // Overrides the reachability status the shared client reports; the status and the key window
  // decide whether a request goes out.
  static void force(NetworkReachabilityStatus status) { NQClient::shareClient().reachability().forceStatus(status); }
};

// The data-file mode is set first so the check can show that constructing an action switches the
// shared client back to JSON decoding with a JSON Accept header.
TEST_F(NQBasicActionTest, InitUsesTheSharedClientWithJsonDecoding) {
  NQClient::shareClient().setAcceptDataFile();
  NQBasicAction action;
  EXPECT_EQ(&action.client(), &NQClient::shareClient());
  EXPECT_TRUE(action.client().decodesJson());
  EXPECT_EQ(action.client().defaultHeader("Accept"), "application/json");
  EXPECT_EQ(action.parameter(), Json::object());
  EXPECT_EQ(action.basicPath(), "");
  EXPECT_EQ(action.currentPage(), 0);
  action.setCurrentPage(3);
  EXPECT_EQ(action.currentPage(), 3);
}

// shareClient() answers one instance, built on the fake server's base URL with a 30-second
// timeout, that watches reachability of the loopback host.
TEST_F(NQBasicActionTest, TheSharedClientIsMadeOnceOnTheServerAddress) {
  NQClient& client = NQClient::shareClient();
  EXPECT_EQ(&client, &NQClient::shareClient());
  EXPECT_EQ(client.baseUrl(), server.baseUrl());
  EXPECT_EQ(client.timeout(), platform::seconds(30.0));
  EXPECT_TRUE(client.reachability().isMonitoring());
  EXPECT_EQ(client.reachability().host(), "127.0.0.1");
}

// Each mode replaces the Accept header rather than adding one; calling the JSON switch twice still
// leaves a single default header.
TEST_F(NQBasicActionTest, TheThreeSwitches) {
  NQClient& client = NQClient::shareClient();
  client.setAcceptTextContent();
  EXPECT_FALSE(client.decodesJson());
  EXPECT_EQ(client.defaultHeader("Accept"), "application/text");
  client.setAcceptDataFile();
  EXPECT_FALSE(client.decodesJson());
  EXPECT_EQ(client.defaultHeader("Accept"), "*/*");
  client.SetAcceptJsonDictionary();
  client.SetAcceptJsonDictionary();
  EXPECT_TRUE(client.decodesJson());
  EXPECT_EQ(client.defaultHeader("Accept"), "application/json");
  EXPECT_EQ(client.defaultHeaders().size(), 1u);
}

// POST encodes the parameters as a UTF-8 urlencoded form: the number 30 arrives as the text "30",
// and the non-ASCII nickname survives the round trip.
TEST_F(NQBasicActionTest, PostSendsTheFieldsAsAForm) {
  replyJson("init", {{"status", 0}});
  Json parameter = Json::object();
  parameter["tid"] = "abc";
  parameter["points"] = 30;
  parameter["nickName"] = "小明";
  const auto outcome = send("init", Operation::postDictionary, parameter);
  ASSERT_EQ(outcome.results, 1);
  EXPECT_EQ(*outcome.result, (Json{{"status", 0}}));
  const auto request = server.lastRequest();
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->path, "/init");
  EXPECT_EQ(request->header("Accept"), "application/json");
  EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(request->field("tid"), "abc");
  EXPECT_EQ(request->field("points"), "30");
  EXPECT_EQ(request->field("nickName"), "小明");
}

// GET puts the parameters in the query string. The second half shows the same object reply passing
// getDictionary but failing getList, so only the shape decides.
TEST_F(NQBasicActionTest, GetSendsTheFieldsAsAQuery) {
  replyJson("list", Json::array({1, 2}));
  const auto list = send("list", Operation::getList, Json{{"page", 2}});
  ASSERT_EQ(list.results, 1);
  EXPECT_EQ(*list.result, Json::array({1, 2}));
  EXPECT_EQ(server.lastRequest()->method, "GET");
  EXPECT_EQ(server.lastRequest()->target, "/list?page=2");

  replyJson("dict", {{"a", 1}});
  EXPECT_EQ(send("dict", Operation::getDictionary).results, 1);
  expectJsonError(send("dict", Operation::getList));
}

// A path that is already a full URL is used as is, not joined to the base URL; only the path part
// is compared.
TEST_F(NQBasicActionTest, AFullAddressIsUsedAsIs) {
  replyJson(kPriceListPath, Json::array());
  const auto outcome = send(server.url(kPriceListPath), Operation::postList, Json{{"mobile", "13800138000"}});
  EXPECT_EQ(outcome.results, 1);
  EXPECT_EQ(server.lastRequest()->path, kPriceListPath);
}

// The shape check is only about type: a valid list is still refused by a dictionary operation.
TEST_F(NQBasicActionTest, AListToTheDictionaryOperationIsAJsonError) {
  replyJson("r", Json::array({1, 2}));
  expectJsonError(send("r", Operation::postDictionary));
}

// An empty object is still an object, so the list operation refuses it even though it holds
// nothing.
TEST_F(NQBasicActionTest, AnEmptyObjectToTheListOperationIsAJsonError) {
  replyJson("r", Json::object());
  expectJsonError(send("r", Operation::postList));
}

// An empty text/html body ends in the layer's JSON error for both shapes, not in a content-type
// error from the client.
TEST_F(NQBasicActionTest, AnEmptyBodyIsAJsonError) {
  replyText("r", "", "text/html");
  expectJsonError(send("r", Operation::postDictionary));
  expectJsonError(send("r", Operation::postList));
}

// Each scalar body is valid JSON but neither object nor list, so both operations refuse it.
TEST_F(NQBasicActionTest, ScalarsAreAJsonError) {
  for (const std::string body : {"3", "\"text\"", "null", "true"}) {
    replyText("r", body);
    expectJsonError(send("r", Operation::postDictionary));
    expectJsonError(send("r", Operation::postList));
  }
}

// A text/plain reply is still decoded as JSON, and the UTF-8 message comes through intact.
TEST_F(NQBasicActionTest, AnObjectAsTextPlainIsDecoded) {
  replyText("r", R"({"status":0,"message":"好"})", "text/plain");
  const auto outcome = send("r", Operation::postDictionary);
  ASSERT_EQ(outcome.results, 1);
  EXPECT_EQ((*outcome.result)["message"], "好");
}

// These failures come from the client itself and keep their HTTP error codes, not the layer's JSON
// error: an XML content type, status 500, and a malformed JSON body.
TEST_F(NQBasicActionTest, TheClientsOwnErrorPassesUnchanged) {
  const struct {
    FakeReply reply;
    platform::HttpErrorCode code;
  } cases[] = {
      {FakeReply::text(R"({"a":1})", "text/xml"), platform::HttpErrorCode::unacceptableContentType},
      {FakeReply::text(R"({"a":1})", "application/xml"), platform::HttpErrorCode::unacceptableContentType},
      {FakeReply::text(R"({"a":1})", "application/json", 500), platform::HttpErrorCode::badServerResponse},
      {FakeReply::text("{oops", "application/json"), platform::HttpErrorCode::cannotDecodeReply},
  };
  for (const auto& c : cases) {
    server.reply("r", c.reply);
    const auto outcome = send("r", Operation::postDictionary);
    ASSERT_EQ(outcome.errors, 1);
    EXPECT_TRUE(platform::isHttpError(*outcome.error, c.code)) << outcome.error->localizedDescription();
  }
}

// checkNetStatus answers false only when the status is notReachable and a key window exists; only
// then does the toast appear. Unknown counts as reachable.
TEST_F(NQBasicActionTest, CheckNetStatus) {
  NQBasicAction action;
  const struct {
    NetworkReachabilityStatus status;
    bool keyWindow;
    bool answer;
  } cases[] = {
      {NetworkReachabilityStatus::unknown, true, true},
      {NetworkReachabilityStatus::reachableViaWWAN, true, true},
      {NetworkReachabilityStatus::reachableViaWiFi, true, true},
      {NetworkReachabilityStatus::notReachable, false, true},
      {NetworkReachabilityStatus::notReachable, true, false},
  };
  for (const auto& c : cases) {
    // Clears any key window from the previous case, so only cases that set keyWindow have one.
    platform::Application::sharedApplication().reset();
    if (c.keyWindow) window_->makeKeyAndVisible();
    force(c.status);
    EXPECT_EQ(action.checkNetStatus(), c.answer) << platform::toString(c.status);
    EXPECT_EQ(toast(), c.answer ? std::nullopt : std::optional<std::string>("亲！你网络有问题"));
    // Lets the toast go away so the next case's toast() check starts from nothing.
    letToastsHide();
  }
}

// After a reset, the new client reports unknown until reachability is first reported, and unknown
// does not block the request.
TEST_F(NQBasicActionTest, TheFirstRequestBeforeAnyReportIsSent) {
  // A fresh client has had no report yet.
  NQClient::resetSharedForTesting();
  replyJson("init", {{"status", 0}});
  EXPECT_EQ(NQClient::shareClient().networkReachabilityStatus(), NetworkReachabilityStatus::unknown);
  LayerOutcome outcome;
  NQBasicAction action;
  action.setBasicPath("init");
  action.postRequestDictionaryResult(outcome.resultBlock(), outcome.errorBlock());
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return outcome.done(); }, kWait));
  EXPECT_EQ(outcome.results, 1);
}

// With no key window the notReachable gate does not apply: the request is sent and answered.
TEST_F(NQBasicActionTest, NotReachableWithoutAKeyWindowIsSentAnyway) {
  platform::Application::sharedApplication().reset();
  force(NetworkReachabilityStatus::notReachable);
  replyJson("init", {{"status", 0}});
  EXPECT_EQ(send("init", Operation::postDictionary).results, 1);
  EXPECT_EQ(server.requestCount(), 1u);
}

// Here the fixture's window is in place, so the request is dropped: the toast shows, no callback
// fires, the server sees nothing and nothing is left pending.
TEST_F(NQBasicActionTest, NotReachableWithAKeyWindowOnlyShowsTheToast) {
  force(NetworkReachabilityStatus::notReachable);
  replyJson("init", {{"status", 0}});
  LayerOutcome outcome;
  NQBasicAction action;
  action.setBasicPath("init");
  action.postRequestDictionaryResult(outcome.resultBlock(), outcome.errorBlock());
  EXPECT_EQ(toast(), "亲！你网络有问题");
  ASSERT_TRUE(waitUntilNoRequestIsOut());
  EXPECT_FALSE(outcome.done());
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(NQClient::shareClient().pendingRequestCount(), 0u);
}

// The no-network toast replaces a standing block tip; null result and error blocks are accepted
// when the request is dropped.
TEST_F(NQBasicActionTest, TheNoNetworkToastTakesOverAStandingNotice) {
  TipView::showBlockTip(std::string("保存中"));
  force(NetworkReachabilityStatus::notReachable);
  NQBasicAction action;
  action.setBasicPath("setInfo");
  action.postRequestDictionaryResult(nullptr, nullptr);
  EXPECT_EQ(toast(), "亲！你网络有问题");
  platform::RunLoop::main().advance(platform::seconds(2.0));
  EXPECT_EQ(window_->viewWithTag(891), nullptr);
}

// The gate holds the slow reply; waiting for the first request count makes sure slow was sent
// first, so fast coming back first shows that the two run at the same time rather than in order.
TEST_F(NQBasicActionTest, RequestsRunConcurrently) {
  // The slow reply is held until the fast one has been delivered.
  const auto slow = std::make_shared<testsupport::ReplyGate>();
  server.reply("slow", FakeReply::json({{"which", "slow"}}).heldAt(slow));
  replyJson("fast", {{"which", "fast"}});
  std::vector<std::string> order;
  for (const std::string path : {"slow", "fast"}) {
    // The action goes out of scope each iteration while its request is still pending; the client
    // keeps the callbacks, as send() also relies on.
    NQBasicAction action;
    action.setBasicPath(path);
    action.postRequestDictionaryResult([&](const Json& reply) { order.push_back(reply["which"]); },
                                       [&](const platform::Error&) { order.push_back("error"); });
    if (path == "slow") {
      ASSERT_TRUE(server.waitForRequestCount(1, kWait));
    }
  }
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return order.size() == 1; }, kWait));
  EXPECT_EQ(order, (std::vector<std::string>{"fast"}));
  // Releasing the gate lets the slow reply finish; it must come second.
  slow->open();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return order.size() == 2; }, kWait));
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

}  // namespace
}  // namespace ombrix
