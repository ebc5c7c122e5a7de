#include "platform/net/JsonReplyDecoder.h"

#include "platform/net/HttpError.h"

namespace platform {

std::size_t JsonReplyDecoder::nestingDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          if (deepest > limit) return deepest;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

bool JsonReplyDecoder::isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;   // no overlong forms
      if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    if (n - i < length) return false;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < 0x80 || next > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

JsonReplyDecoder::Result JsonReplyDecoder::decode(std::string_view body, std::size_t maxDepth) {
  if (body.empty()) return {};
  if (!isValidUtf8(body)) {
    return {std::nullopt, makeHttpError(HttpErrorCode::cannotDecodeReply, "The server's reply is not valid UTF-8 text.")};
  }
  if (nestingDepth(body, maxDepth) > maxDepth) {
    return {std::nullopt, makeHttpError(HttpErrorCode::cannotDecodeReply,
                                        "The server's reply nests JSON deeper than " + std::to_string(maxDepth) +
                                            " levels.")};
  }
  // Parse errors (including numbers that overflow a double) come back as a discarded value.
  Json value = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return {std::nullopt, makeHttpError(HttpErrorCode::cannotDecodeReply, "The server's reply is not valid JSON.")};
  }
  return {std::move(value), std::nullopt};
}

}  // namespace platform
