/*
 * Sends one request through the shared client and checks the kind of the reply. The four public
 * methods only choose POST or GET and the expected kind. send runs the network check, then gives
 * the client two callbacks that hold their own copies of the caller's blocks.
 */
#include "core/NQBasicAction.h"

#include "core/NQClient.h"
#include "core/TipView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ombrix {

// This switches the shared client to JSON, so every other user of that client is switched as well.
NQBasicAction::NQBasicAction() : client_(&NQClient::shareClient()) { client_->SetAcceptJsonDictionary(); }

bool NQBasicAction::checkNetStatus() {
  // The state before the first report counts as reachable: the first request of a launch
  // must not wait for the network watcher.
  if (client_->networkReachabilityStatus() != platform::NetworkReachabilityStatus::notReachable) return true;
  // Without a key window the request goes out even when the network is unreachable, and no toast
  // shows.
  if (!platform::Application::sharedApplication().keyWindow()) return true;
  TipView::showSoftTip(std::string(kNoNetworkTip));
  return false;
}

void NQBasicAction::postRequestDictionaryResult(ResultBlock result, ErrorBlock error) {
  send(true, Kind::dictionary, std::move(result), std::move(error));
}

void NQBasicAction::postRequestListResult(ResultBlock result, ErrorBlock error) {
  send(true, Kind::list, std::move(result), std::move(error));
}

void NQBasicAction::getRequestDictionaryResult(ResultBlock result, ErrorBlock error) {
  send(false, Kind::dictionary, std::move(result), std::move(error));
}

void NQBasicAction::getRequestListResult(ResultBlock result, ErrorBlock error) {
  send(false, Kind::list, std::move(result), std::move(error));
}

void NQBasicAction::send(bool post, Kind kind, ResultBlock result, ErrorBlock error) {
  if (!checkNetStatus()) return;
  // The pending request keeps only the two callbacks; this object may go at once.
  auto success = [kind, result, error](const platform::HttpReply& reply) {
    // A reply with no decoded body, or of the wrong kind (for example a list when a dictionary was
    // asked for), becomes an error with code 0 and no text.
    const bool expected =
        reply.json && (kind == Kind::dictionary ? reply.json->is_object() : reply.json->is_array());
    if (expected) {
      if (result) result(*reply.json);
    } else if (error) {
      error(platform::Error{kJsonErrorDomain, 0, std::nullopt});
    }
  };
  auto failure = [error](const platform::Error& cause) {
    if (error) error(cause);
  };
  if (post) {
    client_->post(basicPath_, parameter_, std::move(success), std::move(failure));
  } else {
    client_->get(basicPath_, parameter_, std::move(success), std::move(failure));
  }
}

}  // namespace ombrix
