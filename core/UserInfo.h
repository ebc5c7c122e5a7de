#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Observable.h"
#include "platform/foundation/UserDefaults.h"

namespace ombrix {

// The process-wide record of the user's account as this device knows it.
//
// Nine values survive a restart: tid, userId, level, deviceToken, the four profile texts
// and isBinding are written through to the user-defaults store at every accepted change,
// under keys equal to the property names, and their getters fall back on the store. All
// the rest lives in memory and is filled again by the next run's server replies.
//
// Every setter call is announced to the observers of its key, before and after, whether
// or not the value changed and whether or not the setter accepted it.
// Main thread only.
class UserInfo : public platform::Observable {
 public:
  using Json = platform::Json;
  using TextList = std::vector<std::string>;

  // The shared record, made on first use.
  static UserInfo& shareUserInfo();
  // Tests: forgets every held value (as a restarted process would) and goes back to the
  // standard store. Observers stay registered.
  static void resetSharedForTesting();

  UserInfo();

  // Kept ids, held as the caller gives them (the server may send numbers). A JSON null
  // counts as no value. Getter: the held value, else the one in the store.
  std::optional<Json> tid() const;
  void setTid(std::optional<Json> value);
  std::optional<Json> userId() const;
  void setUserId(std::optional<Json> value);
  std::optional<Json> level() const;
  void setLevel(std::optional<Json> value);
  std::optional<Json> deviceToken() const;
  void setDeviceToken(std::optional<Json> value);

  // The recommender id shipped in the app package ("user_info.txt").
  std::optional<std::string> recommendId();
  // Reads the package's recommender id again; true when one was read.
  bool checkRecommendId();

  std::optional<std::string> historyNotice() const { return historyNotice_; }
  void setHistoryNotice(std::optional<std::string> value);

  // Profile texts. Setters take what the caller has (a reply field may be anything):
  // anything that is not a text is ignored.
  std::optional<std::string> nickName() const;
  void setNickName(const std::optional<Json>& value);
  std::optional<std::string> phoneNumber() const;
  void setPhoneNumber(const std::optional<Json>& value);
  std::optional<std::string> qqNumber() const;
  void setQqNumber(const std::optional<Json>& value);
  std::optional<std::string> alipayNumber() const;
  void setAlipayNumber(const std::optional<Json>& value);

  int remainPoints() const { return remainPoints_; }
  void setRemainPoints(int value);
  int totalPoints() const { return totalPoints_; }
  void setTotalPoints(int value);
  int ktRate() const { return ktRate_; }
  void setKtRate(int value);
  int qbRate() const { return qbRate_; }
  void setQbRate(int value);
  int alipayRate() const { return alipayRate_; }
  void setAlipayRate(int value);
  int telpayRate() const { return telpayRate_; }
  void setTelpayRate(int value);
  int maxKTexchange() const { return maxKTexchange_; }
  void setMaxKTexchange(int value);

  std::optional<TextList> ktChargeList() const { return ktChargeList_; }
  void setKtChargeList(std::optional<TextList> value);
  std::optional<TextList> qbChargeList() const { return qbChargeList_; }
  void setQbChargeList(std::optional<TextList> value);
  std::optional<TextList> alipayChargeList() const { return alipayChargeList_; }
  void setAlipayChargeList(std::optional<TextList> value);
  std::optional<TextList> telChargeList() const { return telChargeList_; }
  void setTelChargeList(std::optional<TextList> value);

  // The one-time key of the last init or exchange reply.
  std::optional<std::string> valideKey() const { return valideKey_; }
  void setValideKey(std::optional<std::string> value);

  bool loginFail() const { return loginFail_; }
  void setLoginFail(bool value);
  // Read from the store at every call, so a change made there by anything else is seen.
  bool isBinding() const;
  void setIsBinding(bool value);
  bool shouldUnbind() const { return shouldUnbind_; }
  void setShouldUnbind(bool value);

  // The store the kept values go to: the standard store unless one was set.
  platform::UserDefaults& userDefaults() const;
  // nullptr: the standard store. The store must outlive its use here.
  void setUserDefaults(platform::UserDefaults* store);

  // Asks the store to write its contents to disk now.
  void storeUserInfo();

  // The package's "CFBundleVersion".
  std::optional<std::string> version() const;

 private:
  std::optional<Json> keptId(const std::optional<Json>& held, const std::string& key) const;
  void setKeptId(std::optional<Json>& held, const std::string& key, std::optional<Json> value);
  std::optional<std::string> profileText(const std::optional<std::string>& held, const std::string& key) const;
  void clearHeldValues();

  // Runs `change` between the before and after notices of `key`, with the getter's value
  // before and after as the old and new values.
  template <typename Getter, typename Change>
  void announce(const std::string& key, Getter getter, Change change);

  std::optional<Json> tid_;
  std::optional<Json> userId_;
  std::optional<std::string> recommendId_;
  std::optional<Json> level_;
  std::optional<std::string> historyNotice_;
  std::optional<std::string> nickName_;
  std::optional<std::string> phoneNumber_;
  std::optional<std::string> qqNumber_;
  std::optional<std::string> alipayNumber_;
  int remainPoints_ = 0;
  int totalPoints_ = 0;
  int ktRate_ = 0;
  int qbRate_ = 0;
  int alipayRate_ = 0;
  int telpayRate_ = 0;
  int maxKTexchange_ = 0;
  std::optional<TextList> ktChargeList_;
  std::optional<TextList> qbChargeList_;
  std::optional<TextList> alipayChargeList_;
  std::optional<TextList> telChargeList_;
  std::optional<std::string> valideKey_;
  std::optional<Json> deviceToken_;
  bool loginFail_ = false;
  bool isBinding_ = false;
  bool shouldUnbind_ = false;
  platform::UserDefaults* userDefaults_ = nullptr;
};

}  // namespace ombrix
