#include "platform/html/HtmlPage.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/foundation/Utf8.h"
#include "platform/html/CollapsedText.h"
#include "platform/html/HtmlCharacterReference.h"
#include "platform/html/HtmlForeignContent.h"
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

// Elements that have no content, and so no end tag. A page of nothing but tags asks this of
// every one, so only the names of the tag's length are compared.
bool isVoid(std::string_view element) {
  const auto isOneOf = [element](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), element) != names.end();
  };
  switch (element.size()) {
    case 2:
      return isOneOf({"br", "hr"});
    case 3:
      return isOneOf({"col", "img", "wbr"});
    case 4:
      return isOneOf({"area", "base", "link", "meta"});
    case 5:
      return isOneOf({"embed", "frame", "input", "param", "track"});
    case 6:
      return isOneOf({"keygen", "source"});
    case 7:
      return element == "bgsound";
    case 8:
      return element == "basefont";
    default:
      return false;
  }
}

// Elements of raw content that a page shows as text (the others are scripts, styles, the
// title, text areas and frames' stand-ins).
bool showsItsRawText(std::string_view element) { return element == "xmp" || element == "plaintext"; }

// Foreign elements whose content a browser does not show: an SVG picture's title and
// description (a tooltip and words for screen readers), its styles and scripts, and a
// MathML formula's annotations (the same formula in other notations).
bool hidesItsContent(HtmlNamespace space, std::string_view element) {
  if (space == HtmlNamespace::svg) {
    return element == "title" || element == "desc" || element == "style" || element == "script" ||
           element == "metadata";
  }
  return space == HtmlNamespace::mathMl && (element == "annotation" || element == "annotation-xml");
}

// An <a> with an href whose end has not come yet.
struct OpenLink {
  OpenLink(std::string address, std::size_t outside) : href(std::move(address)), depth(outside) {}
  std::string href;
  CollapsedText text{HtmlPage::maximumTextCharacters};
  std::size_t depth;  // how many elements were open around it: closing one of them ends it
};

// What the tokens leave of a page. Open elements are tracked to know where a link ends (at
// its own end tag, at the next HTML <a>, as browsers close one link with the next, at the
// end of an element it lies in, whether by that element's end tag or by a tag that ends it
// by implication, or at the end of the page), where the text lies in an element that hides
// it or in a template, and where SVG and MathML content starts and ends: there the tags
// are read by its rules, an SVG <title> being no title of the page, and an SVG <a> with an
// address a link. What a template holds is none of the page's: no text, link, title or
// base address comes of it, and a link open around it is neither ended nor added to by
// the <a> tags inside it, as browsers keep the link outside apart from the template's own.
// A tag parts the text before it from the text after it, as a space would; an end tag that
// closes nothing is not there, but for </br> and </p>, which browsers read as a line break
// and an empty paragraph.
class PageReader final : public HtmlTokenHandler {
 public:
  void text(std::string_view piece) override {
    if (rawElement_) {
      if (title_) title_->add(piece);
      if (!rawTextShown_) return;
    }
    if (hiddenOutside_ || openElements_.insideTemplate()) return;
    text_.add(piece);
    if (openLink_) openLink_->text.add(piece);
  }

  HtmlTokenizer::Content startTag(std::string_view name, const HtmlAttributes& attributes, bool selfClosing) override {
    addBreak();
    if (openElements_.readsInForeignContent(name)) {
      if (!HtmlForeignContent::leavesForeignContent(name, attributes)) {
        openForeign(openElements_.currentNamespace(), name, attributes, selfClosing);
        return HtmlTokenizer::Content::markup;
      }
      openElements_.leaveForeignContent();
      afterClosing();
    }
    if (const HtmlNamespace space = HtmlForeignContent::namespaceOf(name); space != HtmlNamespace::html) {
      openForeign(space, name, attributes, selfClosing);
      return HtmlTokenizer::Content::markup;
    }
    if (openElements_.closeEndedBy(name)) afterClosing();
    const bool inTemplate = openElements_.insideTemplate();
    if (name == "a") {
      openElements_.close("a");
      afterClosing();
      if (!inTemplate) {
        endLink();
        startLink(attributes.find("href"));
      }
    }
    if (name == "base" && !inTemplate && !page_.baseHref) {
      // Links resolve against the first base address a page gives, wherever it stands.
      if (const auto href = attributes.find("href")) page_.baseHref = trimWhitespace(HtmlCharacterReference::decode(*href));
    }
    const HtmlTokenizer::Content content = HtmlTokenizer::contentOf(name);
    if (content != HtmlTokenizer::Content::markup) {
      rawElement_ = true;
      rawTextShown_ = showsItsRawText(name);
      if (name == "title" && !inTemplate && !page_.title) title_.emplace(HtmlPage::maximumTextCharacters);
    } else if (!isVoid(name)) {
      openElements_.open(name);
    }
    return content;
  }

  void endTag(std::string_view name) override {
    // The tokenizer ends an element of raw content at its own end tag only.
    if (rawElement_) {
      endRawElement();
      addBreak();
      return;
    }
    bool foreign = openElements_.currentNamespace() != HtmlNamespace::html;
    if (foreign && (name == "p" || name == "br")) {
      openElements_.leaveForeignContent();
      afterClosing();
      foreign = false;
    }
    if (!foreign && name == "br") {
      addBreak();
      return;
    }
    const bool inTemplate = openElements_.insideTemplate();
    const bool closed = foreign ? openElements_.closeForeign(name) : openElements_.close(name);
    // A link's end tag ends it, even where the reader holds no element for it, but not from
    // inside a template.
    const bool endedLink = name == "a" && (!foreign || !closed) && !inTemplate && endLink();
    const bool emptyParagraph = !foreign && name == "p";
    if (!closed && !endedLink && !emptyParagraph) return;
    addBreak();
    afterClosing();
  }

  bool inForeignContent() const override { return openElements_.currentNamespace() != HtmlNamespace::html; }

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

  // A self-closing tag opens no foreign element (a link of no text, at most).
  void openForeign(HtmlNamespace space, std::string_view name, const HtmlAttributes& attributes, bool selfClosing) {
    const std::size_t outside = openElements_.depth();
    if (space == HtmlNamespace::svg && name == "a" && !openElements_.insideTemplate()) {
      endLink();
      // SVG 2 names a link's address href, SVG 1 xlink:href.
      const auto href = attributes.find("href");
      startLink(href ? href : attributes.find("xlink:href"), outside);
      if (selfClosing) endLink();
    }
    if (selfClosing) return;
    openElements_.open(name, space, HtmlForeignContent::isHtmlIntegrationPoint(space, name, attributes));
    if (openElements_.depth() > outside && !hiddenOutside_ && hidesItsContent(space, name)) hiddenOutside_ = outside;
  }

  // What ends with the elements closed: a link or hidden text in one of them.
  void afterClosing() {
    if (hiddenOutside_ && openElements_.depth() <= *hiddenOutside_) hiddenOutside_.reset();
    if (openLink_ && openElements_.depth() <= openLink_->depth) endLink();
  }

  void startLink(std::optional<std::string_view> href) { startLink(href, openElements_.depth()); }
  void startLink(std::optional<std::string_view> href, std::size_t outside) {
    if (page_.links.size() >= HtmlPage::maximumLinks || !href) return;
    openLink_.emplace(trimWhitespace(HtmlCharacterReference::decode(*href)), outside);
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
  // While the text lies in an element that hides it: how many elements are open around
  // the outermost such element.
  std::optional<std::size_t> hiddenOutside_;
};

}  // namespace

HtmlPage HtmlPage::parse(std::string_view html) {
  const std::optional<std::string> mended = mendedUtf8(html);
  PageReader reader;
  HtmlTokenizer::tokenize(mended ? std::string_view(*mended) : html, reader);
  return std::move(reader).finish();
}

}  // namespace platform
