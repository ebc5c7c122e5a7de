#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A start tag's attributes as the page wrote them, read only when asked for: most tags are
// asked for none, and a tag of countless attributes takes no memory for them.
class HtmlAttributes {
 public:
  explicit HtmlAttributes(std::string_view text) : text_(text) {}

  // The value of the first attribute named `name` (lower case; the page's in either case),
  // as written: its character references are not decoded. An attribute written without a
  // value has an empty one; nothing when the tag has no such attribute.
  std::optional<std::string_view> find(std::string_view name) const;

 private:
  std::string_view text_;  // from just after the tag's name to its '>', or to the end of the page
};

// What a tokenizer finds in a page, in page order.
class HtmlTokenHandler {
 public:
  // A piece of text: character references decoded where the element holding it takes
  // them, a NUL byte read as a space.
  virtual void text(std::string_view piece) = 0;
  // A start tag; `name` is in lower case (ASCII letters only).
  virtual void startTag(std::string_view name, const HtmlAttributes& attributes) = 0;
  virtual void endTag(std::string_view name) = 0;

 protected:
  ~HtmlTokenHandler() = default;
};

// Splits a page into text, start tags and end tags as browsers do, in one pass over it
// that reads each byte a bounded number of times: whatever the page, the time it takes is
// linear in its size. Comments, doctypes and other declarations are passed over. A tag or
// quote left open runs to the end of the page, and a tag cut short there still counts.
// The content of a few elements is no markup: a script's or a style's is raw text to its
// end tag, a title's or a text area's is text with character references but no tags. A
// script's end tag is looked for as browsers look for it, past the parts that old pages hid
// from old browsers in a comment: inside "<!--", a "<script" starts a script written out by
// the script, whose "</script>" the element does not end at, up to the next "</script>".
class HtmlTokenizer {
 public:
  enum class Content {
    markup,            // tags and text
    rawText,           // text as written up to the element's end tag
    escapableRawText,  // text with character references up to the element's end tag
    scriptText,        // text as written up to the element's end tag outside a written-out script
    plainText,         // text as written up to the end of the page
  };
  // What follows a start tag of `element` (lower case).
  static Content contentOf(std::string_view element);

  static void tokenize(std::string_view page, HtmlTokenHandler& handler);
};

}  // namespace platform
