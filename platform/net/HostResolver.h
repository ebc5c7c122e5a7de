#pragma once
#include <sys/socket.h>

#include <stop_token>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"

namespace platform {

// Name resolution that a caller can give up on: a numeric address is read at once; a name
// is looked up on a helper thread of its own, and the caller waits for it at most
// `timeout`, or until `stop` is requested. An abandoned lookup finishes on its own and
// touches nothing of the caller's.
class HostResolver {
 public:
  struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
  };

  static std::vector<Address> resolve(const std::string& host, Duration timeout, std::stop_token stop = {});
};

}  // namespace platform
