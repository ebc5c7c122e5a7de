#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "tools/Catalogue.h"
#include "tools/FormFields.h"

namespace appserver {

// The app server's accounts, held in memory, and its answers to the app's requests: one
// operation per path, taking the request's fields and answering the reply's JSON. Every
// refusal carries a readable message; nothing a client sends can make an operation fail
// in another way. Thread-safe: the HTTP server calls it from its worker threads.
class AccountBook {
 public:
  using Json = platform::Json;
  using Clock = std::chrono::steady_clock;

  struct Config {
    std::string salt;          // the exchange digest's salt, shared with the app
    std::string baseUrl;       // this server's own address, for page and picture addresses
    int update = 2;            // isUpdate's answer: 0 must update, 1 may update, 2 nothing
    int startingDiamonds = 1500;
    Catalogue catalogue;
  };

  // One entry of an account's history, as the app shows it.
  struct Record {
    std::string label1;  // when
    std::string label2;  // what
    std::string label3;  // state
  };

  // What tests and the log may see of an account.
  struct AccountView {
    std::string tid;
    long long uname = 0;
    int points = 0;
    int totalPoints = 0;
    std::optional<std::string> key;
    std::optional<std::string> phone;
    std::string nickName;
    std::string qq;
    std::string alipay;
    std::vector<Record> records;
  };

  // An SMS code is good for this long and for this many tries; a second one can be had
  // after the pause.
  static constexpr auto codeLifetime = std::chrono::minutes(10);
  static constexpr auto codePause = std::chrono::seconds(60);
  static constexpr int codeTries = 5;
  // The largest balance the app can show: it holds diamonds as signed 32-bit numbers.
  static constexpr int largestBalance = std::numeric_limits<std::int32_t>::max();
  static constexpr std::size_t longestField = 256;

  explicit AccountBook(Config config);

  // Tests: the clock for code lifetimes and pauses; where SMS codes go (the log by default:
  // the stand-in for the SMS gateway); how codes and keys are made.
  void setClock(std::function<Clock::time_point()> now);
  void setSmsSender(std::function<void(const std::string& phone, const std::string& code)> send);
  void setCodeMaker(std::function<std::string()> make);
  void setLog(std::function<void(const std::string&)> log);

  Json init(const FormFields& fields);
  Json history(const FormFields& fields);
  Json exchange(const FormFields& fields);
  Json setInfo(const FormFields& fields);
  Json isUpdate(const FormFields& fields);
  // The phone top-up prices for `mobile`: a list of items with "prodprice"; an empty list
  // for a number that is not 11 digits.
  Json priceList(const FormFields& fields);
  // An advertising network's callback crediting diamonds for an offer the user completed:
  // `uname` or `tid`, `points` (1 to 100000), optional `offer` text. A credit that would take
  // the balance or the diamonds earned past `largestBalance` is refused.
  Json credit(const FormFields& fields);

  std::optional<AccountView> account(const std::string& tid) const;
  std::optional<AccountView> accountByUname(long long uname) const;
  std::size_t accountCount() const;

  // The level shown for diamonds earned in all.
  static std::string levelFor(int totalPoints);

 private:
  struct PendingCode {
    std::string phone;
    std::string code;
    Clock::time_point sentAt;
    int triesLeft = codeTries;
  };
  struct Account {
    AccountView view;
    std::optional<PendingCode> code;
    std::optional<Clock::time_point> lastCodeAt;
    std::string deviceToken;
    std::string recommendId;
  };

  Account* find(const std::optional<std::string>& tid);
  const Account* find(const std::optional<std::string>& tid) const;
  Account& open(const std::optional<std::string>& tid);
  std::string makeKey();
  std::string makeTid();
  std::string makeCode();
  void addRecord(Account& account, std::string what, std::string state);
  std::vector<int> allowedCosts(const std::string& type) const;
  Json profileReply(const Account& account, int errorCode, const std::string& message) const;
  static Json refusal(int errorCode, const std::string& message, const Account* account);
  void log(const std::string& line) const;

  Config config_;
  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;       // by tid
  std::map<std::string, std::string> phoneOwners_; // bound phone -> tid
  long long nextUname_ = 100001;
  std::mt19937_64 random_;
  std::function<Clock::time_point()> now_;
  std::function<void(const std::string&, const std::string&)> sendSms_;
  std::function<std::string()> makeCode_;
  std::function<void(const std::string&)> log_;
};

}  // namespace appserver
