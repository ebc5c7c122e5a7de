#pragma once

#include <memory>

#include "platform/net/HttpClient.h"

namespace platform {

// The client the web view and the image loader fetch with: absolute addresses, bodies handed
// over as they come (pages and images are no JSON), and no reachability watch of its own.
std::unique_ptr<HttpClient> makeContentClient();

}  // namespace platform
