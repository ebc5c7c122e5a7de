#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Text gathered piece by piece as a page shows it: each run of whitespace one space, none
// at either end, and no more than `maximumBytes` kept, cut between characters. The bound
// holds what is shown, so any amount of indentation before the words costs none of it;
// once the bound is reached, further pieces are passed over at no cost.
class CollapsedText {
 public:
  explicit CollapsedText(std::size_t maximumBytes) : maximumBytes_(maximumBytes) {}

  // A piece of UTF-8 text.
  void add(std::string_view piece);
  // Parts the text before from the text after, as a space would.
  void addBreak() { pendingSpace_ = !text_.empty(); }

  // The text gathered, whole characters only.
  std::string finish() &&;

 private:
  std::size_t maximumBytes_;
  std::string text_;  // at most a space and a byte past the bound, which `finish` cuts
  bool pendingSpace_ = false;
};

}  // namespace platform
