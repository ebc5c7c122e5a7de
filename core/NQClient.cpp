#include "core/NQClient.h"

#include <memory>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

namespace ombrix {
namespace {

struct SharedClient {
  std::mutex mutex;
  std::unique_ptr<NQClient> client;
};

SharedClient& sharedClient() {
  // The run loop is made first so that it outlives the client, whose worker delivers to it
  // until the client is destroyed at exit.
  platform::RunLoop::main();
  static SharedClient shared;
  return shared;
}

}  // namespace

NQClient& NQClient::shareClient() {
  auto& shared = sharedClient();
  std::lock_guard lock(shared.mutex);
  if (!shared.client) shared.client = std::make_unique<NQClient>(platform::Settings::current().serverBaseUrl);
  return *shared.client;
}

void NQClient::resetSharedForTesting() {
  auto& shared = sharedClient();
  std::unique_ptr<NQClient> dropped;
  {
    std::lock_guard lock(shared.mutex);
    dropped = std::move(shared.client);
  }
}

NQClient::NQClient(std::string baseUrl) : platform::HttpClient(std::move(baseUrl)) {}

void NQClient::SetAcceptJsonDictionary() {
  setDecodesJson(true);
  setDefaultHeader("Accept", "application/json");
}

void NQClient::setAcceptTextContent() {
  setDecodesJson(false);
  setDefaultHeader("Accept", "application/text");
}

void NQClient::setAcceptDataFile() {
  setDecodesJson(false);
  setDefaultHeader("Accept", "*/*");
}

}  // namespace ombrix
