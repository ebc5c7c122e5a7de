/*
 * Validates, decodes and encodes UTF-8 through ICU's U8_NEXT and U8_APPEND_UNSAFE macros.
 * nextCodePoint is the one decoding step shared by decodeUtf8 and Utf8View::Iterator, so both turn
 * an ill-formed sequence into a single U+FFFD and step one byte past it. isValidUtf8 runs U8_NEXT
 * directly and stops at the first failure.
 */
#include "platform/foundation/Utf8.h"

#include <cstdint>

#include <unicode/utf8.h>

namespace platform {

namespace {

const std::uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Decodes the code point at `offset` and moves `offset` past it; an ill-formed sequence
// moves it by one byte only.
char32_t nextCodePoint(std::string_view text, std::size_t& offset) {
  const std::uint8_t* bytes = bytesOf(text);
  const std::size_t start = offset;
  UChar32 c = 0;
  U8_NEXT(bytes, offset, text.size(), c);
  // U8_NEXT reports an ill-formed sequence with a negative value and may already have moved past
  // several bytes; going back to start + 1 lets the next call decode the bytes after the first.
  if (c < 0) {
    offset = start + 1;
    return replacementCharacter;
  }
  return static_cast<char32_t>(c);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  const std::uint8_t* bytes = bytesOf(text);
  const std::size_t length = text.size();
  std::size_t offset = 0;
  while (offset < length) {
    // Most replies are plain ASCII: step over it without decoding.
    if (bytes[offset] < 0x80) {
      ++offset;
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(bytes, offset, length, c);
    if (c < 0) return false;
  }
  return true;
}

Utf8View::Iterator::Iterator(std::string_view text, std::size_t offset) : text_(text), offset_(offset) { decode(); }

void Utf8View::Iterator::decode() {
  // next_ is where the following code point starts; at the end of the text it equals offset_, so
  // byteLength is 0 there, and since equality compares offsets only, the last increment meets
  // end().
  next_ = offset_;
  codePoint_ = next_ < text_.size() ? nextCodePoint(text_, next_) : 0;
}

Utf8View::Iterator& Utf8View::Iterator::operator++() {
  offset_ = next_;
  decode();
  return *this;
}

Utf8View::Iterator Utf8View::Iterator::operator++(int) {
  Iterator before = *this;
  ++*this;
  return before;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // Each byte yields at most one code point, so the byte count is an upper bound.
  out.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) out.push_back(nextCodePoint(text, offset));
  return out;
}

void appendUtf8(std::string& out, char32_t codePoint) {
  // The unchecked append macro expects a valid code point; 0xD800, for example, is written as
  // U+FFFD, the three bytes EF BF BD.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = replacementCharacter;
  std::uint8_t buffer[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(codePoint));
  out.append(reinterpret_cast<const char*>(buffer), length);
}

std::string encodeUtf8(char32_t codePoint) {
  std::string out;
  appendUtf8(out, codePoint);
  return out;
}

}  // namespace platform
