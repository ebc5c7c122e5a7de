#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the web view keeps of a page: its title, its links, its text and its base address.
// There is no renderer; this is enough for a screen dump, for following links and for the
// history.
struct HtmlLink {
  std::string href;  // as the page wrote it (entities decoded), not yet resolved
  std::string text;  // the anchor's text, whitespace collapsed, cut short
  bool operator==(const HtmlLink&) const = default;
};

struct HtmlPage {
  std::optional<std::string> title;     // the first HTML <title>, whitespace collapsed, cut short
  std::vector<HtmlLink> links;          // every <a> with an href (an SVG one too), in page order
  std::string text;                     // the page's visible text, whitespace collapsed, cut short
  std::optional<std::string> baseHref;  // the href of the first <base> that has one, as for a link

  // The most links, and characters of each text as shown (the title, a link's text, the
  // page's text), kept of one page: a hostile page cannot make the view hoard memory, and
  // a page shows as much text in any script.
  static constexpr std::size_t maximumLinks = 1000;
  static constexpr std::size_t maximumTextCharacters = 4096;

  // Reads any text as UTF-8 (a byte that is not UTF-8 as U+FFFD) without failing, in time
  // linear in its length, and mends markup as browsers do: a stray mark in a tag is taken
  // for an attribute and the text around the tag kept, an end tag that closes no open
  // element is passed over, unclosed tags and quotes end at the end of the text, unknown
  // entities stay as written. Comments, scripts, styles and text areas add no text, nor
  // does the title; a title or a text area holds text, never tags or links. What a
  // template holds is none of the page's: it adds no text, link, title or base address.
  // Elements that pages leave open end where browsers end them (a paragraph at the next
  // block, a list item at the next list item, a table cell at the next cell, ...), and a
  // link in one ends with it. Inline SVG and MathML are read by their own rules, as
  // browsers read them (HtmlForeignContent), and what browsers do not show of them (an
  // SVG title, description, style or script, a formula's annotations) adds no text. A
  // NUL byte parts the text as a space would.
  static HtmlPage parse(std::string_view html);
};

}  // namespace platform
