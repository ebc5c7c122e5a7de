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

class HtmlTokenHandler;

// Splits a page into text, start tags and end tags as browsers do, in one pass over it
// that reads each byte a bounded number of times: whatever the page, the time it takes is
// linear in its size. Comments, doctypes and other declarations are passed over. A tag or
// quote left open runs to the end of the page, and a tag cut short there still counts.
// What follows a start tag is read as the handler says, since what it is depends on the
// elements open around it (HTML's, or SVG's and MathML's): for HTML's, a few elements hold
// no markup, a script's or a style's content being raw text to its end tag, a title's or a
// text area's text with character references but no tags. A script's end tag is looked for
// as browsers look for it, past the parts that old pages hid from old browsers in a
// comment: inside "<!--", a "<script" starts a script that the script writes out, and the
// element does not end at that one's "</script>". In SVG and MathML, "<![CDATA[" starts
// text as written up to "]]>".
class HtmlTokenizer {
 public:
  enum class Content {
    markup,            // tags and text
    rawText,           // text as written up to the element's end tag
    escapableRawText,  // text with character references up to the element's end tag
    scriptText,        // text as written up to the element's end tag outside a written-out script
    plainText,         // text as written up to the end of the page
  };
  // What follows a start tag of the HTML element `element` (lower case).
  static Content contentOf(std::string_view element);

  static void tokenize(std::string_view page, HtmlTokenHandler& handler);
};

// What a tokenizer finds in a page, in page order, and what it needs to know of the
// elements open where it has come to.
class HtmlTokenHandler {
 public:
  // A piece of text: character references decoded where the element holding it takes
  // them, a NUL byte read as a space.
  virtual void text(std::string_view piece) = 0;
  // A start tag; `name` is in lower case (ASCII letters only), `selfClosing` when it ends
  // in "/>". Answers how the content after it is read.
  virtual HtmlTokenizer::Content startTag(std::string_view name, const HtmlAttributes& attributes,
                                          bool selfClosing) = 0;
  virtual void endTag(std::string_view name) = 0;
  // Whether the innermost open element is an SVG or a MathML one, where "<![CDATA[" starts
  // text rather than a declaration.
  virtual bool inForeignContent() const = 0;

 protected:
  ~HtmlTokenHandler() = default;
};

}  // namespace platform
