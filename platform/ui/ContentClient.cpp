/*
 * Builds an HTTP client with an empty base address, no reachability monitoring and no JSON
 * decoding.
 */
#include "platform/ui/ContentClient.h"

namespace platform {

std::unique_ptr<HttpClient> makeContentClient() {
  HttpClient::Options options;
  options.monitorReachability = false;
  auto client = std::make_unique<HttpClient>("", options);
  client->setDecodesJson(false);
  return client;
}

}  // namespace platform
