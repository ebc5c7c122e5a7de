#pragma once
#include <functional>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

namespace ombrix {

// The completion of every server call: the decoded reply (a dictionary, or a list for the
// history records and the price list) and an error; no error means success. A refusal by
// the server gives the reply and an error (for history, only the error); a transport
// failure or a reply of the wrong kind gives only the error.
using NetActionResultBlock =
    std::function<void(std::optional<platform::Json> reply, std::optional<platform::Error> error)>;

// The app's whole protocol with its server: one class operation per request. Each takes
// the caller's fields (a dictionary, or null for none), adds its own, posts the request,
// turns the reply into changes of UserInfo and into an error where the server refuses, and
// calls `result` on the main thread. When the network is known to be unreachable nothing
// is sent and `result` is never called.
class NetAction {
 public:
  NetAction() = delete;

  // Error domains.
  static constexpr const char* kNullErrorDomain = "NSNullError";        // a refusal with the server's text
  static constexpr const char* kAccountNullDomain = "NSAccountNull";    // exchange: no account registered
  static constexpr const char* kLoginFaileDomain = "NSLoginFaile";      // exchange while the login failed
  static constexpr const char* kLoginFailedDomain = "登陆失败";          // history while the login failed
  static constexpr const char* kDataNullDomain = "NSDataNull";          // history without records
  static constexpr const char* kUnknownErrorText = "未知错误";
  static constexpr const char* kNetErrorTip = "网络错误";

  // "init": the ids, device facts and version; takes the one-time key, the user id, the
  // rates and, while none is held, tid.
  static void init(const platform::Json& dic, NetActionResultBlock result);
  // "history": the balance, level and notice; the callback gets the `records` list.
  static void getHistory(const platform::Json& dic, NetActionResultBlock result);
  // "exchange": `account`, `points` and `type` from the caller, signed with the one-time key.
  static void exchangeScore(const platform::Json& dic, NetActionResultBlock result);
  // "setInfo": `actionCode` and the action's fields from the caller.
  static void bindingPhone(const platform::Json& dic, NetActionResultBlock result);
  // "isUpdate": the version.
  static void updateVersion(const platform::Json& dic, NetActionResultBlock result);
  // The phone top-up price list for `mobile`, from the price-list address; no tid.
  static void getMobileChargeList(const platform::Json& dic, NetActionResultBlock result);

  // The refusal error of a reply: code `status`, the reply's text (shown as a toast when
  // there is one) or "未知错误".
  static platform::Error handleError(const platform::Json& reply);
  // The toast of a transport failure.
  static void handleNetError();
};

}  // namespace ombrix
