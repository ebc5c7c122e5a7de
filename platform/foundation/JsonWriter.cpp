#include "platform/foundation/JsonWriter.h"

#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"

namespace platform {

namespace {

constexpr std::size_t blanksPerLevel = 2;
// A stored document's own values sit a few levels deep; what lies deeper is written compact.
constexpr std::size_t documentIndentedLevels = 32;

void writeCompact(const Json& value, JsonWriter::InvalidUtf8 invalidUtf8, std::string& out) {
  out += value.dump(-1, ' ', false, invalidUtf8);
}

// `value` whose opening bracket stands `level` levels deep; the recursion ends at the last
// indented level, so its depth is bounded whatever the value's.
void writeIndented(const Json& value, std::size_t level, JsonWriter::InvalidUtf8 invalidUtf8, std::string& out) {
  if (!value.is_structured() || value.empty() || level >= documentIndentedLevels) {
    writeCompact(value, invalidUtf8, out);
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
      writeCompact(Json(member.key()), invalidUtf8, out);
      out += ": ";
    }
    writeIndented(*member, level + 1, invalidUtf8, out);
  }
  out += '\n';
  out.append(level * blanksPerLevel, ' ');
  out += dictionary ? '}' : ']';
}

}  // namespace

JsonWriter::Document JsonWriter::document(const Json& value, InvalidUtf8 invalidUtf8) {
  Document document;
  writeIndented(value, 0, invalidUtf8, document.text);
  document.text += '\n';
  // The rules every stored document is read with: a document's bytes, then JSON's depth.
  if (document.text.size() > FileReader::documentBytes) {
    document.refusal = Document::Refusal::tooLarge;
  } else if (JsonText::nestingDepth(document.text, JsonText::maximumDepth) > JsonText::maximumDepth) {
    document.refusal = Document::Refusal::tooDeep;
  }
  return document;
}

std::string JsonWriter::Document::sizeRefusal(std::string_view subject, std::string_view reader) const {
  return std::string(subject) + " would take " + std::to_string(text.size()) + " bytes, more than the " +
         std::to_string(FileReader::documentBytes) + " " + std::string(reader) + " reads";
}

}  // namespace platform
