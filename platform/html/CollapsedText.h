#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Text gathered piece by piece as a page shows it: each run of whitespace one space, none
// at either end, and no more than `maximumCharacters` characters kept, whole ones only, so
// a page in any script shows as many. The bound holds what is shown, so any amount of
// indentation before the words costs none of it; once the bound is reached, further pieces
// are passed over at no cost.
class CollapsedText {
 public:
  explicit CollapsedText(std::size_t maximumCharacters) : maximumCharacters_(maximumCharacters) {}

  // A piece of UTF-8 text, of whole characters.
  void add(std::string_view piece);
  // Parts the text before from the text after, as a space would.
  void addBreak() { pendingSpace_ = !text_.empty(); }

  std::string finish() && { return std::move(text_); }

 private:
  std::size_t maximumCharacters_;
  std::string text_;
  std::size_t characters_ = 0;  // in `text_`
  bool pendingSpace_ = false;
  bool full_ = false;  // a character did not fit: nothing more is taken
};

}  // namespace platform
