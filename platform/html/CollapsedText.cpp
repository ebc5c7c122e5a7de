#include "platform/html/CollapsedText.h"

#include "platform/foundation/Ascii.h"

namespace platform {
namespace {

bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void CollapsedText::add(std::string_view piece) {
  for (const char c : piece) {
    if (full_) return;
    if (continuesCharacter(c)) {
      // The rest of a character whose first byte was taken.
      text_.push_back(c);
      continue;
    }
    if (isAsciiSpace(c)) {
      pendingSpace_ = !text_.empty();
      continue;
    }
    // A space is kept only with a character after it, so that the text never ends in one.
    const std::size_t taking = pendingSpace_ ? 2 : 1;
    if (characters_ + taking > maximumCharacters_) {
      full_ = true;
      return;
    }
    if (pendingSpace_) text_.push_back(' ');
    pendingSpace_ = false;
    text_.push_back(c);
    characters_ += taking;
  }
}

}  // namespace platform
