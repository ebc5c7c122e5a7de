/*
 * Tests the account book that answers the app's server calls, by sending it form fields and
 * reading the JSON it returns. The fixture routes the book's log, SMS sender and clock into
 * members, so every code sent lands in `sms` and time moves only when a test advances `now`.
 * Helpers open an account through init, bind a phone with a code request followed by a
 * confirmation, and sign exchanges as the app does: exchangeDigest over the server's current
 * balance, the account's current key and the shared salt. Tests then check the reply, the balance,
 * the records and the key after each call.
 */
#include "tools/AccountBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/ExchangeDigest.h"

namespace appserver {
namespace {

using Json = platform::Json;

// The salt given both to the book's config and to every exchangeDigest call here; a signature
// matches only when both sides hash with the same salt.
constexpr const char* kSalt = "Kx7pQ2mZr9Lw4Tb8";

// Builds a FormFields from name/value pairs in the order given, so a request can be written inline
// in a test.
FormFields fields(std::initializer_list<std::pair<std::string, std::string>> pairs) {
  FormFields f;
  for (const auto& [name, value] : pairs) f.set(name, value);
  return f;
}

class AccountBookTest : public testing::Test {
 protected:
  // The three hooks are set before any test body runs, so every log line is captured in logLines,
  // every SMS code in sms as a (phone, code) pair, and every time the book reads is the fixture's
  // `now`.
  AccountBookTest() : book(config()) {
    book.setLog([this](const std::string& line) { logLines.push_back(line); });
    book.setSmsSender([this](const std::string& phone, const std::string& code) { sms.emplace_back(phone, code); });
    book.setClock([this] { return now; });
  }

  static AccountBook::Config config() {
    AccountBook::Config c;
    c.salt = kSalt;
    c.baseUrl = "http://127.0.0.1:9";
    return c;
  }

  // A new account: its tid and its first key.
  std::string openAccount() {
    // init with no tid opens a new account and returns its tid along with the account's first key.
    const Json reply = book.init(fields({{"version", "1.0"}, {"type", "ios"}}));
    return reply.at("tid").get<std::string>();
  }

  // value() throws if the account holds no key; it is only called after init has issued one.
  std::string keyOf(const std::string& tid) { return book.account(tid)->key.value(); }

  // Binding takes two setInfo calls: actionCode 4 asks for a code, which the SMS hook appends to
  // sms, and actionCode 1 confirms it with that code. The clock then moves 61 seconds, so a later
  // code request does not come at the same instant; an immediate second request is refused, as
  // BindingTakesTheCodeSentToThatPhone shows.
  void bind(const std::string& tid, const std::string& phone) {
    ASSERT_EQ(book.setInfo(fields({{"tid", tid}, {"actionCode", "4"}, {"phoneNo", phone}}))["errorCode"], 0);
    const std::string code = sms.back().second;
    ASSERT_EQ(book.setInfo(fields({{"tid", tid}, {"actionCode", "1"}, {"phoneNo", phone}, {"code", code}}))["errorCode"], 0);
    now += std::chrono::seconds(61);
  }

  // An exchange signed as the app signs it, at the balance the server holds.
  Json exchange(const std::string& tid, const std::string& type, const std::string& account, const std::string& points) {
    // Reads the balance and key the server holds at this moment, so the digest matches unless the
    // state changes between signing and sending; value_or("") signs with an empty key for an
    // account without one.
    const auto view = book.account(tid);
    const std::string verifyCode = exchangeDigest(view->points, view->key.value_or(""), kSalt);
    return book.exchange(fields({{"tid", tid}, {"type", type}, {"account", account}, {"points", points}, {"verifyCode", verifyCode}}));
  }

  AccountBook book;
  // Starts one hour past the clock's epoch; the book only sees time move when a test adds to this
  // value.
  AccountBook::Clock::time_point now = AccountBook::Clock::time_point() + std::chrono::hours(1);
  std::vector<std::pair<std::string, std::string>> sms;
  std::vector<std::string> logLines;
};

TEST_F(AccountBookTest, InitIssuesIdsRatesListsAndAFreshKeyEachTime) {
  // With no tid, init opens a new account: user ids begin at 100001 and tids are 32 characters
  // long.
  const Json first = book.init(fields({}));
  EXPECT_EQ(first["status"], 0);
  EXPECT_EQ(first["uname"], 100001);
  const std::string tid = first["tid"];
  EXPECT_EQ(tid.size(), 32u);
  EXPECT_EQ(first["ktRate"], 100);
  EXPECT_EQ(first["maxKTexchange"], 24);
  EXPECT_EQ(first["ktAmountList"], "1,2,5,10");
  EXPECT_EQ(first["qbAmountList"], "1,5,10,20");
  EXPECT_EQ(first["alipayAmountList"], "10,20,50,100");
  EXPECT_EQ(first["adImgUrl"], "http://127.0.0.1:9/images/cover.png");
  EXPECT_EQ(first["helpUrl"], "http://127.0.0.1:9/page/help");
  ASSERT_EQ(first["activityUrls"].size(), 2u);
  EXPECT_EQ(first["activityUrls"][0]["title"], "新手任务");
  ASSERT_EQ(first["adUrls"].size(), 3u);
  EXPECT_EQ(first["adUrls"][0].size(), 1u) << "each banner entry has one key, the picture";

  // Sending the tid back finds the same account and hands out a new key, so the account count
  // stays at 1.
  const Json again = book.init(fields({{"tid", tid}}));
  EXPECT_EQ(again["uname"], 100001) << "the same account";
  EXPECT_EQ(again["tid"], tid);
  EXPECT_NE(again["key"], first["key"]);
  EXPECT_EQ(book.accountCount(), 1u);

  // The next new account gets the next id, 100002.
  EXPECT_EQ(book.init(fields({}))["uname"], 100002);
}

TEST_F(AccountBookTest, AForgottenTidIsOpenedAgainUnderTheSameTidAndABadOneRefused) {
  // An unknown tid made of letters and digits opens an account under that same tid; the quoted one
  // with spaces is refused with status 1, and no account is added for it.
  const Json reply = book.init(fields({{"tid", "abc123"}}));
  EXPECT_EQ(reply["status"], 0);
  EXPECT_EQ(reply["tid"], "abc123");
  const Json bad = book.init(fields({{"tid", "x' OR 1=1"}}));
  EXPECT_EQ(bad["status"], 1);
  EXPECT_TRUE(bad["message"].is_string());
  EXPECT_EQ(book.accountCount(), 1u);
}

TEST_F(AccountBookTest, HistoryHasTheBalanceLevelNoticeAndRecordsOldestFirst) {
  const std::string tid = openAccount();
  // A new account starts at 1500 diamonds with a single record for the starting bonus.
  Json reply = book.history(fields({{"tid", tid}}));
  EXPECT_EQ(reply["points"], 1500);
  EXPECT_EQ(reply["totalPoints"], 1500);
  EXPECT_EQ(reply["level"], "见习矿工");
  EXPECT_TRUE(reply["announcement"].is_string());
  ASSERT_EQ(reply["records"].size(), 1u);
  EXPECT_EQ(reply["records"][0]["label2"], "新手奖励 +1500钻石");

  // A credit of 700 raises the balance to 2200 and the level with it; its record is appended, so
  // it shows up at index 1.
  EXPECT_EQ(book.credit(fields({{"tid", tid}, {"points", "700"}, {"offer", "试玩 天天消除"}}))["status"], 0);
  reply = book.history(fields({{"tid", tid}}));
  EXPECT_EQ(reply["points"], 2200);
  EXPECT_EQ(reply["level"], "初级矿工");
  ASSERT_EQ(reply["records"].size(), 2u);
  EXPECT_EQ(reply["records"][1]["label2"], "试玩 天天消除 +700钻石");
  EXPECT_EQ(reply["records"][1]["label3"], "已到账");

  // An unknown tid gets status 2 and no records.
  const Json unknown = book.history(fields({{"tid", "nobody"}}));
  EXPECT_FALSE(unknown.contains("records"));
  EXPECT_EQ(unknown["status"], 2);
}

TEST_F(AccountBookTest, AnExchangeSignedAtTheServersBalanceIsTakenAndSpendsItsKey) {
  const std::string tid = openAccount();
  // An exchange needs a bound phone, so the account is bound first.
  bind(tid, "13800138000");
  const std::string key = keyOf(tid);
  // 500 diamonds buy 5 Q币 at 100 each, so the balance drops from 1500 to 1000 while totalPoints
  // stays 1500. The reply carries a new key, and it is the one the server now stores.
  const Json reply = exchange(tid, "QB", "123456789", "500");
  EXPECT_EQ(reply["status"], 0);
  EXPECT_EQ(reply["message"], "兑换申请已提交，预计24小时内到账");
  EXPECT_NE(reply["key"], key);
  EXPECT_EQ(reply["key"], keyOf(tid));
  const auto view = book.account(tid);
  EXPECT_EQ(view->points, 1000);
  EXPECT_EQ(view->totalPoints, 1500) << "spending does not lower what was earned";
  ASSERT_EQ(view->records.size(), 2u);
  EXPECT_EQ(view->records.back().label2, "Q币5个 123456789 -500钻石");
  EXPECT_EQ(view->records.back().label3, "处理中");

  // The same signature again: the key is spent.
  const std::string replayed = exchangeDigest(1500, key, kSalt);
  const Json again = book.exchange(
      fields({{"tid", tid}, {"type", "QB"}, {"account", "123456789"}, {"points", "500"}, {"verifyCode", replayed}}));
  EXPECT_EQ(again["status"], 1);
  EXPECT_EQ(book.account(tid)->points, 1000);
}

TEST_F(AccountBookTest, ExchangeRefusals) {
  struct Case {
    const char* what;
    std::string type;
    std::string account;
    std::string points;
    int status;
    const char* message;
  };
  // Each case is tried at the full 1500 balance, because a refusal spends nothing. QB amounts
  // 1,5,10,20 at 100 diamonds each allow 100, 500, 1000 or 2000, so 300 matches none of them; 5000
  // is 50 Alipay units, which the list allows, so it fails only on the balance.
  const std::vector<Case> cases{
      {"unknown type", "GOLD", "123456789", "500", 1, "不支持的兑换项目"},
      {"QQ number starting with 0", "QB", "01234567", "500", 1, "请输入正确的QQ号码"},
      {"phone of 10 digits", "TELPAY", "1380013800", "1000", 1, "请输入正确的手机号码"},
      {"Alipay neither phone nor mail", "ALIPAY", "someone", "1000", 1, "请输入正确的支付宝账号"},
      {"Kestrin account too short", "KT", "ab", "100", 1, "请输入正确的Kestrin账号"},
      {"a cost no amount gives", "QB", "123456789", "300", 1, "兑换数量不正确，请重新选择"},
      {"a cost that is no number", "QB", "123456789", "5e2", 1, "兑换数量不正确，请重新选择"},
      {"a negative cost", "QB", "123456789", "-500", 1, "兑换数量不正确，请重新选择"},
      {"a huge cost", "QB", "123456789", "99999999999999999999", 1, "兑换数量不正确，请重新选择"},
      {"more than the balance", "ALIPAY", "someone@example.com", "5000", 1, "你当前的钻石不够，稍后再试。"},
  };
  const std::string tid = openAccount();
  bind(tid, "13800138000");
  for (const auto& c : cases) {
    // The helper signs each attempt with whatever key the server holds at that moment, and every
    // refusal still returns a key as a string.
    const Json reply = exchange(tid, c.type, c.account, c.points);
    EXPECT_EQ(reply["status"], c.status) << c.what;
    EXPECT_EQ(reply["message"], c.message) << c.what;
    EXPECT_TRUE(reply["key"].is_string()) << c.what;
  }
  EXPECT_EQ(book.account(tid)->points, 1500) << "no refusal spends diamonds";
  // 1000 plus 500 spends all 1500, so the 100-diamond Kestrin exchange that follows fails for lack
  // of balance.
  EXPECT_EQ(exchange(tid, "ALIPAY", "someone@example.com", "1000")["status"], 0);
  EXPECT_EQ(exchange(tid, "QB", "123456789", "500")["status"], 0);
  EXPECT_EQ(book.account(tid)->points, 0);
  EXPECT_EQ(exchange(tid, "KT", "kestrin01", "100")["message"], "你当前的钻石不够，稍后再试。");
}

TEST_F(AccountBookTest, AnExchangeNeedsARegisteredAccountABoundPhoneAndTheRightDigest) {
  // Without a tid the reply is status 2 and carries no key.
  EXPECT_EQ(book.exchange(fields({{"type", "QB"}}))["status"], 2);
  EXPECT_FALSE(book.exchange(fields({{"type", "QB"}})).contains("key"));

  const std::string tid = openAccount();
  // A registered account whose phone is not bound also gets status 2, with a message asking the
  // user to bind first.
  const Json unbound = exchange(tid, "QB", "123456789", "500");
  EXPECT_EQ(unbound["status"], 2);
  EXPECT_EQ(unbound["message"], "请先在“个人资料”中绑定手机号，再来兑换");

  bind(tid, "13800138000");
  // Signed at a balance the app no longer holds (the server credited diamonds meanwhile).
  const std::string stale = exchangeDigest(1500, keyOf(tid), kSalt);
  book.credit(fields({{"tid", tid}, {"points", "100"}}));
  Json reply = book.exchange(
      fields({{"tid", tid}, {"type", "QB"}, {"account", "123456789"}, {"points", "500"}, {"verifyCode", stale}}));
  EXPECT_EQ(reply["status"], 1);
  EXPECT_EQ(reply["message"], "校验失败，请刷新钻石余额后再试");
  reply = book.exchange(fields({{"tid", tid}, {"type", "QB"}, {"account", "123456789"}, {"points", "500"}}));
  EXPECT_EQ(reply["status"], 1) << "no verifyCode";
  // 1500 plus the 100 credited, with nothing spent by the two refused exchanges.
  EXPECT_EQ(book.account(tid)->points, 1600);
}

TEST_F(AccountBookTest, BindingTakesTheCodeSentToThatPhone) {
  const std::string tid = openAccount();
  // actionCode 4 sends a six-digit code to the given phone; status "N" because the phone is not
  // yet bound.
  Json reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "4"}, {"phoneNo", "13800138000"}}));
  EXPECT_EQ(reply["errorCode"], 0);
  EXPECT_EQ(reply["status"], "N");
  ASSERT_EQ(sms.size(), 1u);
  EXPECT_EQ(sms[0].first, "13800138000");
  EXPECT_EQ(sms[0].second.size(), 6u);
  const std::string code = sms[0].second;

  // A second request right away is refused, and no new SMS goes out.
  EXPECT_EQ(book.setInfo(fields({{"tid", tid}, {"actionCode", "4"}, {"phoneNo", "13800138000"}}))["message"],
            "验证码已发送，请稍后再试");
  EXPECT_EQ(sms.size(), 1u);

  // A code is tied to the phone it was sent to: confirming it for another phone is answered as if
  // no code had been requested.
  reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "1"}, {"phoneNo", "13900139000"}, {"code", code}}));
  EXPECT_EQ(reply["message"], "请先获取验证码") << "the code was sent to another phone";
  reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "1"}, {"phoneNo", "13800138000"}, {"code", "000000"}}));
  EXPECT_EQ(reply["errorCode"], 1);
  EXPECT_EQ(reply["message"], "验证码不正确");
  // The right code binds the phone, and the same call also stores nickName and qq.
  reply = book.setInfo(fields({{"tid", tid},
                               {"actionCode", "1"},
                               {"phoneNo", "13800138000"},
                               {"code", code},
                               {"nickName", "矿工小王"},
                               {"qq", "12345"}}));
  EXPECT_EQ(reply["errorCode"], 0);
  EXPECT_EQ(reply["status"], "Y");
  EXPECT_EQ(reply["phoneNo"], "13800138000");
  EXPECT_EQ(reply["canUnBind"], "Y");

  // actionCode 2 reads the profile; alipayId comes back as "" when it was never set.
  reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "2"}}));
  EXPECT_EQ(reply["errorCode"], 0);
  EXPECT_EQ(reply["status"], "Y");
  EXPECT_EQ(reply["nickName"], "矿工小王");
  EXPECT_EQ(reply["qq"], "12345");
  EXPECT_EQ(reply["alipayId"], "");

  // actionCode 3 changes only the fields sent: an empty nickName clears the name, while qq, which
  // is absent, stays as it was.
  reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "3"}, {"nickName", ""}, {"alipayId", "me@example.com"}}));
  EXPECT_EQ(reply["errorCode"], 0);
  EXPECT_EQ(book.account(tid)->nickName, "");
  EXPECT_EQ(book.account(tid)->alipay, "me@example.com");
  EXPECT_EQ(book.account(tid)->qq, "12345") << "a field not sent is kept";

  // actionCode 0 unbinds; after that, reading the profile has no phoneNo, and a second unbind
  // fails with errorCode 1.
  reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "0"}}));
  EXPECT_EQ(reply["errorCode"], 0);
  EXPECT_EQ(reply["status"], "N");
  reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "2"}}));
  EXPECT_FALSE(reply.contains("phoneNo"));
  EXPECT_EQ(reply["canUnBind"], "N");
  EXPECT_EQ(book.setInfo(fields({{"tid", tid}, {"actionCode", "0"}}))["errorCode"], 1);
}

TEST_F(AccountBookTest, ACodeLastsTenMinutesAndFiveTries) {
  const std::string tid = openAccount();
  book.setInfo(fields({{"tid", tid}, {"actionCode", "4"}, {"phoneNo", "13800138000"}}));
  // One second past codeLifetime, the code has expired.
  now += AccountBook::codeLifetime + std::chrono::seconds(1);
  Json reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "1"}, {"phoneNo", "13800138000"}, {"code", sms.back().second}}));
  EXPECT_EQ(reply["message"], "请先获取验证码");

  // A new request is accepted and sends a second SMS, because the clock has already moved past the
  // old code's lifetime.
  book.setInfo(fields({{"tid", tid}, {"actionCode", "4"}, {"phoneNo", "13800138000"}}));
  ASSERT_EQ(sms.size(), 2u);
  // codeTries wrong answers each get "验证码不正确"; after them, even the right code counts as no code
  // at all.
  for (int i = 0; i < AccountBook::codeTries; ++i) {
    reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "1"}, {"phoneNo", "13800138000"}, {"code", "wrong"}}));
    EXPECT_EQ(reply["message"], "验证码不正确");
  }
  reply = book.setInfo(fields({{"tid", tid}, {"actionCode", "1"}, {"phoneNo", "13800138000"}, {"code", sms.back().second}}));
  EXPECT_EQ(reply["message"], "请先获取验证码") << "the code is void after five wrong tries";
}

TEST_F(AccountBookTest, APhoneBindsToOneAccountOnly) {
  const std::string first = openAccount();
  bind(first, "13800138000");
  const std::string second = openAccount();
  // The phone is already bound to the first account, so the second account's code request is
  // refused and no code is sent.
  const Json reply = book.setInfo(fields({{"tid", second}, {"actionCode", "4"}, {"phoneNo", "13800138000"}}));
  EXPECT_EQ(reply["errorCode"], 1);
  EXPECT_EQ(reply["message"], "该手机号已绑定其他账号");
  EXPECT_EQ(reply["status"], "N");
  // Once the first account unbinds, the same phone can bind to the second.
  book.setInfo(fields({{"tid", first}, {"actionCode", "0"}}));
  bind(second, "13800138000");
  EXPECT_EQ(book.account(second)->phone, "13800138000");
}

TEST_F(AccountBookTest, SetInfoRefusals) {
  const std::string tid = openAccount();
  struct Case {
    FormFields request;
    int errorCode;
    const char* message;
  };
  // A missing tid gives errorCode 2, and every other refusal gives 1. A missing actionCode is
  // handled like an unknown one, and a missing phone like a malformed one. The nickname cases are
  // 65 characters, a newline, and the last three byte strings, which share that message.
  const std::vector<Case> cases{
      {fields({{"actionCode", "2"}}), 2, "请先注册账号"},
      {fields({{"tid", tid}, {"actionCode", "9"}}), 1, "不支持的操作"},
      {fields({{"tid", tid}}), 1, "不支持的操作"},
      {fields({{"tid", tid}, {"actionCode", "4"}, {"phoneNo", "1380013800a"}}), 1, "请输入正确的手机号码"},
      {fields({{"tid", tid}, {"actionCode", "4"}}), 1, "请输入正确的手机号码"},
      {fields({{"tid", tid}, {"actionCode", "3"}, {"qq", "0123"}}), 1, "请输入正确的QQ号码"},
      {fields({{"tid", tid}, {"actionCode", "3"}, {"alipayId", "nobody"}}), 1, "请输入正确的支付宝账号"},
      {fields({{"tid", tid}, {"actionCode", "3"}, {"nickName", std::string(65, 'x')}}), 1, "昵称太长或含有不支持的字符"},
      {fields({{"tid", tid}, {"actionCode", "3"}, {"nickName", "a\nb"}}), 1, "昵称太长或含有不支持的字符"},
      {fields({{"tid", tid}, {"actionCode", "3"}, {"nickName", "\xff\xfe"}}), 1, "昵称太长或含有不支持的字符"},
      {fields({{"tid", tid}, {"actionCode", "3"}, {"nickName", "\xed\xa0\x80"}}), 1, "昵称太长或含有不支持的字符"},
      {fields({{"tid", tid}, {"actionCode", "3"}, {"nickName", "\xe0\x80\xaf"}}), 1, "昵称太长或含有不支持的字符"},
  };
  for (const auto& c : cases) {
    const Json reply = book.setInfo(c.request);
    EXPECT_EQ(reply["errorCode"], c.errorCode) << c.message;
    EXPECT_EQ(reply["message"], c.message);
  }
  // None of the refused requests changed the nickname.
  EXPECT_EQ(book.account(tid)->nickName, "");
}

TEST_F(AccountBookTest, UpdateCheckAndPriceList) {
  // The default config answers update 2 with only these two keys; with update set to 1, the reply
  // adds a download URL and a description.
  EXPECT_EQ(book.isUpdate(fields({})), (Json{{"errorCode", 0}, {"update", 2}}));
  AccountBook::Config mustUpdate = config();
  mustUpdate.update = 1;
  AccountBook other(mustUpdate);
  const Json reply = other.isUpdate(fields({}));
  EXPECT_EQ(reply["update"], 1);
  EXPECT_EQ(reply["url"], "http://127.0.0.1:9/page/download");
  EXPECT_TRUE(reply["description"].is_string());

  // An 11-digit mobile number gets five prices from "10" to "100"; a short or missing number gets
  // an empty array.
  const Json prices = book.priceList(fields({{"mobile", "13800138000"}}));
  ASSERT_EQ(prices.size(), 5u);
  EXPECT_EQ(prices[0]["prodprice"], "10");
  EXPECT_EQ(prices[4]["prodprice"], "100");
  EXPECT_EQ(book.priceList(fields({{"mobile", "138"}})), Json::array());
  EXPECT_EQ(book.priceList(fields({})), Json::array());
}

TEST_F(AccountBookTest, CreditFindsTheAccountByUserIdAndBoundsThePoints) {
  const std::string tid = openAccount();
  // credit finds the account by uname as well as by tid: 1500 plus 50 gives 1550.
  EXPECT_EQ(book.credit(fields({{"uname", "100001"}, {"points", "50"}}))["status"], 0);
  EXPECT_EQ(book.account(tid)->points, 1550);
  // An unknown uname, a credit of 0, and a credit of 100001 are all refused, and the balance stays
  // at 1550.
  EXPECT_EQ(book.credit(fields({{"uname", "100009"}, {"points", "50"}}))["status"], 1);
  EXPECT_EQ(book.credit(fields({{"uname", "100001"}, {"points", "0"}}))["status"], 1);
  EXPECT_EQ(book.credit(fields({{"uname", "100001"}, {"points", "100001"}}))["status"], 1);
  EXPECT_EQ(book.account(tid)->points, 1550);
}

// The app holds the balance as a signed 32-bit number: a credit that would pass its largest
// value is refused with a reply that says so, and the account stays as it was.
TEST_F(AccountBookTest, ACreditPastTheLargestBalanceTheAppCanShowIsRefused) {
  AccountBook::Config nearTheTop = config();
  // 2147483647 minus 2147401500 is 82147, the most that can still be credited.
  nearTheTop.startingDiamonds = 2147401500;
  AccountBook rich(nearTheTop);
  // This second book gets a log that does nothing, so its lines do not join the fixture's
  // logLines.
  rich.setLog([](const std::string&) {});
  const std::string tid = rich.init(fields({}))["tid"];

  Json reply = rich.credit(fields({{"tid", tid}, {"points", "100000"}}));
  EXPECT_EQ(reply["status"], 1);
  EXPECT_EQ(reply["message"], "the credit would take the balance past 2147483647, the largest the app can show");
  EXPECT_EQ(rich.account(tid)->points, 2147401500);
  EXPECT_EQ(rich.account(tid)->totalPoints, 2147401500);
  EXPECT_EQ(rich.account(tid)->records.size(), 1u) << "a refused credit leaves no record";

  // 82147 reaches 2147483647 exactly, and is accepted; a single further diamond is refused.
  reply = rich.credit(fields({{"tid", tid}, {"points", "82147"}}));
  EXPECT_EQ(reply["status"], 0);
  EXPECT_EQ(reply["points"], 2147483647);
  EXPECT_EQ(reply["totalPoints"], 2147483647);
  EXPECT_EQ(rich.credit(fields({{"tid", tid}, {"points", "1"}}))["status"], 1);
  EXPECT_EQ(rich.account(tid)->points, 2147483647);
  EXPECT_EQ(rich.history(fields({{"tid", tid}}))["points"], 2147483647);
}

TEST_F(AccountBookTest, TheSmsCodeGoesToTheLogByDefault) {
  // This book has no SMS sender set, and the code shows up in its last log line.
  AccountBook plain(config());
  std::vector<std::string> lines;
  plain.setLog([&lines](const std::string& line) { lines.push_back(line); });
  const std::string tid = plain.init(fields({}))["tid"];
  plain.setInfo(fields({{"tid", tid}, {"actionCode", "4"}, {"phoneNo", "13800138000"}}));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("SMS to 13800138000: 您的验证码是"), std::string::npos) << lines.back();
}

TEST(FormFieldsTest, DecodesQueryAndFormTextsKeepingTheFirstOfAName) {
  // '+' decodes to a space and %XX to a byte. The first "a" is kept. The empty pair is skipped,
  // "c" without '=' gets an empty value, the malformed "%zz" stays as it is, and the absent "e"
  // gives an empty optional.
  FormFields f = FormFields::parse("a=1&b=%E4%BD%A0+x&a=2&&c&d=%zz");
  EXPECT_EQ(f.get("a"), "1");
  EXPECT_EQ(f.get("b"), "你 x");
  EXPECT_EQ(f.get("c"), "");
  EXPECT_EQ(f.get("d"), "%zz");
  EXPECT_FALSE(f.get("e"));
}

TEST(ExchangeDigestTest, IsTheMd5OfBalanceKeyAndSalt) {
  // md5("100abc" + "Kx7pQ2mZr9Lw4Tb8") computed elsewhere would do; here the shape and rules.
  const std::string digest = exchangeDigest(100, "abc", kSalt);
  // 32 lowercase hex characters.
  EXPECT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Negative balances are signed too: the same input gives the same digest, and the sign changes
  // it.
  EXPECT_EQ(exchangeDigest(-5, "abc", kSalt), exchangeDigest(-5, "abc", kSalt));
  EXPECT_NE(exchangeDigest(-5, "abc", kSalt), exchangeDigest(5, "abc", kSalt));
  EXPECT_TRUE(verifyExchangeDigest(digest, 100, "abc", kSalt));
  EXPECT_FALSE(verifyExchangeDigest(digest, 101, "abc", kSalt));
  // A missing digest and a shortened one are both refused.
  EXPECT_FALSE(verifyExchangeDigest(std::nullopt, 100, "abc", kSalt));
  EXPECT_FALSE(verifyExchangeDigest(digest.substr(1), 100, "abc", kSalt));
  // With key and salt empty, only the balance, written in decimal, is hashed.
  EXPECT_EQ(exchangeDigest(0, "", ""), "cfcd208495d565ef66e7dff9f98764da") << "md5 of \"0\"";
}

}  // namespace
}  // namespace appserver
