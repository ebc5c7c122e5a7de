#include "platform/foundation/JsonText.h"

namespace platform {

std::size_t JsonText::nestingDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    switch (text[i]) {
      case '"':
        // Past the string, in one tight loop: most of a reply is text. An escaped
        // character is skipped with its backslash.
        for (++i; i < size && text[i] != '"'; ++i) {
          if (text[i] == '\\') ++i;
        }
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
    if (problem != nullptr) *problem = "not valid JSON";
    return std::nullopt;
  }
  return value;
}

}  // namespace platform
