#pragma once
// Waiting out every request of the process, for checks that something did not happen: a
// reply a fault would have let through has then been delivered, however slow the machine.
#include <chrono>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"

namespace testsupport {

// Runs the main run loop until no HTTP client of the process has a request out and what the
// last replies posted has run. After it, no callback of a request sent so far can still run:
// a client delivers only the requests it has out. False when requests are still out at
// `bound`.
inline bool waitUntilNoRequestIsOut(std::chrono::milliseconds bound) {
  return platform::HttpClient::runUntilNoRequestIsOut(platform::RunLoop::main(), bound);
}

}  // namespace testsupport
