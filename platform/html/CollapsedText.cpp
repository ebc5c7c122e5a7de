#include "platform/html/CollapsedText.h"

#include <utility>

#include "platform/foundation/Ascii.h"

namespace platform {
namespace {

bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void CollapsedText::add(std::string_view piece) {
  for (const char c : piece) {
    if (text_.size() > maximumBytes_) return;
    if (isAsciiSpace(c)) {
      pendingSpace_ = !text_.empty();
      continue;
    }
    if (pendingSpace_) text_.push_back(' ');
    pendingSpace_ = false;
    text_.push_back(c);
  }
}

std::string CollapsedText::finish() && {
  if (text_.size() > maximumBytes_) {
    // Back to the start of the character that the bound falls in, which is cut whole.
    std::size_t cut = maximumBytes_;
    while (cut > 0 && continuesCharacter(text_[cut])) --cut;
    text_.resize(cut);
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
  }
  return std::move(text_);
}

}  // namespace platform
