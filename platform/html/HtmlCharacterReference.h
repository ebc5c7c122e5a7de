#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The character references a page writes for the characters it cannot or will not write as
// they are: "&amp;", "&#20013;", "&#x4E2D;". Names are HTML 4's and need their ';' (a name
// without one, or one not known, is text as written); numbers need no ';'. A number that
// names no character (0, a surrogate, past U+10FFFF) stands for nothing.
class HtmlCharacterReference {
 public:
  // Reads the reference that starts with the '&' at `at`: appends the character it stands
  // for to `out` and answers how many bytes it takes in `text`, or 0 when the '&' starts
  // none (and is then text itself). Looks at no more of the text than a reference can take,
  // whatever follows the '&'.
  static std::size_t read(std::string_view text, std::size_t at, std::string& out);

  // The text with each reference in it replaced by its character, and a NUL byte by U+FFFD,
  // as in an attribute's value.
  static std::string decode(std::string_view text);
};

}  // namespace platform
