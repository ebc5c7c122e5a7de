#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/html/HtmlForeignContent.h"

namespace platform {

// The elements of a page that are open where its reader has come to, outermost first, with
// the namespace of each: HTML's, or SVG's and MathML's. An end tag closes one of them, and
// every element inside that one, as browsers close them (close, closeForeign); so does a
// start tag that ends an element by implication, as a paragraph ends the paragraph before
// it (closeEndedBy). Each step costs the same however deep the page nests: the innermost
// open element of each name is known at once, each element knows the next one out of its
// name and the innermost element at or outside it where each kind of search stops, and
// every element closed was opened once.
//
// The depth is bounded by the reader itself, against pages that nest without end; HTML's
// rules set no bound. An element opened deeper than that is held by none, and its end tag
// closes nothing; a template opened there is still counted, since what follows it up to
// its end tag is its content. Ordinary pages stay far below the bound: the elements they
// leave open (paragraphs, list items, table cells, ...) are ended by the tags after them,
// as browsers end them.
class HtmlOpenElements {
 public:
  static constexpr std::size_t maximumDepth = 512;

  // `name` in lower case; `htmlIntegrationPoint` for a foreign element whose content is
  // read by HTML's rules (HtmlForeignContent::isHtmlIntegrationPoint).
  void open(std::string_view name, HtmlNamespace space = HtmlNamespace::html, bool htmlIntegrationPoint = false);

  // Closes what an end tag read by HTML's rules closes: the innermost open HTML element
  // named `name` and those inside it, unless an integration point or a template lies
  // between, whose content is closed by nothing outside it. A template's own end tag
  // closes it from anywhere inside it. False when it closes nothing.
  bool close(std::string_view name);
  // Closes what an end tag read in foreign content closes: the innermost foreign element
  // named `name`, when no HTML element lies between; else as close does.
  bool closeForeign(std::string_view name);
  // Closes the foreign elements inside the innermost HTML element or integration point,
  // as a start tag that leaves foreign content does.
  void leaveForeignContent();
  // Closes what the HTML start tag `startTag` ends by implication, before the element it
  // opens: a block (div, ul, h1, table, ...) ends the paragraph it would stand in, a list
  // item the list item before it, dd and dt either of them, a heading the heading it
  // would stand in directly, an option the option, a cell the cell and a row the row. A
  // search for the element to end stops where browsers stop it (at a button, a table
  // cell, an integration point, a template, ...). False when it closes nothing.
  bool closeEndedBy(std::string_view startTag);

  std::size_t depth() const { return elements_.size(); }
  // The namespace of the innermost open element: HTML's when none is open.
  HtmlNamespace currentNamespace() const;
  // Whether a start tag `name` read here is read by foreign content's rules, not HTML's.
  bool readsInForeignContent(std::string_view name) const;
  // Whether an HTML template is open: what is read here is its content.
  bool insideTemplate() const { return templates_ > 0 || templatesPastTheBound_ > 0; }

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  // What an element is to the searches that tags make, as bits; each name's are found once.
  enum Kind : std::uint8_t {
    boundsEndTags = 1 << 0,         // an HTML end tag inside it closes nothing outside it
    boundsScope = 1 << 1,           // the search for a paragraph to end stops at it
    boundsTableScope = 1 << 2,      // the search for a cell or a row to end stops at it
    special = 1 << 3,               // a list item's or a definition's search stops at it (not address, div, p)
    textIntegrationPoint = 1 << 4,  // HtmlForeignContent::isTextIntegrationPoint
    heading = 1 << 5,               // h1 to h6
    htmlTemplate = 1 << 6,
    paragraph = 1 << 7,             // an HTML p
  };
  // The kinds of the elements named `name` in `space`.
  static std::uint8_t kindsOf(HtmlNamespace space, std::string_view name);

  // FNV-1a: element names are short, and a tag's name is hashed once or twice a tag.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      std::uint64_t hash = 0xcbf29ce484222325;
      for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
      return static_cast<std::size_t>(hash);
    }
  };
  // Of each name, the index of its innermost open element, and what its elements are.
  struct OfName {
    std::size_t innermost;  // the index of the innermost open element of the name, or `none`
    std::uint8_t kinds;     // of Kind
  };
  using InnermostOfName = std::unordered_map<std::string, OfName, NameHash, std::equal_to<>>;

  struct Element {
    InnermostOfName::value_type* name;  // its name's entry, which stays while an element of the name is open
    HtmlNamespace space;
    bool htmlIntegrationPoint;
    std::uint8_t kinds;           // its name's
    std::size_t outerOfSameName;  // the index of the next element out of this name and namespace
    // The index of the innermost element at or outside this one that is HTML's, that
    // bounds HTML end tags, that bounds a paragraph's scope, a table's scope, that is special.
    std::size_t innermostHtml;
    std::size_t innermostBound;
    std::size_t innermostScopeBound;
    std::size_t innermostTableScopeBound;
    std::size_t innermostSpecial;
  };

  // The inner of two indices, either of which may be `none`.
  static std::size_t innerOf(std::size_t first, std::size_t second);
  std::size_t innermost(HtmlNamespace space, std::string_view name);
  // The innermost HTML td or th.
  std::size_t innermostCell();
  // The entry of `name` in `space`, or null. The last one found is kept: a tag often asks
  // twice for its name (an <a> closes the link open before it, then opens its own).
  InnermostOfName::value_type* entryOf(HtmlNamespace space, std::string_view name);
  // Whether no element between the element at `index` and the innermost one, nor that one,
  // is a boundary that the innermost element knows of by `bound`.
  bool reaches(std::size_t index, std::size_t Element::* bound) const;
  // The endings of closeEndedBy.
  void closeParagraph();
  void closeListItem(std::size_t item);
  void closeCurrent(std::string_view name);
  void closeInTableScope(std::size_t index);
  // Closes the element at `index` and those inside it.
  void closeFrom(std::size_t index);

  std::vector<Element> elements_;           // outermost first
  std::array<InnermostOfName, 3> innermost_;  // of each namespace
  InnermostOfName::value_type* lastFound_ = nullptr;  // see entryOf
  HtmlNamespace lastFoundSpace_ = HtmlNamespace::html;
  std::size_t templates_ = 0;   // HTML templates held
  std::size_t paragraphs_ = 0;  // HTML paragraphs held: most block tags find none, and need not look
  // HTML templates opened past the deepest level, which none holds: while there are any,
  // the innermost of them is the innermost open element, and no end tag read in it closes
  // a held element.
  std::size_t templatesPastTheBound_ = 0;
};

}  // namespace platform
