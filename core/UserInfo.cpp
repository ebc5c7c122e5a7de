/*
 * Keeps one shared account record whose setters all run through announce, so observers of a key
 * hear a before and an after notice built from that key's getter. Kept ids go through keptId and
 * setKeptId, profile texts through profileText and their own setters, and both write through to
 * the user-defaults store and ask it to write to disk; getters prefer the held value and fall back
 * on the store. The binding flag lives in the store alone, while counts, rates, charge lists and
 * keys stay in memory. The store in use can be swapped, and the test reset clears every held
 * value.
 */
#include "core/UserInfo.h"

#include <utility>

#include "core/Addition.h"
#include "core/TextForm.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/Utf8.h"

namespace ombrix {

namespace {

using platform::Json;

// Observers get plain JSON values; no value reads as null.
Json toJson(const std::optional<Json>& value) { return value ? *value : Json(nullptr); }
Json toJson(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
Json toJson(const std::optional<UserInfo::TextList>& value) { return value ? Json(*value) : Json(nullptr); }
Json toJson(int value) { return Json(value); }
Json toJson(bool value) { return Json(value); }

// A JSON null is no value, wherever it comes from.
std::optional<Json> withoutNull(std::optional<Json> value) {
  if (value && value->is_null()) return std::nullopt;
  return value;
}

}  // namespace

UserInfo& UserInfo::shareUserInfo() {
  // A function-local static: it is built on the first call, and the language makes that build
  // happen once even when threads race to it.
  static UserInfo shared;
  return shared;
}

void UserInfo::resetSharedForTesting() {
  UserInfo& shared = shareUserInfo();
  shared.clearHeldValues();
  // The field is set directly rather than through setUserDefaults, so no observer hears of the
  // switch back to the standard store.
  shared.userDefaults_ = nullptr;
}

UserInfo::UserInfo() = default;

void UserInfo::clearHeldValues() {
  tid_.reset();
  userId_.reset();
  // Dropping the cached recommender id makes the next recommendId() read the package again.
  recommendId_.reset();
  level_.reset();
  historyNotice_.reset();
  nickName_.reset();
  phoneNumber_.reset();
  qqNumber_.reset();
  alipayNumber_.reset();
  // A chained assignment: all seven counts and rates go back to 0.
  remainPoints_ = totalPoints_ = ktRate_ = qbRate_ = alipayRate_ = telpayRate_ = maxKTexchange_ = 0;
  ktChargeList_.reset();
  qbChargeList_.reset();
  alipayChargeList_.reset();
  telChargeList_.reset();
  valideKey_.reset();
  deviceToken_.reset();
  loginFail_ = isBinding_ = shouldUnbind_ = false;
}

template <typename Getter, typename Change>
void UserInfo::announce(const std::string& key, Getter getter, Change change) {
  // The old value comes through the getter, so for kept values it may come from the store: setTid
  // with no value while tid_ is empty and the store holds 5 announces 5 as old and null as new.
  const Json oldValue = toJson(getter());
  willChangeValueForKey(key, oldValue);
  change();
  // The getter is read again after the change, so the new value is what a reader now sees, not
  // what was passed in; a refused value announces the same old and new.
  didChangeValueForKey(key, oldValue, toJson(getter()));
}

// Store ------------------------------------------------------------------------------

platform::UserDefaults& UserInfo::userDefaults() const {
  return userDefaults_ != nullptr ? *userDefaults_ : platform::UserDefaults::standardUserDefaults();
}

void UserInfo::setUserDefaults(platform::UserDefaults* store) {
  // Both values sent are JSON nulls, so observers learn only that the store changed, not which one
  // is now in use.
  willChangeValueForKey("userDefaults", nullptr);
  userDefaults_ = store;
  didChangeValueForKey("userDefaults", nullptr, nullptr);
}

void UserInfo::storeUserInfo() { userDefaults().synchronize(); }

// Kept ids ---------------------------------------------------------------------------

std::optional<Json> UserInfo::keptId(const std::optional<Json>& held, const std::string& key) const {
  // A held value hides the store's, even when the store was changed or swapped since it was set.
  if (held) return held;
  return withoutNull(userDefaults().objectForKey(key));
}

void UserInfo::setKeptId(std::optional<Json>& held, const std::string& key, std::optional<Json> value) {
  // A JSON null is held as no value, and no value removes the key, so a later getter finds nothing
  // in memory or in the store.
  held = withoutNull(std::move(value));
  if (held) {
    userDefaults().setObject(*held, key);
  } else {
    userDefaults().removeObjectForKey(key);
  }
  // Every call reaches disk, whether it stored a value or removed one.
  storeUserInfo();
}

std::optional<Json> UserInfo::tid() const { return keptId(tid_, "tid"); }
void UserInfo::setTid(std::optional<Json> value) {
  // userId, level and deviceToken follow the same shape: announce around setKeptId under the key
  // of the same name.
  announce("tid", [this] { return tid(); }, [&] { setKeptId(tid_, "tid", std::move(value)); });
}

std::optional<Json> UserInfo::userId() const { return keptId(userId_, "userId"); }
void UserInfo::setUserId(std::optional<Json> value) {
  announce("userId", [this] { return userId(); }, [&] { setKeptId(userId_, "userId", std::move(value)); });
}

std::optional<Json> UserInfo::level() const { return keptId(level_, "level"); }
void UserInfo::setLevel(std::optional<Json> value) {
  announce("level", [this] { return level(); }, [&] { setKeptId(level_, "level", std::move(value)); });
}

std::optional<Json> UserInfo::deviceToken() const { return keptId(deviceToken_, "deviceToken"); }
void UserInfo::setDeviceToken(std::optional<Json> value) {
  announce("deviceToken", [this] { return deviceToken(); },
           [&] { setKeptId(deviceToken_, "deviceToken", std::move(value)); });
}

// Profile texts ----------------------------------------------------------------------

std::optional<std::string> UserInfo::profileText(const std::optional<std::string>& held,
                                                 const std::string& key) const {
  if (held) return held;
  // Only a text is a profile value; anything else found in the store reads as none.
  const auto stored = userDefaults().objectForKey(key);
  if (stored && stored->is_string()) return stored->get<std::string>();
  return std::nullopt;
}

std::optional<std::string> UserInfo::nickName() const { return profileText(nickName_, "nickName"); }
void UserInfo::setNickName(const std::optional<Json>& value) {
  announce("nickName", [this] { return nickName(); }, [&] {
    // Absent values and non-texts change nothing, so a nickname can be replaced but never cleared;
    // observers are still notified.
    if (!value || !value->is_string()) return;
    nickName_ = value->get<std::string>();
    userDefaults().setObject(*nickName_, "nickName");
    storeUserInfo();
  });
}

std::optional<std::string> UserInfo::phoneNumber() const { return profileText(phoneNumber_, "phoneNumber"); }
void UserInfo::setPhoneNumber(const std::optional<Json>& value) {
  announce("phoneNumber", [this] { return phoneNumber(); }, [&] {
    if (!value) {
      // No value clears the bound number, now and after a restart.
      phoneNumber_.reset();
      userDefaults().removeObjectForKey("phoneNumber");
      storeUserInfo();
      return;
    }
    // A JSON null is present but not a text, so it is ignored like a number; only an absent
    // optional clears the number.
    if (!value->is_string()) return;
    phoneNumber_ = value->get<std::string>();
    userDefaults().setObject(*phoneNumber_, "phoneNumber");
    storeUserInfo();
  });
}

std::optional<std::string> UserInfo::qqNumber() const { return profileText(qqNumber_, "qqNumber"); }
void UserInfo::setQqNumber(const std::optional<Json>& value) {
  announce("qqNumber", [this] { return qqNumber(); }, [&] {
    if (!value || !value->is_string()) return;
    qqNumber_ = value->get<std::string>();
    // An invalid number is held for this run but never kept, and it drops a kept one.
    if (validateQQNumber(qqNumber_)) {
      userDefaults().setObject(*qqNumber_, "qqNumber");
    } else {
      userDefaults().removeObjectForKey("qqNumber");
    }
    storeUserInfo();
  });
}

std::optional<std::string> UserInfo::alipayNumber() const { return profileText(alipayNumber_, "alipayNumber"); }
void UserInfo::setAlipayNumber(const std::optional<Json>& value) {
  announce("alipayNumber", [this] { return alipayNumber(); }, [&] {
    // Same rule as the QQ number, with validateAlipay deciding what is kept.
    if (!value || !value->is_string()) return;
    alipayNumber_ = value->get<std::string>();
    if (validateAlipay(alipayNumber_)) {
      userDefaults().setObject(*alipayNumber_, "alipayNumber");
    } else {
      userDefaults().removeObjectForKey("alipayNumber");
    }
    storeUserInfo();
  });
}

// Binding flag -----------------------------------------------------------------------

bool UserInfo::isBinding() const { return userDefaults().boolForKey("isBinding"); }
void UserInfo::setIsBinding(bool value) {
  // The getter reads the store, so the old and new values announced are the store's before and
  // after this write.
  announce("isBinding", [this] { return isBinding(); }, [&] {
    isBinding_ = value;
    userDefaults().setObject(Json(value), "isBinding");
    storeUserInfo();
  });
}

// Recommender id ---------------------------------------------------------------------

bool UserInfo::checkRecommendId() {
  // The held id is dropped first, so a failed re-read leaves no id rather than the earlier one.
  recommendId_.reset();
  const auto path = platform::Bundle::mainBundle().pathForResource("user_info", "txt");
  // No such resource in the package gives false.
  if (!path) return false;
  auto content = platform::FileReader::read(*path, platform::FileReader::documentBytes).bytes;
  if (!content) return false;
  // The package's text is read as UTF-8; bytes that are not UTF-8 make it unreadable.
  // The content is taken whole: a trailing line break is part of the id.
  if (!platform::isValidUtf8(*content)) return false;
  recommendId_ = std::move(*content);
  return true;
}

std::optional<std::string> UserInfo::recommendId() {
  // A read id is cached; a failed read is not, so each call tries the package again until one
  // succeeds.
  if (recommendId_) return recommendId_;
  if (checkRecommendId()) return recommendId_;
  return std::nullopt;
}

std::optional<std::string> UserInfo::version() const {
  // Read from the package's info at every call; nothing is held here.
  return textForm(platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion"));
}

// Plain held values ------------------------------------------------------------------

void UserInfo::setHistoryNotice(std::optional<std::string> value) {
  // Plain values are announced with the field itself as the getter and never touch the store, so
  // they are gone after a restart or clearHeldValues.
  announce("historyNotice", [this] { return historyNotice_; }, [&] { historyNotice_ = std::move(value); });
}

void UserInfo::setRemainPoints(int value) {
  announce("remainPoints", [this] { return remainPoints_; }, [&] { remainPoints_ = value; });
}
void UserInfo::setTotalPoints(int value) {
  announce("totalPoints", [this] { return totalPoints_; }, [&] { totalPoints_ = value; });
}
void UserInfo::setKtRate(int value) {
  announce("ktRate", [this] { return ktRate_; }, [&] { ktRate_ = value; });
}
void UserInfo::setQbRate(int value) {
  announce("qbRate", [this] { return qbRate_; }, [&] { qbRate_ = value; });
}
void UserInfo::setAlipayRate(int value) {
  announce("alipayRate", [this] { return alipayRate_; }, [&] { alipayRate_ = value; });
}
void UserInfo::setTelpayRate(int value) {
  announce("telpayRate", [this] { return telpayRate_; }, [&] { telpayRate_ = value; });
}
void UserInfo::setMaxKTexchange(int value) {
  announce("maxKTexchange", [this] { return maxKTexchange_; }, [&] { maxKTexchange_ = value; });
}

void UserInfo::setKtChargeList(std::optional<TextList> value) {
  announce("ktChargeList", [this] { return ktChargeList_; }, [&] { ktChargeList_ = std::move(value); });
}
void UserInfo::setQbChargeList(std::optional<TextList> value) {
  announce("qbChargeList", [this] { return qbChargeList_; }, [&] { qbChargeList_ = std::move(value); });
}
void UserInfo::setAlipayChargeList(std::optional<TextList> value) {
  announce("alipayChargeList", [this] { return alipayChargeList_; },
           [&] { alipayChargeList_ = std::move(value); });
}
void UserInfo::setTelChargeList(std::optional<TextList> value) {
  announce("telChargeList", [this] { return telChargeList_; }, [&] { telChargeList_ = std::move(value); });
}

void UserInfo::setValideKey(std::optional<std::string> value) {
  announce("valideKey", [this] { return valideKey_; }, [&] { valideKey_ = std::move(value); });
}

void UserInfo::setLoginFail(bool value) {
  announce("loginFail", [this] { return loginFail_; }, [&] { loginFail_ = value; });
}
void UserInfo::setShouldUnbind(bool value) {
  announce("shouldUnbind", [this] { return shouldUnbind_; }, [&] { shouldUnbind_ = value; });
}

}  // namespace ombrix
