/*
 * Builds the app's server operations on top of NQBasicAction. Each operation starts from a copy of
 * the caller's dictionary, adds the user's tid and its own fields, and posts through the local
 * send helper. A reply of the expected kind goes to the operation's reply step. That step reads
 * fields with the reply-value helpers, updates the shared UserInfo, and calls the result block
 * with the reply, an error or both. A transport or kind failure runs the operation's own change,
 * shows the net-error toast, and calls back with the error alone.
 */
#include "core/NetAction.h"

#include <memory>
#include <string>

#include "core/Addition.h"
#include "core/NQBasicAction.h"
#include "core/ReplyValue.h"
#include "core/SystemUtilities.h"
#include "core/TextForm.h"
#include "core/TipView.h"
#include "core/UserInfo.h"
#include "platform/device/DeviceIdentifiers.h"
#include "platform/device/SerialNumber.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Settings.h"

namespace ombrix {
namespace {

using platform::Error;
using platform::Json;

// The caller's entries first; the operation's own fields replace same-named ones.
Json requestFields(const Json& dic) {
  Json fields = Json::object();
  // A caller value that is not a dictionary gives an empty field set rather than a failure.
  if (dic.is_object()) {
    for (const auto& [key, value] : dic.items()) fields[key] = value;
  }
  return fields;
}

void setIfHeld(Json& fields, const std::string& key, const std::optional<std::string>& value) {
  // An absent value leaves the field unset, so a caller field of the same name stays as it was
  // given.
  if (value) fields[key] = *value;
}

void addTid(Json& fields) { setIfHeld(fields, "tid", textForm(UserInfo::shareUserInfo().tid())); }

std::optional<std::string> bundleVersion() {
  return textForm(platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion"));
}

// An id or level held as the server gave it: a text, a number or a boolean; a list or a
// dictionary is no id, and null none.
std::optional<Json> idValue(const Json& reply, const std::string& key) {
  const Json* field = findReplyField(reply, key);
  if (field && (field->is_string() || field->is_number() || field->is_boolean())) return *field;
  return std::nullopt;
}

// Sends `path` with `fields` as POST and routes the outcome: the reply steps on a reply of
// the expected kind, else `onFailure` (the operation's own change), the net-error toast and
// the callback with the error alone.
void send(const std::string& path, Json fields, bool list, std::function<void()> onFailure,
          std::function<void(const Json&)> onReply, NetActionResultBlock result) {
  // The action is a local and ends when send returns; the pending request keeps only the
  // callbacks.
  NQBasicAction action;
  action.setBasicPath(path);
  action.setParameter(std::move(fields));
  auto failure = [onFailure = std::move(onFailure), result](const Error& error) {
    if (onFailure) onFailure();
    NetAction::handleNetError();
    if (result) result(std::nullopt, error);
  };
  if (list) {
    action.postRequestListResult(std::move(onReply), std::move(failure));
  } else {
    action.postRequestDictionaryResult(std::move(onReply), std::move(failure));
  }
}

void call(const NetActionResultBlock& result, std::optional<Json> reply, std::optional<Error> error) {
  if (result) result(std::move(reply), std::move(error));
}

}  // namespace

// The text comes from "message", else from "errorMessage". A toast shows only when the reply
// carried one of them; otherwise the Error gets the unknown-error text. The status becomes the
// error code.
Error NetAction::handleError(const Json& reply) {
  std::optional<std::string> text = textValue(reply, "message");
  if (!text) text = textValue(reply, "errorMessage");
  const int status = integerValue(reply, "status");
  if (text) {
    TipView::showSoftTip(*text);
  } else {
    text = kUnknownErrorText;
  }
  return Error{kNullErrorDomain, status, text};
}

void NetAction::handleNetError() { TipView::showSoftTip(std::string(kNetErrorTip)); }

void NetAction::init(const Json& dic, NetActionResultBlock result) {
  UserInfo& user = UserInfo::shareUserInfo();
  Json fields = requestFields(dic);
  addTid(fields);
  if (user.checkRecommendId()) setIfHeld(fields, "recommendId", user.recommendId());
  setIfHeld(fields, "deviceToken", textForm(user.deviceToken()));
  setIfHeld(fields, "sn", platform::SerialNumber::read());
  setIfHeld(fields, "version", bundleVersion());
  // "ios" replaces any type the caller passed.
  fields["type"] = "ios";
  // Below system version 7.0, imei comes from macaddress and imsi from the cross-application
  // identifier. From 7.0 on, imsi comes from getIOS7IDFA and imei from getIOS7IDFV. A helper that
  // gives nothing leaves its field out.
  if (platform::SystemVersion::current() < 7.0) {
    setIfHeld(fields, "imei", SystemUtilities::macaddress());
    setIfHeld(fields, "imsi", platform::DeviceIdentifiers::crossApplicationIdentifier());
  } else {
    setIfHeld(fields, "imsi", SystemUtilities::getIOS7IDFA());
    setIfHeld(fields, "imei", SystemUtilities::getIOS7IDFV());
  }

  auto onReply = [result](const Json& reply) {
    UserInfo& info = UserInfo::shareUserInfo();
    // The key of every reply is passed on before the status check, including the key of a refused
    // reply.
    info.setValideKey(textValue(reply, "key"));
    const int status = integerValue(reply, "status");
    // Only statuses 0, 2 and 3 succeed. For example, status 1 goes to handleError, and the
    // callback gets the reply together with that error.
    if (status != 0 && status != 2 && status != 3) {
      call(result, reply, handleError(reply));
      return;
    }
    // A reply without a usable uname leaves the user id as it was: a made-up id would be
    // handed to the ad networks and credit nobody.
    if (auto uname = textValue(reply, "uname")) info.setUserId(Json(*uname));
    info.setKtRate(integerValue(reply, "ktRate"));
    info.setQbRate(integerValue(reply, "qbRate"));
    info.setAlipayRate(integerValue(reply, "alipayRate"));
    info.setTelpayRate(integerValue(reply, "telpayRate"));
    info.setMaxKTexchange(integerValue(reply, "maxKTexchange"));
    // A successful reply clears the flag that this request's failure path sets.
    info.setLoginFail(false);
    // A tid already held is kept; the server's tid is taken only when none is held.
    if (!info.tid()) info.setTid(idValue(reply, "tid"));
    call(result, reply, std::nullopt);
  };
  send("init", std::move(fields), false, [] { UserInfo::shareUserInfo().setLoginFail(true); }, std::move(onReply),
       std::move(result));
}

void NetAction::getHistory(const Json& dic, NetActionResultBlock result) {
  Json fields = requestFields(dic);
  addTid(fields);
  auto onReply = [result](const Json& reply) {
    UserInfo& info = UserInfo::shareUserInfo();
    // After a failed init, each history reply fails here, before any of its fields is read.
    if (info.loginFail()) {
      call(result, std::nullopt, Error{kLoginFailedDomain, 0, std::nullopt});
      return;
    }
    info.setRemainPoints(integerValue(reply, "points"));
    info.setTotalPoints(integerValue(reply, "totalPoints"));
    info.setLevel(idValue(reply, "level"));
    info.setHistoryNotice(textValue(reply, "announcement"));
    // The records are copied once, into the callback's argument: a history may be long.
    const Json* records = findReplyField(reply, "records");
    if (records != nullptr && records->is_array()) {
      call(result, *records, std::nullopt);
    } else {
      // The points, level and notice above are already updated when the records list is missing.
      call(result, std::nullopt, Error{kDataNullDomain, 0, std::string("没有数据")});
    }
  };
  send("history", std::move(fields), false, nullptr, std::move(onReply), std::move(result));
}

void NetAction::exchangeScore(const Json& dic, NetActionResultBlock result) {
  Json fields = requestFields(dic);
  addTid(fields);
  // With no one-time key held there is nothing to sign: the request goes without
  // verifyCode, the server refuses it, and its reply brings the key for the next try.
  setIfHeld(fields, "verifyCode", MD5withSalt(UserInfo::shareUserInfo().valideKey()));
  auto onReply = [result](const Json& reply) {
    UserInfo& info = UserInfo::shareUserInfo();
    // The key is replaced from each reply, so the next exchange signs with the key this reply
    // brought.
    info.setValideKey(textValue(reply, "key"));
    const int status = integerValue(reply, "status");
    // With status 0, a failed init still passes the reply on, but with error code 2. Status 2 is
    // an account error, and any other status goes through handleError.
    if (status == 0) {
      if (info.loginFail()) {
        call(result, reply, Error{kLoginFaileDomain, 2, std::string("登陆不成功，无法兑换")});
      } else {
        call(result, reply, std::nullopt);
      }
    } else if (status == 2) {
      call(result, reply, Error{kAccountNullDomain, 2, std::string("请注册账号")});
    } else {
      call(result, reply, handleError(reply));
    }
  };
  send("exchange", std::move(fields), false, nullptr, std::move(onReply), std::move(result));
}

void NetAction::bindingPhone(const Json& dic, NetActionResultBlock result) {
  Json fields = requestFields(dic);
  addTid(fields);
  auto onReply = [result](const Json& reply) {
    UserInfo& info = UserInfo::shareUserInfo();
    // A non-zero errorCode marks the phone unbound, and the status is then not read.
    if (integerValue(reply, "errorCode") != 0) {
      info.setIsBinding(false);
      call(result, reply, handleError(reply));
      return;
    }
    const auto status = exactText(reply, "status");
    // Only the exact texts "N" and "Y" change the binding; any other status leaves it as it was
    // and still reports success.
    if (status == "N") info.setIsBinding(false);
    if (status == "Y") info.setIsBinding(true);
    call(result, reply, std::nullopt);
  };
  // A failed transport or a reply of the wrong kind also marks the phone unbound.
  send("setInfo", std::move(fields), false, [] { UserInfo::shareUserInfo().setIsBinding(false); },
       std::move(onReply), std::move(result));
}

void NetAction::updateVersion(const Json& dic, NetActionResultBlock result) {
  Json fields = requestFields(dic);
  addTid(fields);
  // The bundle version replaces the caller's version only when the bundle has one.
  setIfHeld(fields, "version", bundleVersion());
  fields["type"] = "ios";
  auto onReply = [result](const Json& reply) {
    if (integerValue(reply, "errorCode") != 0) {
      call(result, reply, handleError(reply));
    } else {
      call(result, reply, std::nullopt);
    }
  };
  send("isUpdate", std::move(fields), false, nullptr, std::move(onReply), std::move(result));
}

void NetAction::getMobileChargeList(const Json& dic, NetActionResultBlock result) {
  Json fields = requestFields(dic);
  // No tid is added here, and the list is passed on as it came, without a status check.
  auto onReply = [result](const Json& list) { call(result, list, std::nullopt); };
  send(platform::Settings::current().priceListUrl, std::move(fields), true, nullptr, std::move(onReply),
       std::move(result));
}

}  // namespace ombrix
