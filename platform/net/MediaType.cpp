/*
 * Extracts the lower-cased type/subtype of a Content-Type value by cutting at the first semicolon
 * and trimming spaces and tabs.
 */
#include "platform/net/MediaType.h"

#include <cctype>

namespace platform {

std::string mediaTypeOf(std::string_view contentType) {
  const auto semicolon = contentType.find(';');
  // With no semicolon, find gives npos and substr keeps the whole value.
  std::string_view type = contentType.substr(0, semicolon);
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!type.empty() && isBlank(type.front())) type.remove_prefix(1);
  while (!type.empty() && isBlank(type.back())) type.remove_suffix(1);
  std::string result;
  result.reserve(type.size());
  for (char c : type) result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return result;
}

}  // namespace platform
