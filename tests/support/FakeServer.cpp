#include "tests/support/FakeServer.h"

#include "platform/foundation/Ascii.h"
#include "platform/net/FormEncoding.h"

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// emplace keeps duplicate keys, and the caller parses the query before the body, so query pairs go
// in first.
void parseForm(std::string_view text, std::multimap<std::string, std::string>& into) {
  for (auto& [key, value] : platform::formDecodePairs(text)) into.emplace(std::move(key), std::move(value));
}

// Only IPv4 addresses give a port; anything else gives -1, which never equals a real port, so the
// caller passes over such sockets.
int portOf(const sockaddr_storage& address) {
  if (address.ss_family != AF_INET) return -1;
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// Ends the server's side of the connection between `serverPort` and the client's
// `clientPort`, so that the client reads the end of the stream before any reply. The
// library gives a handler no access to its socket: it is found among the process's open
// descriptors. The descriptor stays open for the library to close; what it then writes
// fails (SIGPIPE is ignored).
void shutDownConnection(int serverPort, int clientPort) {
  std::error_code error;
  // If /proc/self/fd cannot be read, the error overload leaves the loop empty and nothing is shut
  // down; entries whose names are not numbers are skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    const std::string name = entry.path().filename().string();
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    // Descriptors that are not sockets fail getsockname, and the listening socket fails
    // getpeername, so neither is matched.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
      continue;
    }
    // A client socket in this same process has the two ports the other way round, so only the
    // server's accepted socket for that client matches.
    if (portOf(local) == serverPort && portOf(peer) == clientPort) {
      ::shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}

}  // namespace

// A linear scan in arrival order, so the first header of that name wins.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (platform::equalsIgnoringAsciiCase(key, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::field(const std::string& name) const {
  const auto found = form.find(name);
  if (found == form.end()) return std::nullopt;
  return found->second;
}

FakeReply FakeReply::json(const platform::Json& value, int status) {
  FakeReply reply;
  reply.status = status;
  reply.contentType = "application/json";
  reply.body = value.dump();
  return reply;
}

FakeReply FakeReply::text(std::string body, std::string contentType, int status) {
  FakeReply reply;
  reply.status = status;
  reply.contentType = std::move(contentType);
  reply.body = std::move(body);
  return reply;
}

FakeReply FakeReply::redirect(std::string location, int status) {
  FakeReply reply = text("", "text/plain", status);
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

// The gate is shared, so one open() releases every reply that carries it.
FakeReply FakeReply::heldAt(std::shared_ptr<ReplyGate> gate) const {
  FakeReply reply = *this;
  reply.gate = std::move(gate);
  return reply;
}

void ReplyGate::open() {
  {
    std::lock_guard lock(mutex_);
    open_ = true;
  }
  changed_.notify_all();
}

bool ReplyGate::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

// wait_for with a predicate returns the predicate at timeout: false if fewer than `count` have
// arrived.
bool ReplyGate::waitForArrivals(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return arrivals_ >= count; });
}

bool ReplyGate::waitForPassed(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return passed_ >= count; });
}

// The arrival is counted and announced before waiting, so a test sees a held request. If the gate
// is open and `stopping` is also true, the gate wins. A stop while the gate is shut leaves passed_
// unchanged.
bool ReplyGate::pass(const std::atomic<bool>& stopping) {
  std::unique_lock lock(mutex_);
  ++arrivals_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return open_ || stopping.load(); });
  if (!open_) return false;
  ++passed_;
  changed_.notify_all();
  return true;
}

void ReplyGate::wake() {
  // Under the lock: a holder either has not looked at `stopping` yet or already waits.
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

struct FakeServer::Impl {
  httplib::Server server;
  std::thread listener;
};

FakeServer::FakeServer(Connections connections) : impl_(std::make_unique<Impl>()) {
  fallback_ = FakeReply::text("not found", "text/plain", 404);
  // A reply written to a connection the test closed must fail, not end the process.
  signal(SIGPIPE, SIG_IGN);
  auto& server = impl_->server;
  if (connections == Connections::closeEach) {
    // One request per connection: the server answers "Connection: close", so stopping it
    // never waits for a client's idle kept-alive connection.
    server.set_keep_alive_max_count(1);
  } else {
    server.set_keep_alive_max_count(1000);
    // Stopping waits for idle connections at most this long.
    server.set_keep_alive_timeout(1);
  }
  // The request is recorded before any delay or gate, so waitForRequestCount sees a request whose
  // reply is still held.
  const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    recorded.target = request.target;
    recorded.remotePort = request.remote_port;
    for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
    recorded.body = request.body;
    const auto question = request.target.find('?');
    if (question != std::string::npos) parseForm(std::string_view(request.target).substr(question + 1), recorded.form);
    // rfind at position 0 is a prefix test, so a type with a charset parameter also counts as
    // form-encoded.
    if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
      parseForm(request.body, recorded.form);
    }
    // Copied because `recorded` is moved into record().
    const std::string path = recorded.path;
    record(std::move(recorded));

    FakeReply reply = replyFor(path);
    // A stop during the delay or the hold ends the request as a 503 with no body.
    if (reply.delay.count() > 0 && !pause(reply.delay)) {
      response.status = 503;
      return;
    }
    if (reply.gate && !hold(reply.gate)) {
      response.status = 503;
      return;
    }
    if (reply.closeWithoutReply) {
      // The response is left unset; the library's later write to the shut socket fails.
      shutDownConnection(port_, request.remote_port);
      return;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.dropConnection) {
      auto body = std::make_shared<std::string>(std::move(reply.body));
      // The declared length is one more than the body, so it can never be met. For example, a
      // 10-byte body declares 11, sends 5, then returning false ends the connection.
      response.set_content_provider(body->size() + 1, reply.contentType,
                                    [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(body->data(), body->size() / 2);
                                      return false;  // closes the connection mid-reply
                                    });
    } else if (reply.chunked) {
      auto body = std::make_shared<std::string>(std::move(reply.body));
      response.set_chunked_content_provider(reply.contentType,
                                            [body](std::size_t offset, httplib::DataSink& sink) {
                                              // `offset` counts the bytes already written. For
                                              // example, a 150000-byte body goes out as 65536,
                                              // 65536 and 18928 bytes, then done(); an empty body
                                              // goes straight to done().
                                              constexpr std::size_t kChunk = 64 * 1024;
                                              if (offset >= body->size()) {
                                                sink.done();
                                                return true;
                                              }
                                              const auto length = std::min(kChunk, body->size() - offset);
                                              return sink.write(body->data() + offset, length);
                                            });
    } else {
      response.set_content(reply.body, reply.contentType);
    }
  };
  // ".*" matches every path; other methods get no handler of this server.
  server.Get(".*", handle);
  server.Post(".*", handle);

  // port_ must be set before listening, because the handler reads it for shutDownConnection.
  port_ = server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake server: cannot bind a port on 127.0.0.1");
  // The thread holds `server` by reference; stop() joins it before Impl is destroyed.
  impl_->listener = std::thread([&server] { server.listen_after_bind(); });
  // stop() only reaches a server that is already running.
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() { stop(); }

void FakeServer::stop() {
  // The gates are copied so that each wake() takes only the gate's mutex, not the server's. The
  // shared_ptr copies also keep the gates alive while they are woken.
  std::vector<std::shared_ptr<ReplyGate>> held;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    held = holding_;
  }
  // Wakes every pause(), which is waiting on changed_.
  changed_.notify_all();
  for (const auto& gate : held) gate->wake();
  // After the first join, joinable() is false, so a stop() followed by the destructor stops the
  // server only once.
  if (impl_->listener.joinable()) {
    impl_->server.stop();
    impl_->listener.join();
  }
}

std::string FakeServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string FakeServer::url(const std::string& path) const { return baseUrl() + normalised(path); }

// For example, "init" becomes "/init" and "" becomes "/".
std::string FakeServer::normalised(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return "/" + path;
}

void FakeServer::reply(const std::string& path, FakeReply reply) { replySequence(path, {std::move(reply)}); }

void FakeServer::replySequence(const std::string& path, std::vector<FakeReply> replies) {
  std::lock_guard lock(mutex_);
  const auto key = normalised(path);
  replies_[key] = std::move(replies);
  // Resetting the count makes a replaced script start again from its first reply.
  served_[key] = 0;
}

void FakeServer::setFallback(FakeReply reply) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(reply);
}

// Keyed by the decoded path without the query. An unknown path or an empty sequence gets the
// fallback.
FakeReply FakeServer::replyFor(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto found = replies_.find(path);
  if (found == replies_.end() || found->second.empty()) return fallback_;
  auto& index = served_[path];
  const auto& replies = found->second;
  // The index is clamped. With 3 replies, requests 1 to 3 get replies 0, 1 and 2, and request 4
  // onward gets reply 2 again; served_ keeps counting.
  const FakeReply& chosen = replies[std::min(index, replies.size() - 1)];
  ++index;
  return chosen;
}

void FakeServer::record(RecordedRequest request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  changed_.notify_all();
}

bool FakeServer::pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // wait_for is true when stopping_ turned true, so the negation is true only when the whole delay
  // ran. Notifications from record() just re-check the predicate.
  return !changed_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

bool FakeServer::hold(const std::shared_ptr<ReplyGate>& gate) {
  {
    std::lock_guard lock(mutex_);
    // The check and the registration share the lock under which stop() sets stopping_. So a gate
    // is either refused here or already in holding_ when stop() copies the list.
    if (stopping_) return false;
    holding_.push_back(gate);
  }
  // A stop from here on finds the gate among those held and wakes it.
  const bool opened = gate->pass(stopping_);
  std::lock_guard lock(mutex_);
  // Only one occurrence is erased, since the same gate appears once per reply held at it.
  holding_.erase(std::find(holding_.begin(), holding_.end(), gate));
  return opened;
}

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so a test can read it while the server keeps recording.
  return requests_;
}

std::vector<RecordedRequest> FakeServer::requestsTo(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> matching;
  const auto key = normalised(path);
  for (const auto& request : requests_) {
    // The argument is normalised and compared with the decoded path, so query strings never affect
    // the match.
    if (request.path == key) matching.push_back(request);
  }
  return matching;
}

std::size_t FakeServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::optional<RecordedRequest> FakeServer::lastRequest() const {
  std::lock_guard lock(mutex_);
  if (requests_.empty()) return std::nullopt;
  return requests_.back();
}

bool FakeServer::waitForRequestCount(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void FakeServer::clearRequests() {
  std::lock_guard lock(mutex_);
  // Only the record is cleared; reply scripts and served counts stay.
  requests_.clear();
}

RefusingPort::RefusingPort() {
  // SOCK_CLOEXEC keeps the socket out of processes the test executes.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("refusing port: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  // Port 0 lets the system pick the port; getsockname then reads it back. listen() is never
  // called, so connections are refused.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd_);
    throw std::runtime_error("refusing port: cannot bind");
  }
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RefusingPort::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace testsupport
