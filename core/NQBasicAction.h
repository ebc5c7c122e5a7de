#pragma once
#include <functional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

namespace ombrix {

class NQClient;

// One request to the app server: a path (or a full address) and its fields. It checks
// that the network can be reached, sends itself through the shared client, and hands
// back the decoded reply of the expected kind (a dictionary or a list) or an error.
// Exactly one callback runs, once, on the main thread, unless the network check stops
// the request, in which case neither does.
class NQBasicAction {
 public:
  using ResultBlock = std::function<void(const platform::Json& result)>;
  using ErrorBlock = std::function<void(const platform::Error& error)>;

  // The error of a reply that is not of the expected kind, or empty.
  static constexpr const char* kJsonErrorDomain = "解析json错误";
  // The toast shown when a request cannot go out for want of a network.
  static constexpr const char* kNoNetworkTip = "亲！你网络有问题";

  // The shared client, JSON decoding on, an empty parameter dictionary.
  NQBasicAction();

  // Whether the request may be sent: always, but when the network is known to be
  // unreachable and the application has a key window; then the no-network toast shows.
  bool checkNetStatus();

  // POST; the reply must be a dictionary.
  void postRequestDictionaryResult(ResultBlock result, ErrorBlock error);
  // POST; the reply must be a list.
  void postRequestListResult(ResultBlock result, ErrorBlock error);
  // GET, the parameters in the query string; the reply must be a dictionary.
  void getRequestDictionaryResult(ResultBlock result, ErrorBlock error);
  // GET; the reply must be a list.
  void getRequestListResult(ResultBlock result, ErrorBlock error);

  const std::string& basicPath() const { return basicPath_; }
  void setBasicPath(std::string path) { basicPath_ = std::move(path); }
  // Text keys; texts or numbers as values.
  platform::Json& parameter() { return parameter_; }
  const platform::Json& parameter() const { return parameter_; }
  void setParameter(platform::Json parameter) { parameter_ = std::move(parameter); }
  long currentPage() const { return currentPage_; }
  void setCurrentPage(long page) { currentPage_ = page; }
  NQClient& client() const { return *client_; }
  void setClient(NQClient& client) { client_ = &client; }

 private:
  enum class Kind { dictionary, list };
  void send(bool post, Kind kind, ResultBlock result, ErrorBlock error);

  std::string basicPath_;
  platform::Json parameter_ = platform::Json::object();
  long currentPage_ = 0;
  NQClient* client_ = nullptr;
};

}  // namespace ombrix
