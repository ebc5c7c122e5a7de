#include "platform/foundation/JsonText.h"

namespace platform {

std::size_t JsonText::nestingDepth(std::string_view text, std::size_t limit) {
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
