#pragma once
// A scriptable HTTP server on 127.0.0.1 for tests: it listens on an ephemeral port,
// records every request and answers each path as the test says. Thread-safe.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"

namespace testsupport {

struct RecordedRequest {
  std::string method;
  std::string path;   // decoded, without the query
  std::string target; // as sent: path and query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int remotePort = 0;  // the client's end of the connection it came on
  // Decoded form fields: those of the query, then those of a form-encoded body.
  std::multimap<std::string, std::string> form;

  // Case-insensitive; the first header of that name.
  std::optional<std::string> header(std::string_view name) const;
  // The first field of that name.
  std::optional<std::string> field(const std::string& name) const;
  bool hasField(const std::string& name) const { return form.count(name) != 0; }
};

// Holds the replies that carry it until the test opens it, so that a test sees the state
// the app is in while a request is out, however fast the reply would otherwise come; the
// test then opens the gate when it has looked. Stopping the server lets the replies held
// go at once (as 503s). Thread-safe; shared by the replies that carry it.
class ReplyGate {
 public:
  ReplyGate() = default;
  ReplyGate(const ReplyGate&) = delete;
  ReplyGate& operator=(const ReplyGate&) = delete;

  // Lets the replies held go; later ones pass without waiting.
  void open();
  bool isOpen() const;
  // Waits (real time) until `count` requests have reached the gate, held there or through it.
  bool waitForArrivals(std::size_t count, std::chrono::milliseconds timeout) const;
  // Waits (real time) until `count` replies have gone through the open gate to be sent.
  bool waitForPassed(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  friend class FakeServer;
  // Waits until the gate opens (true) or `stopping` turns true first (false).
  bool pass(const std::atomic<bool>& stopping);
  // Wakes the replies held, so that they look at `stopping` again.
  void wake();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool open_ = false;
  std::size_t arrivals_ = 0;
  std::size_t passed_ = 0;
};

struct FakeReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Real time to wait before answering; cut short when the server stops.
  std::chrono::milliseconds delay{0};
  // Held at this gate until the test opens it (after any delay); cut short when the server stops.
  std::shared_ptr<ReplyGate> gate;
  // Sends the status line, the headers and half the body, then closes the connection.
  bool dropConnection = false;
  // Sends the body in chunks, without a Content-Length.
  bool chunked = false;
  // Reads the request, then closes its connection without a byte of reply.
  bool closeWithoutReply = false;

  static FakeReply json(const platform::Json& value, int status = 200);
  static FakeReply text(std::string body, std::string contentType = "text/plain", int status = 200);
  // This reply, held at `gate` until the test opens it.
  FakeReply heldAt(std::shared_ptr<ReplyGate> gate) const;
  // Sends the client on to `location` (a full address or a path on this server).
  static FakeReply redirect(std::string location, int status = 302);
};

class FakeServer {
 public:
  enum class Connections {
    closeEach,  // "Connection: close" on every reply: stopping never waits for a client
    keepAlive,  // clients may send further requests on a connection
  };

  explicit FakeServer(Connections connections = Connections::closeEach);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  // The full address of `path` on this server.
  std::string url(const std::string& path) const;

  // Every request to `path` ("init" and "/init" name the same path) gets `reply`.
  void reply(const std::string& path, FakeReply reply);
  // Requests to `path` get these replies in order; the last one repeats.
  void replySequence(const std::string& path, std::vector<FakeReply> replies);
  // The reply to paths without one of their own (404, text/plain, unless set).
  void setFallback(FakeReply reply);

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(const std::string& path) const;
  std::size_t requestCount() const;
  std::optional<RecordedRequest> lastRequest() const;
  // Waits (real time) until at least `count` requests have arrived.
  bool waitForRequestCount(std::size_t count, std::chrono::milliseconds timeout) const;
  void clearRequests();

  // Stops listening and cuts every delay and hold short; the destructor does it too.
  void stop();

 private:
  struct Impl;
  static std::string normalised(const std::string& path);
  FakeReply replyFor(const std::string& path);
  void record(RecordedRequest request);
  // Waits for `delay` or until the server stops; false when it stopped.
  bool pause(std::chrono::milliseconds delay);
  // Holds a reply at `gate` until it opens (true) or the server stops (false).
  bool hold(const std::shared_ptr<ReplyGate>& gate);

  std::unique_ptr<Impl> impl_;
  int port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::atomic<bool> stopping_{false};
  // The gates replies are held at now, once for each reply held.
  std::vector<std::shared_ptr<ReplyGate>> holding_;
  std::map<std::string, std::vector<FakeReply>> replies_;
  std::map<std::string, std::size_t> served_;
  FakeReply fallback_;
  std::vector<RecordedRequest> requests_;
};

// A port on 127.0.0.1 that is bound but not listening: every connection to it is refused
// for as long as this object lives, and no other program can take the port meanwhile.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }
  std::string baseUrl() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
