#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpReply.h"
#include "platform/net/HttpTask.h"
#include "platform/net/NetworkReachability.h"

namespace platform {

// An HTTP client on one base address. Requests run concurrently on a worker thread of
// libcurl's multi interface; every callback arrives on the run loop (the main one unless
// told otherwise), and exactly one of a request's two callbacks runs, once, unless the
// request is cancelled or the client is destroyed first.
//
// A request succeeds only with an HTTP status of 200 to 299 and, while JSON decoding is
// on, a media type among `jsonContentTypes()` and a body that decodes as JSON (an empty
// body gives no object). Everything else fails with the client's own error (HttpError.h).
// The client is used from the run loop's thread only.
class HttpClient {
 public:
  using Success = std::function<void(const HttpReply& reply)>;
  using Failure = std::function<void(const Error& error)>;

  static constexpr std::size_t kDefaultMaximumReplySize = 16u * 1024u * 1024u;
  static Duration defaultTimeout() { return seconds(30.0); }

  struct Options {
    // Watch the base address's host from creation on (the phone's client does).
    bool monitorReachability = true;
    // Where callbacks and reachability reports are delivered; null for the main run loop.
    RunLoop* loop = nullptr;
    // Decides reachability; empty for NetworkReachability::probeHost.
    NetworkReachability::Probe reachabilityProbe;
  };

  explicit HttpClient(std::string baseUrl);
  HttpClient(std::string baseUrl, Options options);
  virtual ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const std::string& baseUrl() const { return baseUrl_; }
  // A full address ("scheme://...") unchanged; otherwise the base address, "/" and the path.
  std::string urlForPath(const std::string& path) const;
  static bool isFullAddress(const std::string& path);

  // The header goes out with every later request; no value removes it. Names and values
  // holding line breaks are refused (false), so no request can be split by a header.
  bool setDefaultHeader(const std::string& name, std::optional<std::string> value);
  std::optional<std::string> defaultHeader(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& defaultHeaders() const { return headers_; }

  void setDecodesJson(bool decodes) { decodesJson_ = decodes; }
  bool decodesJson() const { return decodesJson_; }
  // The media types decoded as JSON: application/json, text/json, text/javascript,
  // text/plain, text/html. A constant table: the worker thread reads it, also at exit.
  static std::span<const std::string_view> jsonContentTypes();

  void setTimeout(Duration timeout) { timeout_ = timeout; }
  Duration timeout() const { return timeout_; }
  void setMaximumReplySize(std::size_t bytes) { maximumReplySize_ = bytes; }
  std::size_t maximumReplySize() const { return maximumReplySize_; }

  // POST with the parameters form-encoded in UTF-8 as the body.
  HttpTask post(const std::string& path, const Json& parameters, Success success, Failure failure);
  // GET with the parameters appended to the address as a query string.
  HttpTask get(const std::string& path, const Json& parameters, Success success, Failure failure);

  NetworkReachability& reachability() { return *reachability_; }
  const NetworkReachability& reachability() const { return *reachability_; }
  NetworkReachabilityStatus networkReachabilityStatus() const { return reachability_->status(); }

  // Requests whose callbacks have not run yet.
  std::size_t pendingRequestCount() const;
  // The pending requests of every client in the process, on any run loop: what a wait for
  // the app's replies watches. A reply's callback that sends the next request keeps it above
  // zero, since the next one is counted before the callback returns.
  static std::size_t pendingRequestCountOfAllClients();
  // The requests of every client in the process that have ended without an answer so far: no
  // reply came (a time-out, a connection refused or lost, a host not found). A reply with an
  // error status, or one the client cannot use, is an answer; a cancelled request is neither.
  static std::size_t unansweredRequestCountOfAllClients();
  // Runs `loop` until no client of the process has a request out and what the last replies
  // posted has run too (a request that sends leaves the wait going), until `bound` passes,
  // or until a quit is asked for. True when no request is out at its end.
  static bool runUntilNoRequestIsOut(RunLoop& loop, Duration bound);
  // Cancels every pending request: none of their callbacks will run.
  void cancelAllRequests();

 private:
  class Core;

  HttpTask send(bool post, const std::string& path, const Json& parameters, Success success, Failure failure);

  std::string baseUrl_;
  RunLoop& loop_;
  std::vector<std::pair<std::string, std::string>> headers_;
  bool decodesJson_ = true;
  Duration timeout_ = defaultTimeout();
  std::size_t maximumReplySize_ = kDefaultMaximumReplySize;
  std::shared_ptr<Core> core_;
  std::unique_ptr<NetworkReachability> reachability_;
};

}  // namespace platform
