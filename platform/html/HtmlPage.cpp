#include "platform/html/HtmlPage.h"

#include <optional>
#include <utility>

#include "platform/foundation/Utf8.h"
#include "platform/html/CollapsedText.h"
#include "platform/html/HtmlCharacterReference.h"
#include "platform/html/HtmlOpenElements.h"
#include "platform/html/HtmlTokenizer.h"

namespace platform {
namespace {

// Browsers drop the whitespace around an address and the line breaks inside it.
std::string trimWhitespace(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\n' && c != '\r' && c != '\t') out.push_back(c);
  }
  const auto first = out.find_first_not_of(" \f");
  if (first == std::string::npos) return {};
  const auto last = out.find_last_not_of(" \f");
  return out.substr(first, last - first + 1);
}

// The page with every byte that is not UTF-8 replaced by U+FFFD, or nothing when it is all
// UTF-8: the texts taken from it are UTF-8 then, and cut between characters.
std::optional<std::string> mendedUtf8(std::string_view html) {
  if (isValidUtf8(html)) return std::nullopt;
  std::string out;
  out.reserve(html.size() + html.size() / 2);
  for (const char32_t c : Utf8View(html)) appendUtf8(out, c);
  return out;
}

// Elements that have no content, and so no end tag.
bool isVoid(std::string_view element) {
  static constexpr std::string_view names[] = {"area",  "base",   "basefont", "bgsound", "br",    "col",
                                               "embed", "frame",  "hr",       "img",     "input", "keygen",
                                               "link",  "meta",   "param",    "source",  "track", "wbr"};
  for (const auto name : names) {
    if (element == name) return true;
  }
  return false;
}

// Elements of raw content that a page shows as text (the others are scripts, styles, the
// title, text areas and frames' stand-ins).
bool showsItsRawText(std::string_view element) { return element == "xmp" || element == "plaintext"; }

// An <a> with an href whose end has not come yet.
struct OpenLink {
  OpenLink(std::string address, std::size_t outside) : href(std::move(address)), depth(outside) {}
  std::string href;
  CollapsedText text{HtmlPage::maximumTextCharacters};
  std::size_t depth;  // how many elements were open around it: closing one of them ends it
};

// What the tokens leave of a page. Open elements are tracked only to know where a link
// ends: at its own end tag, at the next <a> (as browsers close one link with the next), at
// the end of an element it lies in, or at the end of the page. A tag parts the text before
// it from the text after it, as a space would; an end tag that closes nothing is not there.
class PageReader final : public HtmlTokenHandler {
 public:
  void text(std::string_view piece) override {
    if (rawElement_) {
      if (title_) title_->add(piece);
      if (!rawTextShown_) return;
    }
    text_.add(piece);
    if (openLink_) openLink_->text.add(piece);
  }

  void startTag(std::string_view name, const HtmlAttributes& attributes) override {
    addBreak();
    if (name == "a") {
      openElements_.close("a");
      endLink();
      startLink(attributes);
    }
    if (name == "base" && !page_.baseHref) {
      // Links resolve against the first base address a page gives, wherever it stands.
      if (const auto href = attributes.find("href")) page_.baseHref = trimWhitespace(HtmlCharacterReference::decode(*href));
    }
    if (HtmlTokenizer::contentOf(name) != HtmlTokenizer::Content::markup) {
      rawElement_ = true;
      rawTextShown_ = showsItsRawText(name);
      if (name == "title" && !page_.title) title_.emplace(HtmlPage::maximumTextCharacters);
    } else if (!isVoid(name)) {
      openElements_.open(name);
    }
  }

  void endTag(std::string_view name) override {
    // The tokenizer ends an element of raw content at its own end tag only.
    if (rawElement_) {
      endRawElement();
      addBreak();
      return;
    }
    const bool closed = openElements_.close(name);
    const bool endedLink = name == "a" && endLink();
    if (!closed && !endedLink) return;
    addBreak();
    if (openLink_ && openElements_.depth() <= openLink_->depth) endLink();
  }

  HtmlPage finish() && {
    endRawElement();
    endLink();
    page_.text = std::move(text_).finish();
    return std::move(page_);
  }

 private:
  void addBreak() {
    text_.addBreak();
    if (openLink_) openLink_->text.addBreak();
  }

  void startLink(const HtmlAttributes& attributes) {
    if (page_.links.size() >= HtmlPage::maximumLinks) return;
    if (const auto href = attributes.find("href")) {
      openLink_.emplace(trimWhitespace(HtmlCharacterReference::decode(*href)), openElements_.depth());
    }
  }

  // Answers whether a link was open.
  bool endLink() {
    if (!openLink_) return false;
    page_.links.push_back(HtmlLink{std::move(openLink_->href), std::move(openLink_->text).finish()});
    openLink_.reset();
    return true;
  }

  void endRawElement() {
    rawElement_ = false;
    if (!title_) return;
    page_.title = std::move(*title_).finish();
    title_.reset();
  }

  HtmlPage page_;
  CollapsedText text_{HtmlPage::maximumTextCharacters};
  HtmlOpenElements openElements_;
  std::optional<OpenLink> openLink_;  // while an <a> with an href is open
  bool rawElement_ = false;           // while the content of a script, a title, ... is read
  bool rawTextShown_ = false;         // whether that content is text of the page
  std::optional<CollapsedText> title_;  // while the first title is read
};

}  // namespace

HtmlPage HtmlPage::parse(std::string_view html) {
  const std::optional<std::string> mended = mendedUtf8(html);
  PageReader reader;
  HtmlTokenizer::tokenize(mended ? std::string_view(*mended) : html, reader);
  return std::move(reader).finish();
}

}  // namespace platform
