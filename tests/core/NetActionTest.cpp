/*
 * Tests NetAction's operations (init, history, exchange, binding, version check and price list)
 * against a fake server, through the fixture's run(), which records the callback count, the reply,
 * the error and the toast showing when the callback ran. Each operation posts the caller's fields
 * plus shared UserInfo state such as the tid, then reads the reply back into UserInfo and maps
 * statuses to errors in fixed domains. The tests cover the device fields by system version, the
 * tid surviving a restart, the exchange digest over balance, key and salt, the reachability gate,
 * every kind of transport failure, and tolerance of any JSON kind in each key read.
 */
#include "core/NetAction.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <string>
#include <vector>

#include "core/NQClient.h"
#include "core/SystemUtilities.h"
#include "platform/device/DeviceIdentifiers.h"
#include "platform/device/SerialNumber.h"
#include "platform/net/HttpError.h"
#include "tests/core/ServerCallTest.h"

namespace ombrix {
namespace {

using platform::Json;
using platform::NetworkReachabilityStatus;
using testsupport::FakeReply;
using testsupport::RefusingPort;

using Operation = std::function<void(const platform::Json&, NetActionResultBlock)>;

// Each NetAction function taking parameters and a result block is wrapped in one signature, so the
// loops below can run any of them alike; kSetInfo wraps bindingPhone, which the tests show posting
// to setInfo.
const Operation kInit = &NetAction::init;
const Operation kHistory = &NetAction::getHistory;
const Operation kExchange = &NetAction::exchangeScore;
const Operation kSetInfo = &NetAction::bindingPhone;
const Operation kUpdate = &NetAction::updateVersion;
const Operation kPriceList = &NetAction::getMobileChargeList;

// SetUp installs this salt, so the code under test and MD5withSaltOf hash with the same one.
constexpr const char* kSalt = "AbCdEfGh12345678";

// The exchange digest of `key` at the current balance, computed here with OpenSSL directly.
std::string MD5withSaltOf(const std::string& key) {
  // Decimal balance, then key, then salt, with no separators: a balance of 120 and key "k-one"
  // hash "120k-one" followed by the salt; -5 gives "-5k-one…".
  const std::string input = std::to_string(UserInfo::shareUserInfo().remainPoints()) + key + kSalt;
  // EVP_MAX_MD_SIZE fits any digest; for MD5, length comes back as 16.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    static constexpr char kHex[] = "0123456789abcdef";
    // High nibble first, in lowercase, giving 32 characters for MD5.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

class NetActionTest : public ServerCallTest {
 protected:
  // The salt is changed on a copy of the current settings, and the copy is installed, after the
  // base fixture's own setup.
  void SetUp() override {
    ServerCallTest::SetUp();
    platform::Settings settings = platform::Settings::current();
    settings.digestSalt = kSalt;
    platform::Settings::setCurrent(settings);
  }

  // init chooses its identifier fields by this version; below 7 it sends the cross-application id
  // and the hardware address.
  static void setSystemVersion(const std::string& version) {
    platform::Settings settings = platform::Settings::current();
    settings.systemVersion = version;
    platform::Settings::setCurrent(settings);
  }

  // Records a failure when the path got no request, then answers an empty request so the caller's
  // field checks still run without indexing an empty vector.
  testsupport::RecordedRequest lastRequestTo(const std::string& path) {
    const auto requests = server.requestsTo(path);
    EXPECT_FALSE(requests.empty()) << path;
    return requests.empty() ? testsupport::RecordedRequest{} : requests.back();
  }

  // ASSERT_TRUE returns only from this helper; description is compared as an optional, so nullopt
  // means no description at all.
  static void expectError(const Outcome& outcome, const std::string& domain, long long code,
                          const std::optional<std::string>& description) {
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, domain);
    EXPECT_EQ(outcome.error->code, code);
    EXPECT_EQ(outcome.error->description, description);
  }

  // A transport failure or a reply of the wrong kind: the net-error toast before the
  // callback, which gets the error alone.
  static void expectNetFailure(const Outcome& outcome) {
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.reply);
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(outcome.toastAtCall, "网络错误");
  }
};

// ---- init ----

TEST_F(NetActionTest, InitSendsTheDeviceFactsOfSystem7) {
  // The resource text is sent verbatim as recommendId, newline included.
  writeResource("user_info.txt", "123\n");
  user().setDeviceToken(Json("0a1b2c"));
  replyJson("init", {{"status", 0}});
  run(kInit, Json{{"type", "android"}, {"extra", "x"}});

  const auto request = lastRequestTo("init");
  EXPECT_EQ(request.method, "POST");
  EXPECT_FALSE(request.hasField("tid"));  // none held yet
  EXPECT_EQ(request.field("recommendId"), "123\n");
  EXPECT_EQ(request.field("deviceToken"), "0a1b2c");
  EXPECT_EQ(request.field("sn"), platform::SerialNumber::read());
  // The version and the IDFA/IDFV fields come from the default settings, which report system 7 or
  // later.
  EXPECT_EQ(request.field("version"), "2.3.1");
  EXPECT_EQ(request.field("type"), "ios");  // replaces the caller's entry
  EXPECT_EQ(request.field("extra"), "x");
  EXPECT_EQ(request.field("imsi"), SystemUtilities::getIOS7IDFA());
  EXPECT_EQ(request.field("imei"), SystemUtilities::getIOS7IDFV());
  EXPECT_TRUE(request.hasField("imsi"));
  EXPECT_TRUE(request.hasField("imei"));
}

// Below system 7, imsi and imei switch to the cross-application identifier and the hardware
// address.
TEST_F(NetActionTest, InitBelowSystem7SendsTheHardwareAddressAndTheCrossApplicationId) {
  setSystemVersion("6.1.3");
  replyJson("init", {{"status", 0}});
  run(kInit);
  const auto request = lastRequestTo("init");
  EXPECT_EQ(request.field("imsi"), platform::DeviceIdentifiers::crossApplicationIdentifier());
  EXPECT_EQ(request.field("imei"), SystemUtilities::macaddress());  // absent on a machine without en0
}

// With device identifiers off and an empty Info.json, the optional fields are left out of the form
// rather than sent empty; only the forced type remains.
TEST_F(NetActionTest, InitLeavesOutWhatIsNotAvailable) {
  platform::Settings settings = platform::Settings::current();
  settings.deviceIdentifiers = false;
  platform::Settings::setCurrent(settings);
  writeResource("Info.json", "{}");
  replyJson("init", {{"status", 0}});
  const auto outcome = run(kInit);
  EXPECT_FALSE(outcome.error);
  const auto request = lastRequestTo("init");
  for (const char* field : {"tid", "recommendId", "deviceToken", "sn", "version", "imsi", "imei"}) {
    EXPECT_FALSE(request.hasField(field)) << field;
  }
  EXPECT_EQ(request.field("type"), "ios");
}

// A numeric tid is sent as its decimal text.
TEST_F(NetActionTest, InitSendsTheHeldTid) {
  user().setTid(Json(4711));
  replyJson("init", {{"status", 0}});
  run(kInit);
  EXPECT_EQ(lastRequestTo("init").field("tid"), "4711");
}

// On success, uname 1024 is stored as the text "1024", the text "20" reads as 20, 30.7 truncates
// to 30, and the login-failed mark is cleared; no toast shows.
TEST_F(NetActionTest, InitSuccessFillsTheAccount) {
  user().setLoginFail(true);
  const Json reply = {{"status", 0},       {"key", "k-one"},      {"uname", 1024},       {"tid", "t-9"},
                      {"ktRate", 10},      {"qbRate", "20"},      {"alipayRate", 30.7},  {"telpayRate", 40},
                      {"maxKTexchange", 9}, {"announcement", "hi"}};
  replyJson("init", reply);
  const auto outcome = run(kInit);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.reply, reply);
  EXPECT_FALSE(outcome.toastAtCall);
  EXPECT_EQ(user().valideKey(), "k-one");
  EXPECT_EQ(user().userId(), Json("1024"));
  EXPECT_EQ(user().tid(), Json("t-9"));
  EXPECT_EQ(user().ktRate(), 10);
  EXPECT_EQ(user().qbRate(), 20);
  EXPECT_EQ(user().alipayRate(), 30);
  EXPECT_EQ(user().telpayRate(), 40);
  EXPECT_EQ(user().maxKTexchange(), 9);
  EXPECT_FALSE(user().loginFail());
}

// Status 2, status 3, no status at all and the text "0" all count as success and clear the
// login-failed mark.
TEST_F(NetActionTest, InitStatusesTwoThreeAndNoneAreSuccess) {
  for (const Json& status : {Json(2), Json(3), Json(nullptr), Json("0")}) {
    Json reply = {{"uname", "u"}};
    if (!status.is_null()) reply["status"] = status;
    replyJson("init", reply);
    user().setLoginFail(true);
    const auto outcome = run(kInit);
    EXPECT_FALSE(outcome.error) << status.dump();
    EXPECT_FALSE(user().loginFail());
  }
}

// A refusal still stores the reply's key but leaves the user id, the rates and the login-failed
// mark as they were (both mark values are tried). The callback gets both the reply and an
// NSNullError whose code is the status and whose description and toast are the message.
TEST_F(NetActionTest, InitRefusalKeepsTheKeyAndLeavesLoginFail) {
  for (bool loginFail : {false, true}) {
    user().setLoginFail(loginFail);
    user().setUserId(Json("before"));
    replyJson("init", {{"status", 1}, {"key", "k-new"}, {"message", "服务器维护"}, {"uname", "after"}, {"ktRate", 5}});
    const auto outcome = run(kInit);
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ((*outcome.reply)["message"], "服务器维护");
    expectError(outcome, "NSNullError", 1, "服务器维护");
    EXPECT_EQ(outcome.toastAtCall, "服务器维护");
    EXPECT_EQ(user().valideKey(), "k-new");
    EXPECT_EQ(user().loginFail(), loginFail);
    EXPECT_EQ(user().userId(), Json("before"));
    EXPECT_EQ(user().ktRate(), 0);
    letToastsHide();
  }
}

TEST_F(NetActionTest, InitStatusFourCarriesItsMessage) {
  replyJson("init", {{"status", 4}, {"message", "请更新"}});
  const auto outcome = run(kInit);
  expectError(outcome, "NSNullError", 4, "请更新");
}

// With neither message nor errorMessage, the description falls back to the generic text and no
// toast shows.
TEST_F(NetActionTest, ARefusalWithoutTextShowsNoToast) {
  replyJson("init", {{"status", 7}});
  const auto outcome = run(kInit);
  expectError(outcome, "NSNullError", 7, "未知错误");
  EXPECT_FALSE(outcome.toastAtCall);
  EXPECT_FALSE(toast());
}

// errorMessage is the fallback when message is absent.
TEST_F(NetActionTest, ARefusalFallsBackOnErrorMessage) {
  replyJson("init", {{"status", 9}, {"errorMessage", "账号异常"}});
  const auto outcome = run(kInit);
  expectError(outcome, "NSNullError", 9, "账号异常");
  EXPECT_EQ(outcome.toastAtCall, "账号异常");
}

// The reset drops the in-memory copy, so the tid is reloaded from the store; since one is held,
// the reply's tid is ignored and the stored one is sent.
TEST_F(NetActionTest, InitKeepsAStoredTid) {
  user().setTid(Json("stored"));
  UserInfo::resetSharedForTesting();  // as after a restart: only the store holds it
  replyJson("init", {{"status", 0}, {"tid", "from-reply"}});
  run(kInit);
  EXPECT_EQ(user().tid(), Json("stored"));
  EXPECT_EQ(lastRequestTo("init").field("tid"), "stored");
}

// Non-text tids keep their JSON type in memory and in the store; when sent they become 77→"77",
// true→"1" and false→"0".
TEST_F(NetActionTest, InitTakesATidThatIsNoTextAndSendsItBackAsText) {
  const std::vector<std::pair<Json, std::string>> cases = {{77, "77"}, {true, "1"}, {false, "0"}};
  for (const auto& [tid, sent] : cases) {
    SCOPED_TRACE(tid.dump());
    // The store is erased first so that no held tid stops the reply's tid from being taken.
    eraseStore();
    UserInfo::resetSharedForTesting();
    replyJson("init", {{"status", 0}, {"tid", tid}});
    run(kInit);
    EXPECT_EQ(user().tid(), tid);
    UserInfo::resetSharedForTesting();  // as after a restart: only the store holds it
    EXPECT_EQ(user().tid(), tid);
    replyJson("history", {{"records", Json::array()}});
    run(kHistory);
    EXPECT_EQ(lastRequestTo("history").field("tid"), sent);
  }
}

TEST_F(NetActionTest, InitWithoutUnameLeavesTheUserId) {
  user().setUserId(Json("kept"));
  replyJson("init", {{"status", 0}});
  EXPECT_FALSE(run(kInit).error);
  EXPECT_EQ(user().userId(), Json("kept"));
}

// The shared client is rebuilt so it picks up the refusing base URL; a failed init sets the
// login-failed mark.
TEST_F(NetActionTest, InitTransportFailureSetsLoginFail) {
  RefusingPort refusing;
  platform::Settings settings = platform::Settings::current();
  settings.serverBaseUrl = refusing.baseUrl();
  platform::Settings::setCurrent(settings);
  NQClient::resetSharedForTesting();
  const auto outcome = run(kInit);
  expectNetFailure(outcome);
  EXPECT_TRUE(platform::isHttpError(*outcome.error, platform::HttpErrorCode::cannotConnectToHost));
  EXPECT_TRUE(user().loginFail());
}

// A list reply to init is the JSON shape error, handled like a transport failure: the net-error
// toast, the login-failed mark, and a localized text that contains the domain.
TEST_F(NetActionTest, InitReplyOfTheWrongKind) {
  replyJson("init", Json::array({1, 2}));
  const auto outcome = run(kInit);
  expectNetFailure(outcome);
  expectError(outcome, "解析json错误", 0, std::nullopt);
  EXPECT_TRUE(user().loginFail());
  EXPECT_EQ(outcome.error->localizedDescription().find("解析json错误") != std::string::npos, true);
}

// ---- history ----

TEST_F(NetActionTest, HistoryFillsTheBalanceAndGivesTheRecords) {
  user().setTid(Json("t1"));
  const Json records = Json::array({{{"label1", "a"}, {"label2", "b"}, {"label3", "c"}}});
  replyJson("history", {{"points", 120}, {"totalPoints", "300"}, {"level", "金牌"}, {"announcement", "通知"},
                        {"records", records}, {"status", 5}});
  const auto outcome = run(kHistory);
  EXPECT_FALSE(outcome.error);  // status is not read
  EXPECT_EQ(outcome.reply, records);
  EXPECT_EQ(user().remainPoints(), 120);
  EXPECT_EQ(user().totalPoints(), 300);
  EXPECT_EQ(user().level(), Json("金牌"));
  EXPECT_EQ(user().historyNotice(), "通知");
  const auto request = lastRequestTo("history");
  EXPECT_EQ(request.field("tid"), "t1");
  EXPECT_EQ(request.form.size(), 1u);
}

// Without records the callback gets an NSDataNull error and no reply, but the balance, total,
// level and notice are still taken, with no toast.
TEST_F(NetActionTest, HistoryWithoutRecordsStillTakesTheBalance) {
  replyJson("history", {{"points", 5}, {"totalPoints", 6}, {"level", 2}, {"announcement", "n"}});
  const auto outcome = run(kHistory);
  EXPECT_FALSE(outcome.reply);
  expectError(outcome, "NSDataNull", 0, "没有数据");
  EXPECT_FALSE(outcome.toastAtCall);
  EXPECT_EQ(user().remainPoints(), 5);
  EXPECT_EQ(user().totalPoints(), 6);
  EXPECT_EQ(user().level(), Json(2));
  EXPECT_EQ(user().historyNotice(), "n");
}

// While the login-failed mark is set, the reply is ignored: no field is stored and the error has
// the login-failed domain, code 0, no description and no toast.
TEST_F(NetActionTest, HistoryWhileLoginFailedChangesNothing) {
  user().setLoginFail(true);
  user().setRemainPoints(9);
  user().setLevel(Json("old"));
  replyJson("history", {{"points", 120}, {"level", "new"}, {"records", Json::array()}});
  const auto outcome = run(kHistory);
  EXPECT_FALSE(outcome.reply);
  expectError(outcome, "登陆失败", 0, std::nullopt);
  EXPECT_FALSE(outcome.toastAtCall);
  EXPECT_EQ(user().remainPoints(), 9);
  EXPECT_EQ(user().level(), Json("old"));
}

// The mark is read when the reply arrives, not when the request is sent: it is set after sending
// while the gate still holds the reply.
TEST_F(NetActionTest, HistoryReadsLoginFailWhenTheReplyArrives) {
  // Held until the mark is set.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("history", FakeReply::json({{"points", 1}, {"records", Json::array()}}).heldAt(gate));
  Outcome outcome;
  NetAction::getHistory(nullptr, [&](std::optional<Json> reply, std::optional<platform::Error> error) {
    ++outcome.calls;
    outcome.reply = std::move(reply);
    outcome.error = std::move(error);
  });
  user().setLoginFail(true);  // after sending, before the reply
  gate->open();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return outcome.calls > 0; }, kWait));
  expectError(outcome, "登陆失败", 0, std::nullopt);
}

// A reply without level clears it both in memory and under the "level" key in user defaults.
TEST_F(NetActionTest, HistoryWithoutLevelClearsTheStoredOne) {
  user().setLevel(Json("old"));
  replyJson("history", {{"records", Json::array()}});
  run(kHistory);
  EXPECT_FALSE(user().level());
  EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().objectForKey("level"));
}

// ---- exchange ----

TEST_F(NetActionTest, ExchangeSignsTheHeldKey) {
  user().setTid(Json("t1"));
  user().setRemainPoints(120);
  user().setValideKey(std::string("k-one"));
  replyJson("exchange", {{"status", 0}, {"key", "k-two"}, {"message", "兑换成功"}});
  const auto outcome = run(kExchange, Json{{"account", "13800138000"}, {"points", "100"}, {"type", "TELPAY"}});
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ((*outcome.reply)["message"], "兑换成功");
  EXPECT_FALSE(outcome.toastAtCall);
  const auto request = lastRequestTo("exchange");
  EXPECT_EQ(request.field("account"), "13800138000");
  EXPECT_EQ(request.field("points"), "100");
  EXPECT_EQ(request.field("type"), "TELPAY");
  EXPECT_EQ(request.field("tid"), "t1");
  // MD5 of "120" + "k-one" + the salt, computed outside the code under test.
  EXPECT_EQ(request.field("verifyCode"), "736e8054cb8ac34b957e674d730e99ac");
  EXPECT_EQ(user().valideKey(), "k-two");
  EXPECT_EQ(user().remainPoints(), 120);  // only history changes the balance
}

// A negative balance enters the digest with its minus sign.
TEST_F(NetActionTest, ExchangeDigestCoversANegativeBalance) {
  user().setRemainPoints(-5);
  user().setValideKey(std::string("k-one"));
  replyJson("exchange", {{"status", 0}});
  run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "KT"}});
  EXPECT_EQ(lastRequestTo("exchange").field("verifyCode"), "e0e59da32dce36c0af06df97f98388e2");
}

// The second exchange signs the key from the first reply. MD5withSaltOf reads the balance at call
// time, which exchange does not change.
TEST_F(NetActionTest, EachExchangeSignsTheKeyOfThePreviousReply) {
  user().setValideKey(std::string("k-one"));
  replyJson("exchange", {{"status", 0}, {"key", "k-two"}});
  run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "QB"}});
  run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "QB"}});
  const auto requests = server.requestsTo("exchange");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].field("verifyCode"), MD5withSaltOf("k-one"));
  EXPECT_EQ(requests[1].field("verifyCode"), MD5withSaltOf("k-two"));
}

// With no key held, verifyCode is left out entirely; a refusal still stores the key the reply
// brings.
TEST_F(NetActionTest, ExchangeWithoutAKeySendsNoDigestAndTakesTheNextKey) {
  replyJson("exchange", {{"status", 5}, {"message", "校验失败"}, {"key", "k-fresh"}});
  const auto outcome = run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "ALIPAY"}});
  EXPECT_FALSE(lastRequestTo("exchange").hasField("verifyCode"));
  expectError(outcome, "NSNullError", 5, "校验失败");
  EXPECT_EQ(user().valideKey(), "k-fresh");
}

// The login-failed mark does not stop the request: the reply's key is still stored, but the
// callback gets an NSLoginFaile error with code 2 and a fixed text, and no toast.
TEST_F(NetActionTest, ExchangeWhileLoginFailed) {
  user().setLoginFail(true);
  replyJson("exchange", {{"status", 0}, {"key", "k-two"}, {"message", "ok"}});
  const auto outcome = run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "KT"}});
  ASSERT_TRUE(outcome.reply);
  expectError(outcome, "NSLoginFaile", 2, "登陆不成功，无法兑换");
  EXPECT_FALSE(outcome.toastAtCall);
  EXPECT_EQ(user().valideKey(), "k-two");
}

// Status 2 maps to NSAccountNull with a fixed description instead of the reply's message, and no
// toast; without a key in the reply, none is held.
TEST_F(NetActionTest, ExchangeWithoutAnAccount) {
  replyJson("exchange", {{"status", 2}, {"message", "请先注册"}});
  const auto outcome = run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "KT"}});
  ASSERT_TRUE(outcome.reply);
  EXPECT_EQ((*outcome.reply)["message"], "请先注册");
  expectError(outcome, "NSAccountNull", 2, "请注册账号");
  EXPECT_FALSE(outcome.toastAtCall);
  EXPECT_FALSE(user().valideKey());  // the reply had no key
}

// Any other non-zero status is an NSNullError carrying the status and the message, with a toast.
TEST_F(NetActionTest, ExchangeRefusal) {
  replyJson("exchange", {{"status", 3}, {"errorMessage", "余额不足"}});
  const auto outcome = run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "KT"}});
  expectError(outcome, "NSNullError", 3, "余额不足");
  EXPECT_EQ(outcome.toastAtCall, "余额不足");
}

// ---- setInfo ----

TEST_F(NetActionTest, SetInfoSendsTheCallersFieldsAndTid) {
  user().setTid(Json("t1"));
  replyJson("setInfo", {{"errorCode", 0}});
  run(kSetInfo, Json{{"actionCode", "1"}, {"phoneNo", "13800138000"}, {"code", "1234"}, {"nickName", ""}});
  const auto request = lastRequestTo("setInfo");
  EXPECT_EQ(request.field("actionCode"), "1");
  EXPECT_EQ(request.field("phoneNo"), "13800138000");
  EXPECT_EQ(request.field("code"), "1234");
  EXPECT_EQ(request.field("nickName"), "");
  EXPECT_EQ(request.field("tid"), "t1");
}

// Only the exact texts "Y" and "N" set or clear the binding; lowercase, empty, numeric or absent
// statuses leave it as it was.
TEST_F(NetActionTest, SetInfoBindingStatus) {
  const struct {
    Json status;
    bool before;
    bool after;
  } cases[] = {
      {"Y", false, true}, {"N", true, false}, {"y", true, true}, {"y", false, false},
      {"", true, true},   {1, true, true},    {nullptr, true, true},
  };
  for (const auto& c : cases) {
    user().setIsBinding(c.before);
    Json reply = {{"errorCode", "0"}};
    if (!c.status.is_null()) reply["status"] = c.status;
    replyJson("setInfo", reply);
    const auto outcome = run(kSetInfo, Json{{"actionCode", "2"}});
    EXPECT_FALSE(outcome.error) << c.status.dump();
    EXPECT_EQ(user().isBinding(), c.after) << c.status.dump();
  }
}

// A non-zero errorCode is a refusal that clears the binding even though status is "Y". The error
// code is that status read as an integer, so "Y" gives 0.
TEST_F(NetActionTest, SetInfoRefusalClearsTheBinding) {
  user().setIsBinding(true);
  replyJson("setInfo", {{"errorCode", 3}, {"status", "Y"}, {"message", "验证码错误"}});
  const auto outcome = run(kSetInfo, Json{{"actionCode", "1"}});
  ASSERT_TRUE(outcome.reply);
  expectError(outcome, "NSNullError", 0, "验证码错误");  // the code is the reply's status read as an integer
  EXPECT_EQ(outcome.toastAtCall, "验证码错误");
  EXPECT_FALSE(user().isBinding());
}

// A 502 reply is a transport failure, and it also clears the binding.
TEST_F(NetActionTest, SetInfoTransportFailureClearsTheBinding) {
  user().setIsBinding(true);
  server.reply("setInfo", FakeReply::text("oops", "text/plain", 502));
  const auto outcome = run(kSetInfo, Json{{"actionCode", "2"}});
  expectNetFailure(outcome);
  EXPECT_FALSE(user().isBinding());
}

// ---- isUpdate ----

TEST_F(NetActionTest, UpdateVersion) {
  user().setTid(Json("t1"));
  replyJson("isUpdate", {{"errorCode", 0}, {"update", 1}, {"url", "http://x"}, {"description", "新版本"}});
  const auto outcome = run(kUpdate);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ((*outcome.reply)["update"], 1);
  const auto request = lastRequestTo("isUpdate");
  EXPECT_EQ(request.field("tid"), "t1");
  EXPECT_EQ(request.field("version"), "2.3.1");
  EXPECT_EQ(request.field("type"), "ios");
  EXPECT_EQ(request.form.size(), 3u);

  replyJson("isUpdate", {{"errorCode", "12"}, {"status", "8"}, {"message", "失败"}});
  const auto refused = run(kUpdate);
  expectError(refused, "NSNullError", 8, "失败");
  EXPECT_EQ(refused.toastAtCall, "失败");
}

// ---- price list ----

TEST_F(NetActionTest, PriceListGoesToItsOwnAddressWithoutTid) {
  user().setTid(Json("t1"));
  const Json list = Json::array({{{"prodprice", "30"}}, {{"prodprice", "50"}}});
  replyJson(kPriceListPath, list);
  const auto outcome = run(kPriceList, Json{{"mobile", "13800138000"}});
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.reply, list);
  const auto request = lastRequestTo(kPriceListPath);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.field("mobile"), "13800138000");
  EXPECT_FALSE(request.hasField("tid"));
  EXPECT_EQ(request.form.size(), 1u);
}

// An object where a list is required takes the net-failure path with the JSON shape error.
TEST_F(NetActionTest, PriceListThatIsNoList) {
  replyJson(kPriceListPath, {{"prodprice", "30"}});
  const auto outcome = run(kPriceList, Json{{"mobile", "13800138000"}});
  expectNetFailure(outcome);
  expectError(outcome, "解析json错误", 0, std::nullopt);
}

// ---- the network and the transport ----

TEST_F(NetActionTest, NoNetworkSendsNothingAndCallsNothing) {
  NQClient::shareClient().reachability().forceStatus(NetworkReachabilityStatus::notReachable);
  replyJson("init", {{"status", 0}});
  int calls = 0;
  for (const auto& operation : {kInit, kHistory, kExchange, kSetInfo, kUpdate, kPriceList}) {
    operation(Json::object(), [&](std::optional<Json>, std::optional<platform::Error>) { ++calls; });
    EXPECT_EQ(toast(), "亲！你网络有问题");
  }
  ASSERT_TRUE(waitUntilNoRequestIsOut());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_FALSE(user().loginFail());
}

TEST_F(NetActionTest, BadTransportsEndInTheNetErrorForEveryOperation) {
  // Ten thousand levels of nesting, to test decoding depth.
  FakeReply deep = FakeReply::text(std::string(10000, '[') + std::string(10000, ']'));
  // A 17 MiB string sent chunked, so the size is not known up front.
  FakeReply huge = FakeReply::text("[\"" + std::string(17u * 1024u * 1024u, 'x') + "\"]");
  huge.chunked = true;
  FakeReply stall = FakeReply::json({{"status", 0}});
  // A 5-second delay, far beyond the 0.3-second timeout set below, so the reply times out.
  stall.delay = std::chrono::seconds(5);
  FakeReply dropped = FakeReply::json({{"status", 0}, {"padding", std::string(200, 'x')}});
  // The connection drops partway through a padded body.
  dropped.dropConnection = true;
  const struct {
    const char* name;
    FakeReply reply;
  } cases[] = {
      {"invalid json", FakeReply::text(R"({"status":0,)")},
      {"html page", FakeReply::text("<html><body>502</body></html>", "text/html")},
      {"invalid utf-8", FakeReply::text("{\"message\":\"\xC3\x28\"}")},
      {"deep nesting", deep},
      {"huge body", huge},
      {"stall", stall},
      {"dropped", dropped},
      {"status 500", FakeReply::text(R"({"status":0})", "application/json", 500)},
      {"xml", FakeReply::text("<status>0</status>", "text/xml")},
      {"empty", FakeReply::text("", "application/json")},
  };
  // The short timeout makes the stall case fail fast instead of waiting the default 30 seconds.
  NQClient::shareClient().setTimeout(platform::seconds(0.3));
  const struct {
    Operation operation;
    std::string path;
  } operations[] = {{kInit, "init"},       {kHistory, "history"},  {kExchange, "exchange"},
                    {kSetInfo, "setInfo"}, {kUpdate, "isUpdate"}, {kPriceList, kPriceListPath}};
  for (const auto& c : cases) {
    for (const auto& op : operations) {
      server.reply(op.path, c.reply);
      // The mark and the binding are reset for each pair, so the init and setInfo checks see a
      // change made by this failure alone.
      user().setLoginFail(false);
      user().setIsBinding(true);
      const auto outcome = run(op.operation);
      // SCOPED_TRACE labels only the expectations that follow it, so it is placed after run().
      SCOPED_TRACE(std::string(c.name) + " on " + op.path);
      expectNetFailure(outcome);
      if (op.path == "init") {
        EXPECT_TRUE(user().loginFail());
      }
      if (op.path == "setInfo") {
        EXPECT_FALSE(user().isBinding());
      }
      letToastsHide();
    }
  }
}

// Both the base URL and the separate price-list URL point at the refusing port, so every
// operation, the price list included, fails to connect.
TEST_F(NetActionTest, ARefusedConnectionEndsInTheNetError) {
  RefusingPort refusing;
  platform::Settings settings = platform::Settings::current();
  settings.serverBaseUrl = refusing.baseUrl();
  settings.priceListUrl = refusing.baseUrl() + kPriceListPath;
  platform::Settings::setCurrent(settings);
  NQClient::resetSharedForTesting();
  for (const auto& operation : {kInit, kHistory, kExchange, kSetInfo, kUpdate, kPriceList}) {
    const auto outcome = run(operation);
    expectNetFailure(outcome);
    EXPECT_TRUE(platform::isHttpError(*outcome.error, platform::HttpErrorCode::cannotConnectToHost));
  }
}

// A server that reads a request on a kept-alive connection and closes it without a reply;
// a resend would get a success.
class NetActionOnKeptConnectionTest : public NetActionTest {
 protected:
  // Points the base URL at the keep-alive server and rebuilds the shared client so it uses that
  // address.
  void SetUp() override {
    NetActionTest::SetUp();
    platform::Settings settings = platform::Settings::current();
    settings.serverBaseUrl = keptAlive.baseUrl();
    platform::Settings::setCurrent(settings);
    NQClient::resetSharedForTesting();
  }

  testsupport::FakeServer keptAlive{testsupport::FakeServer::Connections::keepAlive};
};

// A request whose kept connection closes before any reply fails with connectionLost and is not
// resent: the server counts one request, and the user state stays as set.
TEST_F(NetActionOnKeptConnectionTest, ARequestWhoseConnectionClosesBeforeAReplyIsSentOnceAndEndsInTheNetError) {
  FakeReply closed;
  closed.closeWithoutReply = true;
  const struct {
    Operation operation;
    const char* path;
    Json resentReply;
  } cases[] = {
      {kInit, "init", {{"status", 0}, {"uname", "100001"}, {"key", "k-resent"}}},
      {kHistory, "history", {{"points", 9999}, {"records", Json::array()}}},
      {kExchange, "exchange", {{"status", 0}, {"key", "k-resent"}, {"message", "兑换成功"}}},
      {kSetInfo, "setInfo", {{"errorCode", 0}, {"status", "Y"}}},
  };
  keptAlive.reply("isUpdate", FakeReply::json({{"errorCode", 0}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    user().setLoginFail(false);
    user().setRemainPoints(500);
    user().setValideKey(std::string("k-held"));
    user().setIsBinding(false);
    // The version check leaves a pooled connection open, so the operation under test reuses it and
    // meets the close.
    run(kUpdate);  // leaves a kept-alive connection for the next request
    // The first reply closes, the second succeeds, so a resend would show up as a success and a
    // second request.
    keptAlive.replySequence(c.path, {closed, FakeReply::json(c.resentReply)});
    keptAlive.clearRequests();

    const auto outcome = run(c.operation, Json{{"account", "a"}, {"points", "100"}, {"type", "KT"}});
    expectNetFailure(outcome);
    EXPECT_TRUE(platform::isHttpError(*outcome.error, platform::HttpErrorCode::connectionLost))
        << outcome.error->localizedDescription();
    EXPECT_EQ(keptAlive.requestCount(), 1u);
    EXPECT_EQ(keptAlive.requestsTo(c.path).size(), 1u);
    EXPECT_EQ(user().remainPoints(), 500);
    EXPECT_EQ(user().valideKey(), "k-held");
    EXPECT_FALSE(user().isBinding());
    letToastsHide();
  }
}

// ---- every key read, with every kind of value in its place ----

// The kinds of value a field may hold, and what each reads as.
struct Variant {
  const char* name;
  Json value;
  // The fraction -2.5 truncates toward zero to -2, 1e300 saturates at the int maximum, the text
  // "7" parses, a word reads 0, booleans read 1/0, and null and containers read 0.
  int integer;                      // its integer value
  // Numbers keep their JSON text, booleans read "1"/"0", and null, lists and objects have no text.
  std::optional<std::string> text;  // its text form
};

const Variant kVariants[] = {
    {"null", nullptr, 0, std::nullopt},
    {"number", 7, 7, "7"},
    {"fraction", -2.5, -2, "-2.5"},
    {"huge number", 1e300, 2147483647, "1e+300"},
    {"text", "7", 7, "7"},
    {"word", "abc", 0, "abc"},
    {"true", true, 1, "1"},
    {"false", false, 0, "0"},
    {"list", Json::array({7}), 0, std::nullopt},
    {"object", Json{{"a", 7}}, 0, std::nullopt},
};

// Ids and levels are held as the server gives them: texts, numbers and booleans.
bool isHeldAsGiven(const Json& value) { return value.is_string() || value.is_number() || value.is_boolean(); }

TEST_F(NetActionTest, InitWithAnyValueInEachKey) {
  for (const auto& v : kVariants) {
    for (const std::string key : {"status", "key", "uname", "tid", "ktRate", "qbRate", "alipayRate", "telpayRate",
                                  "maxKTexchange", "message", "errorMessage"}) {
      SCOPED_TRACE(key + " = " + v.name);
      eraseStore();
      UserInfo::resetSharedForTesting();
      // The base reply is a valid success, so each case changes one key only.
      Json reply = {{"status", 0}, {"uname", "u"}, {"tid", "t"}, {"key", "k"}};
      reply[key] = v.value;
      replyJson("init", reply);
      const auto outcome = run(kInit);
      ASSERT_TRUE(outcome.reply);
      if (key == "status") {
        // Success statuses read as integers: 0, 2 and 3. So null, a word, false and containers
        // (all 0) pass, while true (1) and 7 fail.
        const bool success = v.integer == 0 || v.integer == 2 || v.integer == 3;
        EXPECT_EQ(!outcome.error, success);
        if (!success) {
          expectError(outcome, "NSNullError", v.integer, "未知错误");
        }
        continue;
      }
      EXPECT_FALSE(outcome.error);
      if (key == "key") {
        EXPECT_EQ(user().valideKey(), v.text);
      }
      if (key == "uname") {
        // uname is stored as the text form, so the number 7 becomes "7" and null leaves no user
        // id.
        EXPECT_EQ(user().userId(), v.text ? std::optional<Json>(*v.text) : std::nullopt);
      }
      if (key == "tid") {
        EXPECT_EQ(user().tid(), isHeldAsGiven(v.value) ? std::optional<Json>(v.value) : std::nullopt);
      }
      if (key == "ktRate") {
        EXPECT_EQ(user().ktRate(), v.integer);
      }
      if (key == "maxKTexchange") {
        EXPECT_EQ(user().maxKTexchange(), v.integer);
      }
      letToastsHide();
    }
  }
}

// A message of any kind becomes the description and the toast only if it has a text form;
// otherwise the description is the generic text and no toast shows.
TEST_F(NetActionTest, RefusalTextsOfAnyKind) {
  for (const auto& v : kVariants) {
    for (const std::string key : {"message", "errorMessage"}) {
      SCOPED_TRACE(key + " = " + v.name);
      Json reply = {{"status", 1}};
      reply[key] = v.value;
      replyJson("init", reply);
      const auto outcome = run(kInit);
      expectError(outcome, "NSNullError", 1, v.text ? v.text : std::optional<std::string>("未知错误"));
      EXPECT_EQ(outcome.toastAtCall, v.text);
      letToastsHide();
    }
  }
}

// Any value in points, totalPoints, level or announcement is read without error; records that are
// not a list give NSDataNull.
TEST_F(NetActionTest, HistoryWithAnyValueInEachKey) {
  for (const auto& v : kVariants) {
    for (const std::string key : {"points", "totalPoints", "level", "announcement", "records"}) {
      SCOPED_TRACE(key + " = " + v.name);
      Json reply = {{"points", 1}, {"totalPoints", 2}, {"level", "L"}, {"announcement", "A"}, {"records", Json::array()}};
      reply[key] = v.value;
      replyJson("history", reply);
      const auto outcome = run(kHistory);
      if (key == "records") {
        if (v.value.is_array()) {
          EXPECT_FALSE(outcome.error);
          EXPECT_EQ(outcome.reply, v.value);
        } else {
          EXPECT_FALSE(outcome.reply);
          expectError(outcome, "NSDataNull", 0, "没有数据");
        }
        continue;
      }
      EXPECT_FALSE(outcome.error);
      if (key == "points") {
        EXPECT_EQ(user().remainPoints(), v.integer);
      }
      if (key == "totalPoints") {
        EXPECT_EQ(user().totalPoints(), v.integer);
      }
      if (key == "announcement") {
        EXPECT_EQ(user().historyNotice(), v.text);
      }
      if (key == "level") {
        EXPECT_EQ(user().level(), isHeldAsGiven(v.value) ? std::optional<Json>(v.value) : std::nullopt);
      }
    }
  }
}

// A status reading 2 (also the text "2", though no variant has it) means NSAccountNull; any other
// non-zero reading is an NSNullError carrying that integer.
TEST_F(NetActionTest, ExchangeWithAnyValueInEachKey) {
  for (const auto& v : kVariants) {
    for (const std::string key : {"status", "key", "message", "errorMessage"}) {
      SCOPED_TRACE(key + " = " + v.name);
      Json reply = {{"status", 0}, {"key", "k"}};
      reply[key] = v.value;
      replyJson("exchange", reply);
      const auto outcome = run(kExchange, Json{{"account", "a"}, {"points", "1"}, {"type", "KT"}});
      ASSERT_TRUE(outcome.reply);
      if (key == "status") {
        if (v.integer == 0) {
          EXPECT_FALSE(outcome.error);
        }
        if (v.integer == 2) {
          expectError(outcome, "NSAccountNull", 2, "请注册账号");
        }
        if (v.integer != 0 && v.integer != 2) {
          expectError(outcome, "NSNullError", v.integer, "未知错误");
        }
      } else {
        EXPECT_FALSE(outcome.error);
      }
      if (key == "key") {
        EXPECT_EQ(user().valideKey(), v.text);
      }
      letToastsHide();
    }
  }
}

// Only a non-zero errorCode refuses. The base reply has no status, so the error code reads 0, and
// for setInfo the binding is cleared.
TEST_F(NetActionTest, SetInfoAndUpdateWithAnyValueInEachKey) {
  for (const auto& v : kVariants) {
    for (const auto& [operation, path] :
         {std::pair{kSetInfo, std::string("setInfo")}, std::pair{kUpdate, std::string("isUpdate")}}) {
      for (const std::string key : {"errorCode", "status", "message", "errorMessage"}) {
        SCOPED_TRACE(path + ": " + key + " = " + v.name);
        user().setIsBinding(true);
        Json reply = {{"errorCode", 0}};
        reply[key] = v.value;
        replyJson(path, reply);
        const auto outcome = run(operation, Json{{"actionCode", "2"}});
        ASSERT_TRUE(outcome.reply);
        if (key == "errorCode" && v.integer != 0) {
          expectError(outcome, "NSNullError", 0, "未知错误");
          if (path == "setInfo") {
            EXPECT_FALSE(user().isBinding());
          }
        } else {
          EXPECT_FALSE(outcome.error);
          // Only the texts "Y" and "N" change the binding.
          if (path == "setInfo") {
            EXPECT_TRUE(user().isBinding());
          }
        }
        letToastsHide();
      }
    }
  }
}

// Price-list items are passed through unexamined, whatever their kind.
TEST_F(NetActionTest, PriceListItemsOfAnyKindPassThrough) {
  for (const auto& v : kVariants) {
    const Json list = Json::array({v.value, {{"prodprice", v.value}}});
    replyJson(kPriceListPath, list);
    const auto outcome = run(kPriceList, Json{{"mobile", "13800138000"}});
    EXPECT_FALSE(outcome.error) << v.name;
    EXPECT_EQ(outcome.reply, list) << v.name;
  }
}

// An error without a description still answers a localized text built from its domain and its
// code, 0 here.
TEST_F(NetActionTest, ErrorsWithoutDescriptionAnswerTheGenericText) {
  replyJson("history", {{"records", Json::array()}});
  user().setLoginFail(true);
  const auto outcome = run(kHistory);
  ASSERT_TRUE(outcome.error);
  const std::string text = outcome.error->localizedDescription();
  EXPECT_NE(text.find("登陆失败"), std::string::npos);
  EXPECT_NE(text.find('0'), std::string::npos);
}

}  // namespace
}  // namespace ombrix
