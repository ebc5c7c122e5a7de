#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tools/AccountBook.h"

namespace appserver {

// The stand-in app server over HTTP on 127.0.0.1: the app's POST paths "init", "history",
// "exchange", "setInfo", "isUpdate" and the price list "/Zelvo/getmobleprodlist.shtml",
// the networks' "credit" callback, and GET "/page/NAME" and "/images/NAME" for the
// operator's pages and pictures. Replies are JSON; unknown paths get 404.
class AppServer {
 public:
  static constexpr const char* priceListPath = "/Zelvo/getmobleprodlist.shtml";
  static constexpr std::size_t largestRequestBody = 64 * 1024;
  // Connections waiting to be accepted: enough for a client that starts 1,000 calls at once.
  static constexpr int largestConnectionQueue = 4096;

  // Binds 127.0.0.1:`port` (0: any free port) and starts answering on threads of its own.
  // Throws std::runtime_error when the port cannot be bound. `config.baseUrl` empty: this
  // server's own address.
  AppServer(AccountBook::Config config, int port);
  ~AppServer();
  AppServer(const AppServer&) = delete;
  AppServer& operator=(const AppServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  AccountBook& book() { return *book_; }

  // Where request lines go (standard error by default); the book logs there too.
  void setLog(std::function<void(const std::string&)> log);

  // Blocks until stop() is called from elsewhere.
  void wait();
  // Stops answering; safe to call more than once and from any thread.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<AccountBook> book_;
  int port_ = 0;
};

}  // namespace appserver
