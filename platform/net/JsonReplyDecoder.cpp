#include "platform/net/JsonReplyDecoder.h"

#include "platform/foundation/JsonText.h"
#include "platform/foundation/Utf8.h"
#include "platform/net/HttpError.h"

namespace platform {

JsonReplyDecoder::Result JsonReplyDecoder::decode(std::string_view body) {
  if (body.empty()) return {};
  // A body the parser takes is UTF-8 throughout: outside strings it takes nothing but ASCII,
  // and it checks the UTF-8 of every string. So a good reply is not read once more for its
  // encoding; a refused one is, to name what is wrong with it.
  std::string problem;
  auto value = JsonText::parse(body, &problem);
  if (value) return {std::move(value), std::nullopt};
  if (!isValidUtf8(body)) {
    return {std::nullopt, makeHttpError(HttpErrorCode::cannotDecodeReply, "The server's reply is not valid UTF-8 text.")};
  }
  return {std::nullopt, makeHttpError(HttpErrorCode::cannotDecodeReply, "The server's reply is " + problem + ".")};
}

}  // namespace platform
