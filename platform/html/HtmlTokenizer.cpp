#include "platform/html/HtmlTokenizer.h"

#include <algorithm>

#include "platform/foundation/Ascii.h"
#include "platform/foundation/Utf8.h"
#include "platform/html/HtmlCharacterReference.h"

namespace platform {
namespace {

bool endsAttributeName(char c) { return isAsciiSpace(c) || c == '/' || c == '>' || c == '='; }

struct Attribute {
  std::string_view name;
  std::string_view value;
};

// Reads the attribute at or after `at` in a tag and moves `at` past it; nothing when the
// tag ends first, with `at` left on its '>' (or at the end of the text). '/' between
// attributes is passed over; a name takes its first character whatever it is (a stray '='
// or quote too) and runs to whitespace, '/', '>' or '='; a value is quoted with either
// quote, or runs to whitespace or '>'.
std::optional<Attribute> readAttribute(std::string_view text, std::size_t& at) {
  const auto skipSpace = [&] {
    while (at < text.size() && isAsciiSpace(text[at])) ++at;
  };
  for (skipSpace(); at < text.size() && text[at] == '/'; skipSpace()) ++at;
  if (at >= text.size() || text[at] == '>') return std::nullopt;
  const std::size_t nameStart = at++;
  while (at < text.size() && !endsAttributeName(text[at])) ++at;
  Attribute attribute{text.substr(nameStart, at - nameStart), {}};
  skipSpace();
  if (at >= text.size() || text[at] != '=') return attribute;
  ++at;
  skipSpace();
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
    const std::size_t close = text.find(text[at], at + 1);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    attribute.value = text.substr(at + 1, end - at - 1);
    at = close == std::string_view::npos ? text.size() : close + 1;
  } else {
    const std::size_t valueStart = at;
    while (at < text.size() && !isAsciiSpace(text[at]) && text[at] != '>') ++at;
    attribute.value = text.substr(valueStart, at - valueStart);
  }
  return attribute;
}

// One pass over a page. `at_` only moves forward; the few places that look ahead for the
// end of a comment, of a quoted value or of a raw text element go on from where they stop.
class Tokenizer {
 public:
  Tokenizer(std::string_view page, HtmlTokenHandler& handler) : page_(page), handler_(handler) {}

  void run() {
    while (at_ < page_.size()) {
      switch (content_) {
        case HtmlTokenizer::Content::markup:
          markup();
          break;
        case HtmlTokenizer::Content::rawText:
        case HtmlTokenizer::Content::escapableRawText:
          rawContent(findRawContentEnd());
          break;
        case HtmlTokenizer::Content::scriptText:
          rawContent(findScriptEnd());
          break;
        case HtmlTokenizer::Content::plainText:
          text(at_, page_.size(), false);
          at_ = page_.size();
          break;
      }
    }
  }

 private:
  // Text and tags, up to the end of the page or a start tag whose content is no markup. A
  // character reference never runs past a '<', so the text before a tag is read whole.
  void markup() {
    while (at_ < page_.size()) {
      std::size_t tag = page_.find('<', at_);
      while (tag != std::string_view::npos && !startsMarkup(tag)) tag = page_.find('<', tag + 1);
      if (tag == std::string_view::npos) tag = page_.size();
      text(at_, tag, true);
      at_ = tag;
      if (at_ == page_.size()) return;
      readMarkup();
      if (content_ != HtmlTokenizer::Content::markup) return;
    }
  }

  // Text from `from` to `to` with no tags in it. An '&' that starts no reference stays in
  // the run of text it stands in.
  void text(std::size_t from, std::size_t to, bool references) {
    std::size_t run = from;
    for (std::size_t at = from; at < to;) {
      if (page_[at] == '\0') {
        passOn(run, at);
        handler_.text(" ");
        run = ++at;
      } else if (references && page_[at] == '&') {
        decoded_.clear();
        const std::size_t length = HtmlCharacterReference::read(page_, at, decoded_);
        if (length == 0) {
          ++at;
          continue;
        }
        passOn(run, at);
        handler_.text(decoded_);
        at += length;
        run = at;
      } else {
        ++at;
      }
    }
    passOn(run, to);
  }

  void passOn(std::size_t from, std::size_t to) {
    if (to > from) handler_.text(page_.substr(from, to - from));
  }

  // Whether the '<' at `at` starts a tag, a comment or a declaration rather than being text.
  bool startsMarkup(std::size_t at) const {
    if (at + 1 >= page_.size()) return false;
    const char next = page_[at + 1];
    if (next == '/') return at + 2 < page_.size();
    return next == '!' || next == '?' || isAsciiLetter(next);
  }

  void readMarkup() {
    const char next = page_[at_ + 1];
    if (isAsciiLetter(next)) {
      at_ += 1;
      startTag();
    } else if (next == '/') {
      const char after = page_[at_ + 2];
      if (isAsciiLetter(after)) {
        at_ += 2;
        endTag();
      } else if (after == '>') {
        at_ += 3;  // "</>" is nothing
      } else {
        passOver(at_ + 2);
      }
    } else if (next == '!' && page_.substr(at_ + 2, 2) == "--") {
      comment(at_ + 4);
    } else if (next == '!' && page_.substr(at_ + 2, 7) == "[CDATA[" && handler_.inForeignContent()) {
      characterData(at_ + 9);
    } else {
      passOver(at_ + 2);  // a doctype, a declaration or a processing instruction
    }
  }

  // Passes over everything up to the next '>'.
  void passOver(std::size_t from) {
    const std::size_t close = page_.find('>', from);
    at_ = close == std::string_view::npos ? page_.size() : close + 1;
  }

  // A comment's body starts at `from`; it ends at "-->", or "--!>", or at once with "<!-->"
  // and "<!--->".
  void comment(std::size_t from) {
    if (page_.substr(from, 1) == ">") {
      at_ = from + 1;
      return;
    }
    if (page_.substr(from, 2) == "->") {
      at_ = from + 2;
      return;
    }
    for (std::size_t dashes = page_.find("--", from); dashes != std::string_view::npos;
         dashes = page_.find("--", dashes + 1)) {
      const std::string_view after = page_.substr(dashes + 2, 2);
      if (after.starts_with('>')) {
        at_ = dashes + 3;
        return;
      }
      if (after == "!>") {
        at_ = dashes + 4;
        return;
      }
    }
    at_ = page_.size();
  }

  // A CDATA section's text starts at `from`; it ends at "]]>", or at the end of the page.
  void characterData(std::size_t from) {
    const std::size_t close = page_.find("]]>", from);
    const std::size_t end = close == std::string_view::npos ? page_.size() : close;
    text(from, end, false);
    at_ = close == std::string_view::npos ? page_.size() : close + 3;
  }

  void readName() {
    name_.clear();
    for (; at_ < page_.size() && !isAsciiSpace(page_[at_]) && page_[at_] != '/' && page_[at_] != '>'; ++at_) {
      if (page_[at_] == '\0') {
        appendUtf8(name_, replacementCharacter);
      } else {
        name_.push_back(toAsciiLower(page_[at_]));
      }
    }
  }

  struct TagRest {
    std::string_view attributes;
    bool selfClosing;
  };

  // Moves past a tag's attributes and its '>'. The tag closes itself when a '/' that is
  // no part of an attribute stands just before the '>': "<br/>", "<path d='M0'/>", but not
  // "<path d=M0/>", whose value runs to the '>'.
  TagRest readAttributes() {
    const std::size_t start = at_;
    std::size_t lastAttributeEnd = std::string_view::npos;
    while (readAttribute(page_, at_)) lastAttributeEnd = at_;
    const TagRest rest{page_.substr(start, at_ - start),
                       at_ < page_.size() && at_ > start && page_[at_ - 1] == '/' && at_ != lastAttributeEnd};
    if (at_ < page_.size()) ++at_;
    return rest;
  }

  void startTag() {
    readName();
    const TagRest rest = readAttributes();
    content_ = handler_.startTag(name_, HtmlAttributes(rest.attributes), rest.selfClosing);
    if (content_ != HtmlTokenizer::Content::markup) rawElement_ = name_;
  }

  void endTag() {
    readName();
    readAttributes();
    handler_.endTag(name_);
  }

  // A raw text element's content, up to its end tag at `end` (or the end of the page).
  void rawContent(std::size_t end) {
    text(at_, end, content_ == HtmlTokenizer::Content::escapableRawText);
    content_ = HtmlTokenizer::Content::markup;
    at_ = end;
    if (end < page_.size()) {
      at_ += 2;
      endTag();
    }
  }

  // Where a raw text element's end tag starts: "</", its name in either case, and
  // whitespace, '/' or '>'. Without one, the content runs to the end of the page.
  std::size_t findRawContentEnd() const {
    for (std::size_t close = page_.find("</", at_); close != std::string_view::npos;
         close = page_.find("</", close + 2)) {
      if (endsRawContent(close)) return close;
    }
    return page_.size();
  }

  // Where a script's end tag starts, read as browsers read it. Its text is plain script
  // text, or an escaped part that "<!--" starts and "-->" ends, or inside one a script
  // written out, that "<script" starts and "</script>" ends (back in the escaped part).
  // Plain or escaped text ends at the element's end tag; "-->" ends an escaped part or a
  // written-out script alike. Each byte is looked at once.
  std::size_t findScriptEnd() const {
    enum class State { plain, escaped, writtenOut };
    State state = State::plain;
    int dashes = 0;  // how many '-' in a row were just read, up to two
    std::size_t at = at_;
    while (at < page_.size()) {
      const char c = page_[at];
      if (c == '-') {
        dashes = std::min(dashes + 1, 2);
        ++at;
        continue;
      }
      if (c == '>' && dashes == 2) state = State::plain;
      dashes = 0;
      if (c != '<' || at + 1 == page_.size()) {
        ++at;
        continue;
      }
      if (page_[at + 1] == '/') {
        if (state != State::writtenOut && endsRawContent(at)) return at;
        const std::size_t nameEnd = lettersEnd(at + 2);
        if (state == State::writtenOut && isScriptTagName(at + 2, nameEnd)) state = State::escaped;
        at = nameEnd;
        continue;
      }
      if (state == State::plain && page_.substr(at + 1, 3) == "!--") {
        state = State::escaped;
        dashes = 2;  // "<!-->" ends as soon as it starts
        at += 4;
        continue;
      }
      ++at;
      if (state == State::escaped) {
        const std::size_t nameEnd = lettersEnd(at);
        if (isScriptTagName(at, nameEnd)) state = State::writtenOut;
        at = nameEnd;
      }
    }
    return page_.size();
  }

  // Where the run of ASCII letters at `from` ends.
  std::size_t lettersEnd(std::size_t from) const {
    while (from < page_.size() && isAsciiLetter(page_[from])) ++from;
    return from;
  }

  // Whether the letters from `from` to `to` are "script" in either case, followed by what
  // ends a tag's name. What follows is read again whatever it is: whitespace, '/' or '>'
  // after letters changes nothing in a script.
  bool isScriptTagName(std::size_t from, std::size_t to) const {
    return equalsIgnoringAsciiCase(page_.substr(from, to - from), "script") && endsTagName(to);
  }

  bool endsRawContent(std::size_t close) const {
    return equalsIgnoringAsciiCase(page_.substr(close + 2, rawElement_.size()), rawElement_) &&
           endsTagName(close + 2 + rawElement_.size());
  }

  // Whether the byte at `at` ends a tag's name: whitespace, '/' or '>' (not the page's end).
  bool endsTagName(std::size_t at) const {
    return at < page_.size() && (isAsciiSpace(page_[at]) || page_[at] == '/' || page_[at] == '>');
  }

  std::string_view page_;
  HtmlTokenHandler& handler_;
  std::size_t at_ = 0;
  HtmlTokenizer::Content content_ = HtmlTokenizer::Content::markup;
  std::string name_;        // the tag being read, lower case
  std::string rawElement_;  // the element whose raw content is being read
  std::string decoded_;     // a character reference's character
};

}  // namespace

std::optional<std::string_view> HtmlAttributes::find(std::string_view name) const {
  if (text_.empty()) return std::nullopt;  // most tags have no attributes
  std::size_t at = 0;
  while (const auto attribute = readAttribute(text_, at)) {
    if (equalsIgnoringAsciiCase(attribute->name, name)) return attribute->value;
  }
  return std::nullopt;
}

HtmlTokenizer::Content HtmlTokenizer::contentOf(std::string_view element) {
  if (element == "title" || element == "textarea") return Content::escapableRawText;
  if (element == "script") return Content::scriptText;
  if (element == "style" || element == "xmp" || element == "iframe" || element == "noembed" ||
      element == "noframes") {
    return Content::rawText;
  }
  if (element == "plaintext") return Content::plainText;
  return Content::markup;
}

void HtmlTokenizer::tokenize(std::string_view page, HtmlTokenHandler& handler) { Tokenizer(page, handler).run(); }

}  // namespace platform
