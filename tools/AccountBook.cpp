/*
 * Keeps the server's accounts in memory and answers the app's requests; each public handler takes
 * the request's form fields and returns a Json reply. init opens or reopens an account and hands
 * out a fresh key. exchange checks a digest signed with that key, replaces the key and debits
 * diamonds. setInfo runs phone binding by SMS code and profile saves, and credit adds diamonds.
 * Every public method holds mutex_ for its whole run, and the helpers it calls (find, open,
 * makeKey, log and the rest) rely on that lock being held.
 */
#include "tools/AccountBook.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iostream>

#include "platform/foundation/Hex.h"
#include "platform/foundation/Utf8.h"
#include "tools/DemoPages.h"
#include "tools/ExchangeDigest.h"

namespace appserver {
namespace {

// These ASCII-only checks do not depend on the locale, unlike std::isdigit and std::isalnum.
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetterOrDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Empty text is not all digits, so every check built on this rejects empty input.
bool allDigits(const std::string& text) { return !text.empty() && std::all_of(text.begin(), text.end(), isAsciiDigit); }

// Eleven ASCII digits, with no check of the leading digits; a missing field fails.
bool isMobile(const std::optional<std::string>& text) { return text && text->size() == 11 && allDigits(*text); }

// 5 to 20 digits without a leading zero: 10000 passes, while 01234 and 1234 fail.
bool isQQ(const std::string& text) { return text.size() >= 5 && text.size() <= 20 && allDigits(text) && text[0] != '0'; }

// A plain e-mail address: letters, digits and ".-_+" before "@", dotted labels after it,
// ending in two letters or more.
bool isEmail(const std::string& text) {
  const auto at = text.find('@');
  if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos) return false;
  const std::string local = text.substr(0, at);
  const std::string domain = text.substr(at + 1);
  if (!std::all_of(local.begin(), local.end(), [](char c) { return isAsciiLetterOrDigit(c) || c == '.' || c == '-' || c == '_' || c == '+'; })) {
    return false;
  }
  const auto lastDot = domain.rfind('.');
  if (lastDot == std::string::npos || lastDot == 0 || domain.size() - lastDot - 1 < 2) return false;
  if (domain.find("..") != std::string::npos || domain.front() == '-' ) return false;
  if (!std::all_of(domain.begin(), domain.end(), [](char c) { return isAsciiLetterOrDigit(c) || c == '.' || c == '-'; })) {
    return false;
  }
  const std::string ending = domain.substr(lastDot + 1);
  return std::all_of(ending.begin(), ending.end(), [](char c) { return !isAsciiDigit(c) && isAsciiLetterOrDigit(c); });
}

// An Alipay account is either a phone number or an e-mail address.
bool isAlipay(const std::string& text) { return isMobile(text) || isEmail(text); }

bool isKestrinAccount(const std::string& text) {
  return text.size() >= 4 && text.size() <= 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return isAsciiLetterOrDigit(c) || c == '-' || c == '_' || c == '.' || c == '@'; });
}

// 1 to 64 letters or digits; the 32 hex digits from makeTid fit.
bool isTid(const std::string& text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit);
}

// Well-formed UTF-8 without control characters, at most `limit` bytes.
bool isCleanText(const std::string& text, std::size_t limit) {
  if (text.size() > limit || !platform::isValidUtf8(text)) return false;
  // Bytes from 0x80 up pass here, because the UTF-8 check above has already vetted multibyte
  // sequences; only ASCII controls and DEL are refused.
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// A whole number of diamonds written as 1 to 9 decimal digits.
std::optional<int> diamonds(const std::optional<std::string>& text) {
  // Nine digits at most keeps the value below 1,000,000,000, so it fits an int, and with every
  // character a digit from_chars cannot fail. Leading zeros are accepted ("007" gives 7), and "0"
  // gives 0, so callers check the range.
  if (!text || text->empty() || text->size() > 9 || !allDigits(*text)) return std::nullopt;
  int value = 0;
  std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

std::string masked(const std::string& phone) {
  // Hides the fourth to seventh characters of an 11-character number, so 12345678901 becomes
  // 123****8901; any other length is returned unchanged.
  return phone.size() == 11 ? phone.substr(0, 3) + "****" + phone.substr(7) : phone;
}

std::string timeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the thread-safe POSIX form; records are stamped month-day hour:minute in the
  // server's local time.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m-%d %H:%M", &local);
  return text;
}

// Y when a phone is bound and N otherwise; sent as the status of profile replies and refusals.
std::string bindingStatus(const AccountBook::AccountView& view) { return view.phone ? "Y" : "N"; }

}  // namespace

// The random engine is seeded once from std::random_device. makeCode_ stays empty, so makeCode
// falls back to the engine.
AccountBook::AccountBook(Config config) : config_(std::move(config)), random_(std::random_device{}()) {
  now_ = [] { return Clock::now(); };
  log_ = [](const std::string& line) { std::cerr << "ombrix-server: " << line << std::endl; };
  // With no real sender set, the code is only written to the log.
  sendSms_ = [this](const std::string& phone, const std::string& code) {
    log("SMS to " + phone + ": 您的验证码是" + code + "，10分钟内有效。");
  };
}

void AccountBook::setClock(std::function<Clock::time_point()> now) {
  std::lock_guard lock(mutex_);
  now_ = std::move(now);
}

void AccountBook::setSmsSender(std::function<void(const std::string&, const std::string&)> send) {
  std::lock_guard lock(mutex_);
  sendSms_ = std::move(send);
}

void AccountBook::setCodeMaker(std::function<std::string()> make) {
  std::lock_guard lock(mutex_);
  makeCode_ = std::move(make);
}

void AccountBook::setLog(std::function<void(const std::string&)> log) {
  std::lock_guard lock(mutex_);
  log_ = std::move(log);
}

// Takes no lock because it is called only from methods that already hold mutex_; an empty log
// function drops the line.
void AccountBook::log(const std::string& line) const {
  if (log_) log_(line);
}

// Each bound is exclusive: 1999 gives the first level, 4999 the second, 5000 the third, and 100000
// or more the last.
std::string AccountBook::levelFor(int totalPoints) {
  if (totalPoints < 2000) return "见习矿工";
  if (totalPoints < 5000) return "初级矿工";
  if (totalPoints < 20000) return "中级矿工";
  if (totalPoints < 100000) return "高级矿工";
  return "钻石矿主";
}

std::string AccountBook::makeKey() {
  std::string key;
  // Sixteen hex digits, one engine draw per digit, taken modulo 16.
  for (int i = 0; i < 16; ++i) key += platform::hexDigit(static_cast<unsigned>(random_() % 16));
  return key;
}

std::string AccountBook::makeTid() {
  std::string tid;
  do {
    tid = makeKey() + makeKey();
  } while (accounts_.count(tid) != 0);
  return tid;
}

std::string AccountBook::makeCode() {
  if (makeCode_) return makeCode_();
  // Six digits, 100000 to 999999, unless a code maker has been set.
  return std::to_string(100000 + random_() % 900000);
}

// An absent tid finds nothing; the pointer refers into accounts_ and stays valid while that entry
// exists.
AccountBook::Account* AccountBook::find(const std::optional<std::string>& tid) {
  if (!tid) return nullptr;
  const auto it = accounts_.find(*tid);
  return it == accounts_.end() ? nullptr : &it->second;
}

const AccountBook::Account* AccountBook::find(const std::optional<std::string>& tid) const {
  if (!tid) return nullptr;
  const auto it = accounts_.find(*tid);
  return it == accounts_.end() ? nullptr : &it->second;
}

// An unknown but well-formed tid is an account this server has forgotten (it keeps them
// in memory only): it is opened again under the same tid, so the app keeps its ids.
AccountBook::Account& AccountBook::open(const std::optional<std::string>& tid) {
  // A known tid returns its account untouched, so a repeated init does not pay the starting bonus
  // again.
  if (auto* known = find(tid)) return *known;
  Account account;
  // A missing tid gets a fresh one, and uname takes the next number, one per new account.
  account.view.tid = tid ? *tid : makeTid();
  account.view.uname = nextUname_++;
  account.view.points = config_.startingDiamonds;
  account.view.totalPoints = config_.startingDiamonds;
  // The tid is copied before the account is moved into the map.
  const std::string tidText = account.view.tid;
  auto& stored = accounts_.emplace(tidText, std::move(account)).first->second;
  addRecord(stored, "新手奖励 +" + std::to_string(config_.startingDiamonds) + "钻石", "已到账");
  log("new account " + std::to_string(stored.view.uname));
  return stored;
}

void AccountBook::addRecord(Account& account, std::string what, std::string state) {
  account.view.records.push_back(Record{timeText(), std::move(what), std::move(state)});
}

// Always errorCode and message, plus the phone binding status when an account is given.
AccountBook::Json AccountBook::refusal(int errorCode, const std::string& message, const Account* account) {
  Json reply = {{"errorCode", errorCode}, {"message", message}};
  if (account) reply["status"] = bindingStatus(account->view);
  return reply;
}

AccountBook::Json AccountBook::init(const FormFields& fields) {
  std::lock_guard lock(mutex_);
  const auto tid = fields.get("tid");
  // A present but malformed tid is refused with status 1 before any account is opened; an absent
  // tid opens a new account.
  if (tid && !isTid(*tid)) return Json{{"status", 1}, {"message", "账号信息有误，请重新安装应用"}};

  Account& account = open(tid);
  // An optional field longer than longestField or carrying control characters is ignored, and the
  // stored value is kept.
  if (const auto token = fields.get("deviceToken"); token && isCleanText(*token, longestField)) {
    account.deviceToken = *token;
  }
  if (const auto recommender = fields.get("recommendId"); recommender && isCleanText(*recommender, longestField)) {
    account.recommendId = *recommender;
  }
  // Each init issues a new key, so a digest signed with an earlier key no longer matches in
  // exchange.
  account.view.key = makeKey();

  const auto& catalogue = config_.catalogue;
  const std::string& base = config_.baseUrl;
  Json activities = Json::array();
  for (const auto& activity : DemoPages::activities()) {
    activities.push_back({{"url", base + "/page/" + activity.page}, {"title", activity.title}, {"subTitle", activity.subTitle}});
  }
  Json banners = Json::array();
  for (const auto& banner : DemoPages::banners()) {
    // Each banner is an object whose single key is the image URL, with the page URL as its value.
    banners.push_back(Json{{base + "/images/" + banner.image, base + "/page/" + banner.page}});
  }
  return Json{
      {"status", 0},
      {"key", *account.view.key},
      {"uname", account.view.uname},
      {"tid", account.view.tid},
      {"ktRate", catalogue.ktRate},
      {"qbRate", catalogue.qbRate},
      {"alipayRate", catalogue.alipayRate},
      {"telpayRate", catalogue.telpayRate},
      {"maxKTexchange", catalogue.maxKTexchange},
      {"ktAmountList", Catalogue::joined(catalogue.ktAmounts)},
      {"qbAmountList", Catalogue::joined(catalogue.qbAmounts)},
      {"alipayAmountList", Catalogue::joined(catalogue.alipayAmounts)},
      {"adImgUrl", base + "/images/" + DemoPages::coverImage},
      {"adUrl", base + "/page/" + DemoPages::coverPage},
      {"helpUrl", base + "/page/" + DemoPages::helpPage},
      {"activityUrls", activities},
      {"adUrls", banners},
      {"announcement", "完成任务即可获得钻石，钻石可兑换Q币、话费和支付宝现金"},
  };
}

AccountBook::Json AccountBook::history(const FormFields& fields) {
  std::lock_guard lock(mutex_);
  const Account* account = find(fields.get("tid"));
  // Status 2 tells the app the account is unknown.
  if (!account) return Json{{"status", 2}, {"message", "请先注册账号"}};
  Json records = Json::array();
  for (const auto& record : account->view.records) {
    records.push_back({{"label1", record.label1}, {"label2", record.label2}, {"label3", record.label3}});
  }
  return Json{
      {"status", 0},
      {"points", account->view.points},
      {"totalPoints", account->view.totalPoints},
      {"level", levelFor(account->view.totalPoints)},
      {"announcement", "兑换申请一般在24小时内处理完毕"},
      {"records", records},
  };
}

// Lists the diamond costs the catalogue allows for a type: each amount times the type's rate,
// leaving out amounts above the cap. With ktAmounts {1, 5}, ktRate 100 and maxKTexchange 3, the
// list is {100}. Only KT has a configured cap; the others use 1 << 20. TELPAY takes its amounts
// from phonePrices, and an unknown type gives an empty list.
std::vector<int> AccountBook::allowedCosts(const std::string& type) const {
  const auto& catalogue = config_.catalogue;
  std::vector<int> costs;
  const auto add = [&costs](const std::vector<int>& amounts, int rate, int largest) {
    for (const int amount : amounts) {
      if (amount <= largest) costs.push_back(amount * rate);
    }
  };
  if (type == "KT") add(catalogue.ktAmounts, catalogue.ktRate, catalogue.maxKTexchange);
  if (type == "QB") add(catalogue.qbAmounts, catalogue.qbRate, 1 << 20);
  if (type == "TELPAY") add(catalogue.phonePrices, catalogue.telpayRate, 1 << 20);
  if (type == "ALIPAY") add(catalogue.alipayAmounts, catalogue.alipayRate, 1 << 20);
  return costs;
}

AccountBook::Json AccountBook::exchange(const FormFields& fields) {
  std::lock_guard lock(mutex_);
  Account* account = find(fields.get("tid"));
  if (!account) return Json{{"status", 2}, {"message", "请先注册账号"}};

  // Every exchange spends the key it was signed with, whatever comes of it.
  const std::optional<std::string> signedKey = account->view.key;
  // The key is replaced before any check, so even a refused exchange needs the fresh key, which
  // goes back in every reply.
  account->view.key = makeKey();
  Json reply = {{"key", *account->view.key}};
  const auto refuse = [&reply](int status, const std::string& message) {
    reply["status"] = status;
    reply["message"] = message;
    return reply;
  };

  // The digest covers the current balance, the key the request was signed with, and the configured
  // salt; an account that has never had a key fails here.
  if (!signedKey || !verifyExchangeDigest(fields.get("verifyCode"), account->view.points, *signedKey, config_.salt)) {
    log("exchange of " + std::to_string(account->view.uname) + " refused: the digest does not match");
    return refuse(1, "校验失败，请刷新钻石余额后再试");
  }
  // An exchange needs a bound phone.
  if (!account->view.phone) return refuse(2, "请先在“个人资料”中绑定手机号，再来兑换");

  const std::string type = fields.get("type").value_or("");
  const std::string target = fields.get("account").value_or("");
  const auto points = diamonds(fields.get("points"));
  std::string what;
  if (type == "KT") {
    if (!isKestrinAccount(target)) return refuse(1, "请输入正确的Kestrin账号");
    what = "上网加速";
  } else if (type == "QB") {
    if (!isQQ(target)) return refuse(1, "请输入正确的QQ号码");
    what = "Q币";
  } else if (type == "TELPAY") {
    if (!isMobile(target)) return refuse(1, "请输入正确的手机号码");
    what = "话费";
  } else if (type == "ALIPAY") {
    if (!isAlipay(target)) return refuse(1, "请输入正确的支付宝账号");
    what = "支付宝";
  } else {
    return refuse(1, "不支持的兑换项目");
  }
  const auto costs = allowedCosts(type);
  // The requested points must equal one of the allowed costs exactly; a missing or non-numeric
  // field fails as well.
  if (!points || std::find(costs.begin(), costs.end(), *points) == costs.end()) {
    return refuse(1, "兑换数量不正确，请重新选择");
  }
  if (*points > account->view.points) return refuse(1, "你当前的钻石不够，稍后再试。");

  const auto& catalogue = config_.catalogue;
  const int rate = type == "KT" ? catalogue.ktRate
                   : type == "QB" ? catalogue.qbRate
                   : type == "TELPAY" ? catalogue.telpayRate
                                      : catalogue.alipayRate;
  // Converts the points back to the catalogue amount: with qbRate 100, 1000 points makes 10. The
  // division is exact, because each allowed cost is an amount times this same rate.
  const int amount = *points / rate;
  const std::string unit = type == "KT" ? "小时" : type == "QB" ? "个" : "元";
  // Phone targets are masked in the record; other targets are shown whole.
  const std::string shownTarget = type == "TELPAY" ? masked(target) : target;
  // The diamonds leave the balance at once and the record is marked pending. totalPoints, the
  // diamonds earned in all, stays the same.
  account->view.points -= *points;
  addRecord(*account, what + std::to_string(amount) + unit + " " + shownTarget + " -" + std::to_string(*points) + "钻石",
            "处理中");
  log("exchange of " + std::to_string(account->view.uname) + ": " + type + " " + std::to_string(*points) +
      " diamonds, " + std::to_string(account->view.points) + " left");
  reply["status"] = 0;
  reply["message"] = "兑换申请已提交，预计24小时内到账";
  return reply;
}

// phoneNo appears only when a phone is bound, and canUnBind follows the binding.
AccountBook::Json AccountBook::profileReply(const Account& account, int errorCode, const std::string& message) const {
  Json reply = {{"errorCode", errorCode}, {"message", message}, {"status", bindingStatus(account.view)}};
  if (account.view.phone) reply["phoneNo"] = *account.view.phone;
  reply["nickName"] = account.view.nickName;
  reply["qq"] = account.view.qq;
  reply["alipayId"] = account.view.alipay;
  reply["canUnBind"] = account.view.phone ? "Y" : "N";
  return reply;
}

AccountBook::Json AccountBook::setInfo(const FormFields& fields) {
  std::lock_guard lock(mutex_);
  Account* account = find(fields.get("tid"));
  if (!account) return refusal(2, "请先注册账号", nullptr);
  auto& view = account->view;
  const std::string action = fields.get("actionCode").value_or("");
  const auto phone = fields.get("phoneNo");

  // The optional profile fields of a bind or a save: a field that is sent must be valid.
  const auto profileProblem = [&fields]() -> std::optional<std::string> {
    if (const auto nick = fields.get("nickName"); nick && !isCleanText(*nick, 64)) return "昵称太长或含有不支持的字符";
    if (const auto qq = fields.get("qq"); qq && !isQQ(*qq)) return "请输入正确的QQ号码";
    if (const auto alipay = fields.get("alipayId"); alipay && !isAlipay(*alipay)) return "请输入正确的支付宝账号";
    return std::nullopt;
  };
  // Stores only the fields that were sent, so a missing field keeps its old value.
  const auto saveProfile = [&fields, &view] {
    if (const auto nick = fields.get("nickName")) view.nickName = *nick;
    if (const auto qq = fields.get("qq")) view.qq = *qq;
    if (const auto alipay = fields.get("alipayId")) view.alipay = *alipay;
  };

  // Action 4 sends a code. The phone must be valid and not bound to another account, and a new
  // code must wait codePause after the last one. It replaces any pending code and gets fresh
  // tries.
  if (action == "4") {
    if (!isMobile(phone)) return refusal(1, "请输入正确的手机号码", account);
    const auto owner = phoneOwners_.find(*phone);
    if (owner != phoneOwners_.end() && owner->second != view.tid) return refusal(1, "该手机号已绑定其他账号", account);
    const auto now = now_();
    if (account->lastCodeAt && now - *account->lastCodeAt < codePause) return refusal(1, "验证码已发送，请稍后再试", account);
    account->code = PendingCode{*phone, makeCode(), now, codeTries};
    account->lastCodeAt = now;
    // The code is stored before it is sent, so it stays pending even when the sender is absent or
    // fails.
    if (sendSms_) sendSms_(*phone, account->code->code);
    return refusal(0, "验证码已发送", account);
  }
  // Action 1 binds the phone; the pending code must be for this phone and no older than
  // codeLifetime.
  if (action == "1") {
    if (!isMobile(phone)) return refusal(1, "请输入正确的手机号码", account);
    auto& pending = account->code;
    if (!pending || pending->phone != *phone || now_() - pending->sentAt > codeLifetime) {
      return refusal(1, "请先获取验证码", account);
    }
    if (fields.get("code").value_or("") != pending->code) {
      // Each wrong code uses up a try; once none are left the pending code is dropped and a new
      // one must be requested.
      if (--pending->triesLeft <= 0) pending.reset();
      return refusal(1, "验证码不正确", account);
    }
    // Profile fields are checked only after the code matches, so a bad nickname does not cost a
    // try.
    if (auto problem = profileProblem()) return refusal(1, *problem, account);
    const auto owner = phoneOwners_.find(*phone);
    // Checked again because another account may have bound this phone after the code was sent.
    if (owner != phoneOwners_.end() && owner->second != view.tid) return refusal(1, "该手机号已绑定其他账号", account);
    pending.reset();
    // Rebinding frees the old phone for other accounts.
    if (view.phone) phoneOwners_.erase(*view.phone);
    view.phone = *phone;
    phoneOwners_[*phone] = view.tid;
    saveProfile();
    log("account " + std::to_string(view.uname) + " bound " + masked(*phone));
    return profileReply(*account, 0, "绑定成功");
  }
  // Action 2 only reads the profile.
  if (action == "2") return profileReply(*account, 0, "");
  // Action 3 saves the profile fields and leaves the phone as it is.
  if (action == "3") {
    if (auto problem = profileProblem()) return refusal(1, *problem, account);
    saveProfile();
    return profileReply(*account, 0, "保存成功");
  }
  // Action 0 unbinds, removing the phone from phoneOwners_.
  if (action == "0") {
    if (!view.phone) return refusal(1, "没有绑定的手机号", account);
    phoneOwners_.erase(*view.phone);
    log("account " + std::to_string(view.uname) + " unbound " + masked(*view.phone));
    view.phone.reset();
    return refusal(0, "解绑成功", account);
  }
  return refusal(1, "不支持的操作", account);
}

AccountBook::Json AccountBook::isUpdate(const FormFields&) {
  std::lock_guard lock(mutex_);
  Json reply = {{"errorCode", 0}, {"update", config_.update}};
  // Values 0 and 1 carry a description and a download URL; any other value is sent as the number
  // alone.
  if (config_.update == 0 || config_.update == 1) {
    reply["description"] = config_.update == 0 ? "发现新版本2.0，请更新后继续使用。" : "发现新版本2.0，是否现在更新？";
    reply["url"] = config_.baseUrl + "/page/download";
  }
  return reply;
}

AccountBook::Json AccountBook::priceList(const FormFields& fields) {
  std::lock_guard lock(mutex_);
  Json items = Json::array();
  // A missing or malformed mobile gets an empty list rather than an error.
  if (!isMobile(fields.get("mobile"))) return items;
  int id = 1;
  for (const int price : config_.catalogue.phonePrices) {
    // Ids count from 1 in phonePrices order, and both fields are sent as text.
    items.push_back({{"prodid", std::to_string(id++)}, {"prodprice", std::to_string(price)}});
  }
  return items;
}

AccountBook::Json AccountBook::credit(const FormFields& fields) {
  std::lock_guard lock(mutex_);
  Account* account = find(fields.get("tid"));
  if (!account) {
    // When the tid finds nothing, falls back to a uname of at most 18 digits, compared as text
    // with each account's uname; the last match wins.
    if (const auto uname = fields.get("uname"); uname && allDigits(*uname) && uname->size() <= 18) {
      for (auto& [tid, candidate] : accounts_) {
        if (std::to_string(candidate.view.uname) == *uname) account = &candidate;
      }
    }
  }
  if (!account) return Json{{"status", 1}, {"message", "no such account"}};
  const auto points = diamonds(fields.get("points"));
  // A credit must be 1 to 100000 diamonds. The check below subtracts the credit from the limit
  // rather than adding it to the balance, so the check itself cannot overflow.
  if (!points || *points < 1 || *points > 100000) return Json{{"status", 1}, {"message", "points must be 1 to 100000"}};
  // The app holds the balance and the diamonds earned in all as signed 32-bit numbers: a
  // credit that would take either past the largest of them is refused, not wrapped round.
  if (account->view.totalPoints > largestBalance - *points || account->view.points > largestBalance - *points) {
    return Json{{"status", 1},
                {"message", "the credit would take the balance past " + std::to_string(largestBalance) +
                                ", the largest the app can show"}};
  }
  std::string offer = fields.get("offer").value_or("开采任务");
  // An offer that is empty, too long or holds control characters falls back to the default label.
  if (!isCleanText(offer, 64) || offer.empty()) offer = "开采任务";
  account->view.points += *points;
  // A credit raises both the balance and the total earned, and the total is what sets the level in
  // history.
  account->view.totalPoints += *points;
  addRecord(*account, offer + " +" + std::to_string(*points) + "钻石", "已到账");
  log("credit of " + std::to_string(account->view.uname) + ": " + std::to_string(*points) + " diamonds");
  return Json{{"status", 0}, {"points", account->view.points}, {"totalPoints", account->view.totalPoints}};
}

std::optional<AccountBook::AccountView> AccountBook::account(const std::string& tid) const {
  std::lock_guard lock(mutex_);
  // Returns a copy of the view, so later changes to the account do not show through.
  const Account* found = find(std::optional<std::string>(tid));
  if (!found) return std::nullopt;
  return found->view;
}

std::optional<AccountBook::AccountView> AccountBook::accountByUname(long long uname) const {
  std::lock_guard lock(mutex_);
  // A linear scan; unames are unique because each new account takes the next number.
  for (const auto& [tid, account] : accounts_) {
    if (account.view.uname == uname) return account.view;
  }
  return std::nullopt;
}

std::size_t AccountBook::accountCount() const {
  std::lock_guard lock(mutex_);
  return accounts_.size();
}

}  // namespace appserver
