/*
 * Serves the account book over HTTP on 127.0.0.1. The constructor binds the port, wires each POST
 * path to one book operation, adds GET routes for pages and images, then starts a listener thread
 * and returns once the server runs or has already stopped. Each request becomes FormFields built
 * from its query string and form body, and each reply goes back as JSON with a log line. Impl
 * holds the state that the listener, stop() and wait() share: the isStopped flag with its
 * condition variable, and the log sink under its own mutex.
 */
#include "tools/AppServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "tools/DemoPages.h"

namespace appserver {

struct AppServer::Impl {
  httplib::Server http;
  // Set by the socket-options callback when the library makes the listening socket, so the
  // constructor can call listen on it again with the longer queue.
  socket_t listening = INVALID_SOCKET;
  std::thread listener;
  std::mutex mutex;
  std::condition_variable stopped;
  bool isStopped = false;
  std::mutex logMutex;
  std::function<void(const std::string&)> log = [](const std::string& line) {
    std::cerr << "ombrix-server: " << line << std::endl;
  };

  // Worker threads and the book both log through here; setLog swaps the sink under the same mutex,
  // so no line reaches a sink while it is being replaced.
  void write(const std::string& line) {
    std::lock_guard lock(logMutex);
    if (log) log(line);
  }
};

namespace {

// Query fields go in first, then the body's fields, but only when the Content-Type starts with the
// form type; any other body is ignored.
FormFields fieldsOf(const httplib::Request& request) {
  FormFields fields;
  const auto question = request.target.find('?');
  if (question != std::string::npos) fields.merge(std::string_view(request.target).substr(question + 1));
  if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
    fields.merge(request.body);
  }
  return fields;
}

void sendJson(httplib::Response& response, const platform::Json& reply) {
  // Compact output (indent -1). With error_handler_t::replace, invalid UTF-8 inside strings is
  // replaced rather than thrown, so text from a client cannot make dump fail.
  response.set_content(reply.dump(-1, ' ', false, platform::Json::error_handler_t::replace),
                       "application/json; charset=utf-8");
}

}  // namespace

AppServer::AppServer(AccountBook::Config config, int port) : impl_(std::make_unique<Impl>()) {
  auto& http = impl_->http;
  // One request per connection, so that stopping never waits on a client's idle connection.
  http.set_keep_alive_max_count(1);
  http.set_payload_max_length(largestRequestBody);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  // Not the library's default of also sharing the port: a second server on a busy port
  // must fail, not split the requests with the first.
  http.set_socket_options([impl = impl_.get()](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
    impl->listening = sock;
  });

  // Port 0 takes any free port and yields its number; for a given port, a failed bind yields -1,
  // so any failure leaves port_ at or below 0.
  port_ = port == 0 ? http.bind_to_any_port("127.0.0.1") : (http.bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + " (is another server running?)");
  }
  // The library listens with a queue of 5 pending connections: a client starting many calls
  // at once would see the rest refused and retried seconds later. Listening again on the
  // same socket sets a longer queue (the system caps it at net.core.somaxconn).
  if (::listen(impl_->listening, largestConnectionQueue) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port_));
  }
  // Filled in before the book is built, because the book takes its config by value and uses
  // baseUrl for page and picture addresses.
  if (config.baseUrl.empty()) config.baseUrl = baseUrl();
  book_ = std::make_unique<AccountBook>(std::move(config));
  book_->setLog([impl = impl_.get()](const std::string& line) { impl->write(line); });

  AccountBook* book = book_.get();
  Impl* impl = impl_.get();
  const auto route = [&http, impl](const std::string& path, std::function<platform::Json(const FormFields&)> answer) {
    http.Post(path, [impl, path, answer](const httplib::Request& request, httplib::Response& response) {
      const auto reply = answer(fieldsOf(request));
      // The summary reads "list" for a non-object reply such as the price list; otherwise it shows
      // errorCode, then status, then "done".
      impl->write("POST " + path + " -> " +
                (!reply.is_object()               ? std::string("list")
                 : reply.contains("errorCode")    ? "errorCode " + reply["errorCode"].dump()
                 : reply.contains("status")       ? "status " + reply["status"].dump()
                                                  : std::string("done")));
      sendJson(response, reply);
    });
  };
  route("/init", [book](const FormFields& f) { return book->init(f); });
  route("/history", [book](const FormFields& f) { return book->history(f); });
  route("/exchange", [book](const FormFields& f) { return book->exchange(f); });
  route("/setInfo", [book](const FormFields& f) { return book->setInfo(f); });
  route("/isUpdate", [book](const FormFields& f) { return book->isUpdate(f); });
  route(priceListPath, [book](const FormFields& f) { return book->priceList(f); });
  route("/credit", [book](const FormFields& f) { return book->credit(f); });

  // The route pattern admits only letters, digits, '_' and '-' in the name; a target with no query
  // string gives the page no user id.
  http.Get(R"(/page/([A-Za-z0-9_-]+))", [](const httplib::Request& request, httplib::Response& response) {
    const auto question = request.target.find('?');
    // The app opens pages at "PAGE?id=<user id>&uid=<device id>".
    const auto userId = question == std::string::npos
                            ? std::nullopt
                            : FormFields::parse(std::string_view(request.target).substr(question + 1)).get("id");
    const auto page = DemoPages::page(request.matches[1].str(), userId);
    if (!page) {
      response.status = 404;
      response.set_content("<html><head><title>找不到页面</title></head><body><p>找不到页面</p></body></html>",
                           "text/html; charset=utf-8");
      return;
    }
    response.set_content(*page, "text/html; charset=utf-8");
  });
  http.Get(R"(/images/([A-Za-z0-9_.-]+))", [](const httplib::Request& request, httplib::Response& response) {
    const auto image = DemoPages::image(request.matches[1].str());
    if (!image) {
      response.status = 404;
      response.set_content("no such image", "text/plain");
      return;
    }
    response.set_content(*image, "image/png");
  });
  // Fills only empty error bodies, such as the 404 for an unmatched path; the page and image 404s
  // keep their own bodies.
  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) response.set_content("{\"status\":1,\"message\":\"not found\"}", "application/json");
  });

  // listen_after_bind returns once stop() ends it or listening fails; setting isStopped under the
  // mutex then wakes wait().
  impl_->listener = std::thread([impl] {
    impl->http.listen_after_bind();
    std::lock_guard lock(impl->mutex);
    impl->isStopped = true;
    impl->stopped.notify_all();
  });
  // Polls every millisecond and leaves early if the listener has already finished, so a failed
  // listen cannot hang the constructor.
  while (!http.is_running()) {
    {
      std::lock_guard lock(impl_->mutex);
      if (impl_->isStopped) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

AppServer::~AppServer() {
  stop();
  // stop() must come first: joining alone would block on a listener that is still serving.
  if (impl_->listener.joinable()) impl_->listener.join();
}

std::string AppServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void AppServer::setLog(std::function<void(const std::string&)> log) {
  std::lock_guard lock(impl_->logMutex);
  impl_->log = std::move(log);
}

void AppServer::wait() {
  std::unique_lock lock(impl_->mutex);
  // The predicate returns at once if the listener has already ended, and it guards against
  // spurious wakeups.
  impl_->stopped.wait(lock, [this] { return impl_->isStopped; });
}

void AppServer::stop() { impl_->http.stop(); }

}  // namespace appserver
