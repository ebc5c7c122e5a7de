#include "platform/foundation/JsonText.h"

#include <cstring>

#include "platform/foundation/Utf8.h"

namespace platform {

namespace {

// Where the string opened at `open` ends: its closing quote, or the end of the text. Most of
// a reply is text, so the search jumps from quote to quote; a quote after an odd run of
// backslashes is escaped and the search goes on.
std::size_t stringEnd(std::string_view text, std::size_t open) {
  const char* data = text.data();
  for (std::size_t from = open + 1; from < text.size();) {
    const void* found = std::memchr(data + from, '"', text.size() - from);
    if (found == nullptr) break;
    const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    std::size_t backslashes = 0;
    while (quote - backslashes > open + 1 && data[quote - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return quote;
    from = quote + 1;
  }
  return text.size();
}

}  // namespace

std::size_t JsonText::nestingDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    switch (text[i]) {
      case '"':
        i = stringEnd(text, i);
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

std::optional<Json> JsonText::parse(std::string_view text, std::string* problem) {
  if (nestingDepth(text, maximumDepth) > maximumDepth) {
    if (problem != nullptr) *problem = "nested deeper than " + std::to_string(maximumDepth) + " levels";
    return std::nullopt;
  }
  // Parse errors (numbers that overflow a double among them) come back as a discarded value.
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    // The parser takes nothing but ASCII outside strings and checks the UTF-8 of each
    // string, so only a refused text is read once more, to say which of the two it is.
    if (problem != nullptr) *problem = isValidUtf8(text) ? "not valid JSON" : "not valid UTF-8 text";
    return std::nullopt;
  }
  return value;
}

}  // namespace platform
