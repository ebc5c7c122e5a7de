/*
 * Resolves a host to socket addresses. Numeric addresses are parsed at once with AI_NUMERICHOST.
 * Names go to getaddrinfo on a detached thread that shares only a PendingLookup through
 * shared_ptr. The caller can return on timeout or stop while the thread later fills a block no one
 * reads, which is freed with the last reference.
 */
#include "platform/net/HostResolver.h"

#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::vector<HostResolver::Address> lookUp(const std::string& host, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Fixing one socket type keeps each address from repeating once per type.
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = flags;
  addrinfo* list = nullptr;
  std::vector<HostResolver::Address> addresses;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return addresses;
  for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    // Entries larger than sockaddr_storage are skipped so the copy stays in bounds.
    if (entry->ai_addr == nullptr || entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
    HostResolver::Address address;
    std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    address.length = entry->ai_addrlen;
    addresses.push_back(address);
  }
  freeaddrinfo(list);
  return addresses;
}

struct PendingLookup {
  std::mutex mutex;
  std::condition_variable_any done;
  bool finished = false;
  std::vector<HostResolver::Address> addresses;
};

}  // namespace

std::vector<HostResolver::Address> HostResolver::resolve(const std::string& host, Duration timeout,
                                                         std::stop_token stop) {
  // A NUL inside the name would cut c_str short and look up a different host.
  if (host.empty() || host.find('\0') != std::string::npos) return {};
  auto numeric = lookUp(host, AI_NUMERICHOST);
  if (!numeric.empty()) return numeric;

  auto pending = std::make_shared<PendingLookup>();
  try {
    // The host is captured by value, so the thread keeps no reference to the caller's string.
    std::thread([pending, host] {
      auto addresses = lookUp(host, 0);
      std::lock_guard lock(pending->mutex);
      pending->addresses = std::move(addresses);
      pending->finished = true;
      pending->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return {};
  }
  std::unique_lock lock(pending->mutex);
  // This returns when the lookup finishes, stop is requested or the timeout passes; the predicate
  // guards against spurious wake-ups.
  pending->done.wait_for(lock, stop, timeout, [&] { return pending->finished; });
  if (!pending->finished) return {};
  return pending->addresses;
}

}  // namespace platform
