#pragma once
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 as the whole platform reads and writes it, decoded by ICU: strict (no overlong
// forms, no surrogates, nothing past U+10FFFF). Readers that must go on past bad input take
// each ill-formed byte alone as one U+FFFD, so a stray byte never swallows the text after it.

inline constexpr char32_t replacementCharacter = 0xFFFD;

bool isValidUtf8(std::string_view text);

// The code points of a UTF-8 text, each with the byte offset it starts at:
//   for (char32_t c : Utf8View(text)) ...
class Utf8View {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const char32_t*;
    using reference = char32_t;

    Iterator() = default;
    char32_t operator*() const { return codePoint_; }
    Iterator& operator++();
    Iterator operator++(int);
    bool operator==(const Iterator& other) const { return offset_ == other.offset_; }

    // Where the code point starts in the text, and how many bytes it takes there.
    std::size_t offset() const { return offset_; }
    std::size_t byteLength() const { return next_ - offset_; }

   private:
    friend class Utf8View;
    Iterator(std::string_view text, std::size_t offset);
    void decode();

    std::string_view text_;
    std::size_t offset_ = 0;
    std::size_t next_ = 0;
    char32_t codePoint_ = 0;
  };

  explicit Utf8View(std::string_view text) : text_(text) {}
  Iterator begin() const { return Iterator(text_, 0); }
  Iterator end() const { return Iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

// Every code point of the text, ill-formed bytes as U+FFFD each.
std::u32string decodeUtf8(std::string_view text);

// The code point in UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(char32_t codePoint);

}  // namespace platform
