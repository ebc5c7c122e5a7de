#include "platform/ui/HtmlPage.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <optional>
#include <utility>

#include "platform/foundation/Utf8.h"

namespace platform {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string collapseWhitespace(std::string_view text) {
  std::string out;
  bool pendingSpace = false;
  for (char c : text) {
    if (isSpace(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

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
// UTF-8: on the first such byte the parser would read the rest of the page as Latin-1.
std::optional<std::string> mendedUtf8(std::string_view html) {
  if (isValidUtf8(html)) return std::nullopt;
  std::string out;
  out.reserve(html.size() + html.size() / 2);
  for (const char32_t c : Utf8View(html)) appendUtf8(out, c);
  return out;
}

// A start tag's attributes past the first `maximumAttributes` are left out of the page
// before it is parsed: the parser checks each attribute of a tag against every one before
// it, so a tag of a few hundred thousand attributes would hold the app for hours, and no
// page needs more than a few dozen. The scan follows the tokenizer's rules for names,
// quoted and bare values; the cut runs to the tag's end, which stays.
class AttributeBound {
 public:
  static constexpr std::size_t maximumAttributes = 256;

  explicit AttributeBound(std::string_view text) : text_(text) {}

  // The text with every start tag held to its first attributes, or nothing when no tag
  // has more.
  std::optional<std::string> cut() const {
    std::size_t copied = 0;
    std::string out;
    for (std::size_t at = text_.find('<'); at != std::string_view::npos; at = text_.find('<', at)) {
      ++at;
      if (at >= text_.size() || !isAsciiLetter(text_[at])) continue;
      at = skipName(at);
      const std::size_t excess = afterAttributes(at, maximumAttributes);
      at = afterAttributes(excess, std::string_view::npos);
      if (excess == at) continue;
      out.append(text_.substr(copied, excess - copied));
      copied = at;
    }
    if (copied == 0) return std::nullopt;
    out.append(text_.substr(copied));
    return out;
  }

 private:
  static bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool endsName(char c) { return isSpace(c) || c == '/' || c == '>' || c == '='; }

  std::size_t skipName(std::size_t at) const {
    while (at < text_.size() && !endsName(text_[at])) ++at;
    return at;
  }
  std::size_t skipSpace(std::size_t at) const {
    while (at < text_.size() && isSpace(text_[at])) ++at;
    return at;
  }

  // Where the tag's attributes past the first `count` begin, or the tag's `>` (or the end
  // of the text) when it has no more.
  std::size_t afterAttributes(std::size_t at, std::size_t count) const {
    for (std::size_t seen = 0;; ++seen) {
      at = skipSpace(at);
      while (at < text_.size() && text_[at] == '/') at = skipSpace(at + 1);
      if (at >= text_.size() || text_[at] == '>' || seen == count) return at;
      at = skipName(at + 1);  // a name may begin with '=' or another mark: one is always read
      at = skipSpace(at);
      if (at >= text_.size() || text_[at] != '=') continue;
      at = skipSpace(at + 1);
      if (at < text_.size() && (text_[at] == '"' || text_[at] == '\'')) {
        const std::size_t close = text_.find(text_[at], at + 1);
        at = close == std::string_view::npos ? text_.size() : close + 1;
      } else {
        while (at < text_.size() && !isSpace(text_[at]) && text_[at] != '>') ++at;
      }
    }
  }

  std::string_view text_;
};

// Text gathered from the parser's pieces, whitespace collapsed and cut between characters
// at `maximumBytes`. What comes in is bounded too, at a few times the limit: room for the
// whitespace that collapsing takes out.
class BoundedText {
 public:
  explicit BoundedText(std::size_t maximumBytes) : maximumBytes_(maximumBytes) {}

  void add(std::string_view piece) {
    if (raw_.size() > 4 * maximumBytes_) return;
    raw_ += piece;
  }
  // A tag between two pieces of text parts them, as a space would.
  void addBreak() { add(" "); }

  std::string finish() const {
    std::string text = collapseWhitespace(raw_);
    if (text.size() <= maximumBytes_) return text;
    std::size_t cut = 0;
    const Utf8View characters(text);
    for (auto it = characters.begin(); it != characters.end(); ++it) {
      if (it.offset() + it.byteLength() > maximumBytes_) break;
      cut = it.offset() + it.byteLength();
    }
    text.resize(cut);
    return text;
  }

 private:
  std::size_t maximumBytes_;
  std::string raw_;
};

// Elements whose content is no visible text of the page.
bool hidesItsText(std::string_view element) {
  return element == "script" || element == "style" || element == "textarea" || element == "title";
}

// An <a> with an href whose end has not come yet.
struct OpenLink {
  explicit OpenLink(std::string address) : href(std::move(address)), text(HtmlPage::maximumTextBytes) {}
  std::string href;
  BoundedText text;
};

// What the parser's events leave of a page. Markup that cannot be mended may leave an
// element started and never ended; whatever is still open when the text ends is closed
// then.
class PageReader {
 public:
  void startElement(std::string_view name, const xmlChar** attributes) {
    text_.addBreak();
    if (openLink_) openLink_->text.addBreak();
    if (name == "title" && !page_.title && !title_) title_.emplace(HtmlPage::maximumTextBytes);
    if (hidesItsText(name)) ++hidden_;
    if (name == "a") startLink(attributes);
  }

  void endElement(std::string_view name) {
    text_.addBreak();
    if (openLink_) openLink_->text.addBreak();
    if (name == "title") endTitle();
    if (hidesItsText(name) && hidden_ > 0) --hidden_;
    if (name == "a") endLink();
  }

  void characters(std::string_view piece) {
    if (title_) title_->add(piece);
    if (hidden_ > 0) return;
    text_.add(piece);
    if (openLink_) openLink_->text.add(piece);
  }

  HtmlPage finish() {
    endTitle();
    endLink();
    page_.text = text_.finish();
    return std::move(page_);
  }

 private:
  void startLink(const xmlChar** attributes) {
    endLink();  // an <a> closes the one before it, as browsers do
    for (std::size_t i = 0; attributes != nullptr && attributes[i] != nullptr; i += 2) {
      const auto* value = attributes[i + 1];
      if (std::string_view(reinterpret_cast<const char*>(attributes[i])) == "href") {
        openLink_.emplace(trimWhitespace(value ? reinterpret_cast<const char*>(value) : ""));
        return;
      }
    }
  }

  void endLink() {
    if (!openLink_) return;
    if (page_.links.size() < HtmlPage::maximumLinks) {
      page_.links.push_back(HtmlLink{std::move(openLink_->href), openLink_->text.finish()});
    }
    openLink_.reset();
  }

  void endTitle() {
    if (!title_) return;
    page_.title = title_->finish();
    title_.reset();
  }

  HtmlPage page_;
  BoundedText text_{HtmlPage::maximumTextBytes};
  std::optional<BoundedText> title_;  // while the first title is open
  std::optional<OpenLink> openLink_;  // while an <a> with an href is open
  int hidden_ = 0;                    // how many elements that hide their text are open
};

PageReader& readerOf(void* context) { return *static_cast<PageReader*>(context); }

std::string_view nameOf(const xmlChar* name) { return reinterpret_cast<const char*>(name); }

htmlSAXHandler pageEvents() {
  htmlSAXHandler events{};
  events.startElement = [](void* context, const xmlChar* name, const xmlChar** attributes) {
    readerOf(context).startElement(nameOf(name), attributes);
  };
  events.endElement = [](void* context, const xmlChar* name) { readerOf(context).endElement(nameOf(name)); };
  events.characters = [](void* context, const xmlChar* text, int length) {
    readerOf(context).characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
  };
  events.ignorableWhitespace = events.characters;
  // Scripts and styles arrive as raw blocks: they are no text of the page.
  events.cdataBlock = [](void*, const xmlChar*, int) {};
  // Every page from a server may be broken somewhere; the parser mends it and says nothing.
  events.serror = [](void*, xmlErrorPtr) {};
  events.initialized = XML_SAX2_MAGIC;
  return events;
}

struct ParserContextFree {
  void operator()(htmlParserCtxtPtr context) const { htmlFreeParserCtxt(context); }
};

}  // namespace

HtmlPage HtmlPage::parse(std::string_view html) {
  PageReader reader;
  // The page as given, or a mended copy when it must change.
  std::string mended;
  std::string_view text = html;
  if (auto utf8 = mendedUtf8(text)) {
    mended = std::move(*utf8);
    text = mended;
  }
  if (auto bounded = AttributeBound(text).cut()) {
    mended = std::move(*bounded);
    text = mended;
  }
  // The parser counts in int; a page past that is read as far as it can count.
  text = text.substr(0, static_cast<std::size_t>(INT_MAX));
  std::unique_ptr<htmlParserCtxt, ParserContextFree> context(htmlNewParserCtxt());
  if (!context || !context->sax) return reader.finish();
  *context->sax = pageEvents();
  context->userData = &reader;
  // The page is UTF-8 whatever it declares; no network, no error printing.
  constexpr int options =
      HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC;
  // With these events the parser builds no document; should it ever, it is not needed.
  if (htmlDocPtr document = htmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr,
                                               "UTF-8", options)) {
    xmlFreeDoc(document);
  }
  return reader.finish();
}

}  // namespace platform
