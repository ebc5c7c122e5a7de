#include "platform/foundation/JsonWriter.h"

namespace platform {

namespace {

constexpr std::size_t blanksPerLevel = 2;

void writeCompact(const Json& value, std::string& out) {
  out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// `value` whose opening bracket stands `level` levels deep; the recursion ends at
// `indentedLevels`, so its depth is bounded whatever the value's.
void writeIndented(const Json& value, std::size_t level, std::size_t indentedLevels, std::string& out) {
  if (!value.is_structured() || value.empty() || level >= indentedLevels) {
    writeCompact(value, out);
    return;
  }
  const bool dictionary = value.is_object();
  out += dictionary ? '{' : '[';
  const std::size_t blanks = (level + 1) * blanksPerLevel;
  bool first = true;
  for (auto member = value.begin(); member != value.end(); ++member) {
    out += first ? "\n" : ",\n";
    first = false;
    out.append(blanks, ' ');
    if (dictionary) {
      writeCompact(Json(member.key()), out);
      out += ": ";
    }
    writeIndented(*member, level + 1, indentedLevels, out);
  }
  out += '\n';
  out.append(level * blanksPerLevel, ' ');
  out += dictionary ? '}' : ']';
}

}  // namespace

std::string JsonWriter::indented(const Json& value, std::size_t indentedLevels) {
  std::string out;
  writeIndented(value, 0, indentedLevels, out);
  return out;
}

}  // namespace platform
