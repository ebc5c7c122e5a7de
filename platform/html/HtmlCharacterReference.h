#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The character references a page writes for the characters it cannot or will not write as
// they are: "&amp;", "&#20013;", "&#x4E2D;", read as browsers read them. A name is one of
// HTML's with its ';', or one of the legacy names that need none ("&copy 2024"), the longest
// name that the text starts with winning ("&notit;" is "¬it;"); a name not known is text as
// written. A number needs no ';'; one that names no character (0, a surrogate, past
// U+10FFFF) stands for U+FFFD, and 128 to 159 for the windows-1252 characters that pages
// written in that encoding meant by them ("&#146;" is "’").
class HtmlCharacterReference {
 public:
  enum class Place {
    text,
    // An attribute's value, where a legacy name without its ';' followed by '=', a letter
    // or a digit is text as written, as browsers keep it in addresses: "?a=1&copy=2".
    attributeValue,
  };

  // Reads the reference that starts with the '&' at `at`: appends the characters it stands
  // for to `out` and answers how many bytes it takes in `text`, or 0 when the '&' starts
  // none (and is then text itself). Looks at no more of the text than the longest name
  // takes (a number's digits, however many, it reads through).
  static std::size_t read(std::string_view text, std::size_t at, std::string& out, Place place = Place::text);

  // The text with each reference in it replaced by its characters, and a NUL byte by
  // U+FFFD, as in an attribute's value.
  static std::string decode(std::string_view text);
};

}  // namespace platform
