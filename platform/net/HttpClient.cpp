#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <unordered_map>

#include "platform/foundation/Ascii.h"
#include "platform/foundation/SystemLog.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/JsonReplyDecoder.h"
#include "platform/net/MediaType.h"

namespace platform {
namespace {

constexpr std::string_view kLogSender = "HttpClient";

// Constant-initialised and never destroyed, unlike a static container: the worker thread of
// a client that is itself a static may still read it while the process exits.
constexpr std::string_view kJsonContentTypes[] = {"application/json", "text/json", "text/javascript", "text/plain",
                                                  "text/html"};

// The pending requests of every client; clients of other run loops change it from theirs.
// Constant-initialised and trivially destroyed, like the table above, for clients that are
// statics themselves.
constinit std::atomic<std::size_t> pendingInProcess{0};
// The requests of every client that have ended without an answer, as `pendingInProcess` is kept.
constinit std::atomic<std::size_t> unansweredInProcess{0};

struct Result {
  std::optional<HttpReply> reply;
  std::optional<Error> error;
  // Whether the server's reply came whole, whatever it said; a reply too large to take counts.
  bool answered = true;
};

bool hasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The address without its query, for log lines: queries may carry account fields.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

Error transportError(const CurlWorker::Outcome& outcome, std::size_t maximumReplySize) {
  const auto code = static_cast<CURLcode>(outcome.curlCode);
  const std::string detail = outcome.errorText.empty() ? std::string() : " (" + outcome.errorText + ")";
  if (outcome.closedBeforeReply) {
    return makeHttpError(HttpErrorCode::connectionLost, "The network connection was lost before the server replied.");
  }
  if (outcome.replyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return makeHttpError(HttpErrorCode::replyTooLarge,
                         "The server's reply is larger than " + std::to_string(maximumReplySize) + " bytes.");
  }
  switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return makeHttpError(HttpErrorCode::badUrl, "The request's address cannot be used" + detail + ".");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return makeHttpError(HttpErrorCode::cannotFindHost, "The server's host name could not be found" + detail + ".");
    case CURLE_COULDNT_CONNECT:
      return makeHttpError(HttpErrorCode::cannotConnectToHost, "Could not connect to the server" + detail + ".");
    case CURLE_OPERATION_TIMEDOUT:
      return makeHttpError(HttpErrorCode::timedOut, "The request timed out.");
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return makeHttpError(HttpErrorCode::connectionLost, "The network connection was lost" + detail + ".");
    default:
      return makeHttpError(HttpErrorCode::transportFailure, "The request failed" + detail + ".");
  }
}

Result interpret(CurlWorker::Outcome outcome, const std::string& url, bool decodesJson, std::size_t maximumReplySize) {
  if (outcome.curlCode != CURLE_OK) {
    Error error = transportError(outcome, maximumReplySize);
    // Of the transfer's failures only a reply too large to take came from the server.
    const bool answered = isHttpError(error, HttpErrorCode::replyTooLarge);
    return {std::nullopt, std::move(error), answered};
  }
  if (outcome.statusCode < 200 || outcome.statusCode > 299) {
    return {std::nullopt, makeHttpError(HttpErrorCode::badServerResponse,
                                        "Request failed with HTTP status " + std::to_string(outcome.statusCode) + ".")};
  }
  HttpReply reply;
  // Without a redirect the address stays as the caller wrote it, not as libcurl normalised it.
  reply.url = outcome.redirectedUrl.empty() ? url : std::move(outcome.redirectedUrl);
  reply.statusCode = outcome.statusCode;
  reply.contentType = std::move(outcome.contentType);
  reply.mediaType = mediaTypeOf(reply.contentType);
  reply.body = std::move(outcome.body);
  if (decodesJson) {
    const auto accepted = HttpClient::jsonContentTypes();
    if (std::find(accepted.begin(), accepted.end(), reply.mediaType) == accepted.end()) {
      const std::string shown = reply.mediaType.empty() ? std::string("none") : "\"" + reply.mediaType + "\"";
      return {std::nullopt, makeHttpError(HttpErrorCode::unacceptableContentType,
                                          "Request failed: unacceptable content type " + shown + ".")};
    }
    auto decoded = JsonReplyDecoder::decode(reply.body);
    if (decoded.error) return {std::nullopt, std::move(decoded.error)};
    reply.json = std::move(decoded.value);
  }
  return {std::move(reply), std::nullopt};
}

}  // namespace

// The main-thread side of the client: the callbacks of pending requests, and the worker.
// Deliveries hold it only weakly, so nothing is delivered once the client is gone.
class HttpClient::Core : public HttpTask::Canceller {
 public:
  struct Pending {
    Success success;
    Failure failure;
    std::uint64_t transferId = 0;
  };

  ~Core() override { pendingInProcess -= pending.size(); }

  void add(std::uint64_t id, Pending callbacks) {
    pending.emplace(id, std::move(callbacks));
    ++pendingInProcess;
  }

  // The request's callbacks, no longer pending.
  std::optional<Pending> take(std::uint64_t id) {
    const auto found = pending.find(id);
    if (found == pending.end()) return std::nullopt;
    Pending callbacks = std::move(found->second);
    pending.erase(found);
    --pendingInProcess;
    return callbacks;
  }

  void cancelTask(std::uint64_t id) override {
    if (auto callbacks = take(id)) worker.cancel(callbacks->transferId);
  }

  bool isPending(std::uint64_t id) const override { return pending.count(id) != 0; }

  void deliver(std::uint64_t id, Result result) {
    auto callbacks = take(id);
    if (!callbacks) return;  // cancelled meanwhile
    if (!result.answered) ++unansweredInProcess;
    if (result.error) {
      if (callbacks->failure) callbacks->failure(*result.error);
    } else if (callbacks->success) {
      callbacks->success(*result.reply);
    }
  }

  // Changed only through `add` and `take`, which keep the process's count with it.
  std::unordered_map<std::uint64_t, Pending> pending;
  std::uint64_t nextId = 1;
  CurlWorker worker;  // last: joined first, before the callbacks go
};

HttpClient::HttpClient(std::string baseUrl) : HttpClient(std::move(baseUrl), Options{}) {}

HttpClient::HttpClient(std::string baseUrl, Options options)
    : baseUrl_(std::move(baseUrl)),
      loop_(options.loop != nullptr ? *options.loop : RunLoop::main()),
      core_(std::make_shared<Core>()),
      reachability_(std::make_unique<NetworkReachability>(NetworkReachability::hostOfUrl(baseUrl_),
                                                          std::move(options.reachabilityProbe),
                                                          NetworkReachability::defaultPeriod(), loop_)) {
  if (options.monitorReachability) reachability_->startMonitoring();
}

HttpClient::~HttpClient() {
  reachability_.reset();
  core_.reset();
}

bool HttpClient::isFullAddress(const std::string& path) {
  const auto separator = path.find("://");
  if (separator == std::string::npos || separator == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(path[0]))) return false;
  return std::all_of(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(separator), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

std::string HttpClient::urlForPath(const std::string& path) const {
  if (isFullAddress(path)) return path;
  std::string url = baseUrl_;
  while (!url.empty() && url.back() == '/') url.pop_back();
  std::string_view relative = path;
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  url += '/';
  url += relative;
  return url;
}

bool HttpClient::setDefaultHeader(const std::string& name, std::optional<std::string> value) {
  if (name.empty() || hasLineBreakOrNul(name) || name.find(':') != std::string::npos) return false;
  if (value && hasLineBreakOrNul(*value)) return false;
  const auto found = std::find_if(headers_.begin(), headers_.end(),
                                  [&](const auto& header) { return equalsIgnoringAsciiCase(header.first, name); });
  if (!value) {
    if (found != headers_.end()) headers_.erase(found);
  } else if (found != headers_.end()) {
    found->second = std::move(*value);
  } else {
    headers_.emplace_back(name, std::move(*value));
  }
  return true;
}

std::optional<std::string> HttpClient::defaultHeader(const std::string& name) const {
  const auto found = std::find_if(headers_.begin(), headers_.end(),
                                  [&](const auto& header) { return equalsIgnoringAsciiCase(header.first, name); });
  if (found == headers_.end()) return std::nullopt;
  return found->second;
}

std::span<const std::string_view> HttpClient::jsonContentTypes() { return kJsonContentTypes; }

HttpTask HttpClient::post(const std::string& path, const Json& parameters, Success success, Failure failure) {
  return send(true, path, parameters, std::move(success), std::move(failure));
}

HttpTask HttpClient::get(const std::string& path, const Json& parameters, Success success, Failure failure) {
  return send(false, path, parameters, std::move(success), std::move(failure));
}

HttpTask HttpClient::send(bool post, const std::string& path, const Json& parameters, Success success,
                          Failure failure) {
  CurlWorker::Transfer transfer;
  transfer.post = post;
  transfer.timeout = timeout_;
  transfer.maxReplySize = maximumReplySize_;
  std::string form = formEncode(parameters);
  transfer.url = post ? urlForPath(path) : appendQuery(urlForPath(path), form);
  for (const auto& [name, value] : headers_) {
    if (post && equalsIgnoringAsciiCase(name, "Content-Type")) continue;
    transfer.headers.push_back(name + ": " + value);
  }
  if (post) {
    transfer.headers.emplace_back("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    transfer.body = std::move(form);
  }

  const std::uint64_t id = core_->nextId++;
  const std::weak_ptr<Core> weakCore = core_;
  RunLoop* loop = &loop_;
  const bool decodes = decodesJson_;
  const std::size_t maximumReplySize = maximumReplySize_;
  const std::string url = transfer.url;
  const char* method = post ? "POST" : "GET";

  // Runs on the worker thread: interprets the outcome there (JSON decoding included) and
  // hands the result to the run loop. It touches nothing but the outcome, constant tables and
  // the loop, which outlives the client: the client may be a static whose worker still runs
  // while the process exits and other statics are gone. A failure is logged on the loop.
  auto completion = [weakCore, loop, id, decodes, maximumReplySize, url, method](CurlWorker::Outcome outcome) {
    Result result = interpret(std::move(outcome), url, decodes, maximumReplySize);
    loop->post([weakCore, id, url, method, result = std::move(result)]() mutable {
      if (result.error) {
        SystemLog::log(kLogSender, std::string(method) + " " + withoutQuery(url) + " failed: " +
                                       result.error->localizedDescription());
      }
      if (auto core = weakCore.lock()) core->deliver(id, std::move(result));
    });
  };
  const auto transferId = core_->worker.submit(std::move(transfer), std::move(completion));
  core_->add(id, Core::Pending{std::move(success), std::move(failure), transferId});
  return HttpTask(core_, id);
}

std::size_t HttpClient::pendingRequestCount() const { return core_->pending.size(); }

std::size_t HttpClient::pendingRequestCountOfAllClients() { return pendingInProcess.load(); }

std::size_t HttpClient::unansweredRequestCountOfAllClients() { return unansweredInProcess.load(); }

bool HttpClient::runUntilNoRequestIsOut(RunLoop& loop, Duration bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  const auto noneOut = [] { return pendingInProcess.load() == 0; };
  for (;;) {
    const auto left = std::max(deadline - std::chrono::steady_clock::now(), Duration::zero());
    if (!loop.runUntil([&] { return noneOut() || loop.isQuitRequested(); }, left) || loop.isQuitRequested()) {
      return noneOut();
    }
    // What the last handlers posted runs too; a request it sends keeps the wait going.
    loop.pump();
    if (noneOut()) return true;
  }
}

void HttpClient::cancelAllRequests() {
  std::vector<std::uint64_t> ids;
  ids.reserve(core_->pending.size());
  for (const auto& entry : core_->pending) ids.push_back(entry.first);
  for (auto id : ids) core_->cancelTask(id);
}

}  // namespace platform
