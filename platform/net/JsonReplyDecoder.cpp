#include "platform/net/JsonReplyDecoder.h"

#include "platform/foundation/JsonText.h"
#include "platform/foundation/Utf8.h"
#include "platform/net/HttpError.h"

namespace platform {

JsonReplyDecoder::Result JsonReplyDecoder::decode(std::string_view body) {
  if (body.empty()) return {};
  if (!isValidUtf8(body)) {
    return {std::nullopt, makeHttpError(HttpErrorCode::cannotDecodeReply, "The server's reply is not valid UTF-8 text.")};
  }
  std::string problem;
  auto value = JsonText::parse(body, &problem);
  if (!value) {
    return {std::nullopt, makeHttpError(HttpErrorCode::cannotDecodeReply, "The server's reply is " + problem + ".")};
  }
  return {std::move(value), std::nullopt};
}

}  // namespace platform
