#include "platform/ui/HtmlPage.h"

#include <cctype>

#include "platform/ui/DisplayWidth.h"

namespace platform {
namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (at + prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[at + i]) != prefix[i]) return false;
  }
  return true;
}

std::size_t findNoCase(std::string_view text, std::size_t from, std::string_view needle) {
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (startsWithNoCase(text, i, needle)) return i;
  }
  return std::string_view::npos;
}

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

// The text of an element's content with its tags dropped.
std::string textWithoutTags(std::string_view html) {
  std::string out;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') {
      inTag = true;
      out.push_back(' ');
    } else if (c == '>' && inTag) {
      inTag = false;
    } else if (!inTag) {
      out.push_back(c);
    }
  }
  return collapseWhitespace(decodeHtmlEntities(out));
}

struct Tag {
  std::string name;  // lower case; "/a" for an end tag
  std::vector<std::pair<std::string, std::string>> attributes;
  std::size_t end = 0;  // just past the '>'
};

// Reads the tag that starts with '<' at `at`.
Tag readTag(std::string_view html, std::size_t at) {
  Tag tag;
  std::size_t i = at + 1;
  if (i < html.size() && html[i] == '/') {
    tag.name.push_back('/');
    ++i;
  }
  while (i < html.size() && !isSpace(html[i]) && html[i] != '>' && html[i] != '/') tag.name.push_back(lower(html[i++]));
  for (;;) {
    while (i < html.size() && (isSpace(html[i]) || html[i] == '/')) ++i;
    if (i >= html.size()) break;
    if (html[i] == '>') {
      ++i;
      break;
    }
    std::string name;
    while (i < html.size() && !isSpace(html[i]) && html[i] != '>' && html[i] != '=' && html[i] != '/') {
      name.push_back(lower(html[i++]));
    }
    while (i < html.size() && isSpace(html[i])) ++i;
    std::string value;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && isSpace(html[i])) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i++];
        const std::size_t close = html.find(quote, i);
        const std::size_t stop = close == std::string_view::npos ? html.size() : close;
        value = html.substr(i, stop - i);
        i = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        while (i < html.size() && !isSpace(html[i]) && html[i] != '>') value.push_back(html[i++]);
      }
    }
    if (name.empty()) {
      ++i;  // a stray character such as a lone quote: step over it
      continue;
    }
    tag.attributes.emplace_back(std::move(name), decodeHtmlEntities(value));
  }
  tag.end = i;
  return tag;
}

// Where the raw-text element that ended at `from` closes (its end tag's start), or the end.
std::size_t skipRawText(std::string_view html, std::size_t from, std::string_view name) {
  const std::string endTag = "</" + std::string(name);
  const std::size_t close = findNoCase(html, from, endTag);
  return close == std::string_view::npos ? html.size() : close;
}

}  // namespace

std::string decodeHtmlEntities(std::string_view text) {
  static const std::pair<std::string_view, std::string_view> named[] = {
      {"amp;", "&"}, {"lt;", "<"}, {"gt;", ">"}, {"quot;", "\""}, {"apos;", "'"}, {"nbsp;", "\u00a0"}, {"#39;", "'"},
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out.push_back(text[i++]);
      continue;
    }
    const std::string_view rest = text.substr(i + 1);
    bool done = false;
    for (const auto& [name, value] : named) {
      if (rest.substr(0, name.size()) == name) {
        out += value;
        i += 1 + name.size();
        done = true;
        break;
      }
    }
    if (done) continue;
    if (!rest.empty() && rest[0] == '#') {
      const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
      std::size_t k = hex ? 2 : 1;
      unsigned long value = 0;
      std::size_t digits = 0;
      while (k < rest.size() && digits < 8 &&
             (hex ? std::isxdigit(static_cast<unsigned char>(rest[k])) : std::isdigit(static_cast<unsigned char>(rest[k])))) {
        const char c = lower(rest[k]);
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++k;
        ++digits;
      }
      if (digits > 0 && k < rest.size() && rest[k] == ';') {
        const bool valid = value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        out += encodeUtf8(valid ? static_cast<char32_t>(value) : 0xFFFD);
        i += 1 + k + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

namespace {

// Gathers the text between tags, up to a bound, cutting only between characters.
class TextCollector {
 public:
  void add(std::string_view raw) {
    if (full_) return;
    raw_ += raw;
    raw_ += ' ';
    if (raw_.size() > 4 * HtmlPage::maximumTextBytes) full_ = true;
  }
  std::string finish() const {
    std::string text = collapseWhitespace(decodeHtmlEntities(raw_));
    if (text.size() <= HtmlPage::maximumTextBytes) return text;
    std::size_t cut = HtmlPage::maximumTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
  }

 private:
  std::string raw_;
  bool full_ = false;
};

}  // namespace

HtmlPage HtmlPage::parse(std::string_view html) {
  HtmlPage page;
  TextCollector text;
  std::optional<HtmlLink> openLink;
  std::size_t linkTextStart = 0;
  std::size_t i = 0;
  while (i < html.size()) {
    const std::size_t open = html.find('<', i);
    text.add(html.substr(i, (open == std::string_view::npos ? html.size() : open) - i));
    if (open == std::string_view::npos) break;
    if (html.substr(open, 4) == "<!--") {
      const std::size_t close = html.find("-->", open + 4);
      i = close == std::string_view::npos ? html.size() : close + 3;
      continue;
    }
    const bool startsTag = open + 1 < html.size() &&
                           (std::isalpha(static_cast<unsigned char>(html[open + 1])) || html[open + 1] == '/' ||
                            html[open + 1] == '!' || html[open + 1] == '?');
    if (!startsTag) {
      text.add("<");
      i = open + 1;
      continue;
    }
    const Tag tag = readTag(html, open);
    i = tag.end;
    if (tag.name == "script" || tag.name == "style" || tag.name == "textarea") {
      i = skipRawText(html, i, tag.name);
    } else if (tag.name == "title") {
      const std::size_t close = skipRawText(html, i, "title");
      if (!page.title) page.title = collapseWhitespace(decodeHtmlEntities(html.substr(i, close - i)));
      i = close;
    } else if (tag.name == "a" || tag.name == "/a") {
      if (openLink) {  // an <a> closes the one before it, as browsers do
        openLink->text = textWithoutTags(html.substr(linkTextStart, open - linkTextStart));
        if (page.links.size() < maximumLinks) page.links.push_back(std::move(*openLink));
        openLink.reset();
      }
      if (tag.name == "a") {
        for (const auto& [name, value] : tag.attributes) {
          if (name == "href") {
            openLink = HtmlLink{trimWhitespace(value), {}};
            linkTextStart = i;
            break;
          }
        }
      }
    }
  }
  if (openLink) {
    openLink->text = textWithoutTags(html.substr(std::min(linkTextStart, html.size())));
    if (page.links.size() < maximumLinks) page.links.push_back(std::move(*openLink));
  }
  page.text = text.finish();
  return page;
}

}  // namespace platform
