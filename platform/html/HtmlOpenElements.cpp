#include "platform/html/HtmlOpenElements.h"

#include <algorithm>
#include <initializer_list>

namespace platform {
namespace {

std::size_t indexOf(HtmlNamespace space) { return static_cast<std::size_t>(space); }

// HTML's special elements that the reader holds open (void elements and elements of raw
// content are special too, but are never open; the template is taken apart), in byte
// order for a binary search. Left out: address, div and p, which the search for a list
// item passes, and the root, the head and the body: browsers hold one of each, outside
// every element a search starts from, and open none for such a tag that a page writes out
// of place.
constexpr std::string_view specialElements[] = {
    "applet", "article", "aside",  "blockquote", "button",     "caption", "center", "colgroup", "dd",       "details",
    "dir",    "dl",      "dt",     "fieldset",   "figcaption", "figure",  "footer", "form",     "frameset", "h1",
    "h2",     "h3",      "h4",     "h5",         "h6",         "header",  "hgroup", "li",       "listing",  "main",
    "marquee", "menu",   "nav",    "noscript",   "object",     "ol",      "pre",    "search",   "section",  "select",
    "summary", "table",  "tbody",  "td",         "tfoot",      "th",      "thead",  "tr",       "ul",
};
static_assert(std::ranges::is_sorted(specialElements));

// The HTML elements at which the search for a paragraph to end stops (the boundaries of
// the scope that browsers name after the button), in byte order. The root is one too, but
// outside everything, as above; so is the template, taken apart.
constexpr std::string_view scopeBoundaries[] = {
    "applet", "button", "caption", "marquee", "object", "table", "td", "th",
};
static_assert(std::ranges::is_sorted(scopeBoundaries));

bool isHeading(std::string_view name) { return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'; }

// What a start tag read by HTML's rules ends before it opens its element.
enum class ImpliedEnd : unsigned char {
  nothing,
  paragraph,             // an open paragraph
  paragraphAndHeading,   // the same, then a heading that is the innermost element
  listItem,              // an open list item, then an open paragraph
  definition,            // an open dd or dt, then an open paragraph
  option,                // an option that is the innermost element
  optionGroup,           // the same, then an option group that is the innermost element
  cell,                  // an open td or th of the same table
  row,                   // an open row of the same table, or else an open cell
};

// A page of nothing but tags asks this of every one, so only the names of the tag's length
// are compared.
ImpliedEnd impliedEndOf(std::string_view tag) {
  const auto endsParagraphIfOneOf = [tag](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), tag) != names.end() ? ImpliedEnd::paragraph : ImpliedEnd::nothing;
  };
  switch (tag.size()) {
    case 1:
      return tag == "p" ? ImpliedEnd::paragraph : ImpliedEnd::nothing;
    case 2:
      if (isHeading(tag)) return ImpliedEnd::paragraphAndHeading;
      if (tag == "li") return ImpliedEnd::listItem;
      if (tag == "dd" || tag == "dt") return ImpliedEnd::definition;
      if (tag == "td" || tag == "th") return ImpliedEnd::cell;
      if (tag == "tr") return ImpliedEnd::row;
      return endsParagraphIfOneOf({"dl", "hr", "ol", "ul"});
    case 3:
      return endsParagraphIfOneOf({"dir", "div", "nav", "pre", "xmp"});
    case 4:
      return endsParagraphIfOneOf({"form", "main", "menu"});
    case 5:
      // A table ends a paragraph in pages that name their doctype; a page in quirks mode
      // keeps it open around the table.
      return endsParagraphIfOneOf({"aside", "table"});
    case 6:
      if (tag == "option") return ImpliedEnd::option;
      return endsParagraphIfOneOf({"center", "dialog", "figure", "footer", "header", "hgroup", "search"});
    case 7:
      return endsParagraphIfOneOf({"address", "article", "details", "listing", "section", "summary"});
    case 8:
      if (tag == "optgroup") return ImpliedEnd::optionGroup;
      return endsParagraphIfOneOf({"fieldset"});
    case 9:
      return endsParagraphIfOneOf({"plaintext"});
    case 10:
      return endsParagraphIfOneOf({"blockquote", "figcaption"});
    default:
      return ImpliedEnd::nothing;
  }
}

}  // namespace

std::uint8_t HtmlOpenElements::kindsOf(HtmlNamespace space, std::string_view name) {
  if (space != HtmlNamespace::html) {
    std::uint8_t kinds = HtmlForeignContent::isTextIntegrationPoint(space, name) ? textIntegrationPoint : 0;
    // The integration points bound end tags and a paragraph's scope, and are special.
    if (HtmlForeignContent::boundsEndTags(space, name)) kinds |= boundsEndTags | boundsScope | special;
    return kinds;
  }
  // A template's content is closed by nothing outside it, and no search passes it.
  if (name == "template") return htmlTemplate | boundsEndTags | boundsScope | boundsTableScope | special;
  std::uint8_t kinds = 0;
  if (std::ranges::binary_search(specialElements, name)) kinds |= special;
  if (std::ranges::binary_search(scopeBoundaries, name)) kinds |= boundsScope;
  if (name == "table") kinds |= boundsTableScope;
  if (name == "p") kinds |= paragraph;
  if (isHeading(name)) kinds |= heading;
  return kinds;
}

std::size_t HtmlOpenElements::innerOf(std::size_t first, std::size_t second) {
  if (first == none) return second;
  if (second == none) return first;
  return std::max(first, second);
}

void HtmlOpenElements::open(std::string_view name, HtmlNamespace space, bool htmlIntegrationPoint) {
  if (elements_.size() >= maximumDepth) {
    if (space == HtmlNamespace::html && name == "template") ++templatesPastTheBound_;
    return;
  }
  const std::size_t index = elements_.size();
  const Element* outer = elements_.empty() ? nullptr : &elements_.back();
  InnermostOfName::value_type* entry = entryOf(space, name);
  if (entry == nullptr) {
    entry = &*innermost_[indexOf(space)].emplace(std::string(name), OfName{none, kindsOf(space, name)}).first;
  }
  const std::uint8_t kinds = entry->second.kinds;
  const auto innermostAt = [&](bool here, std::size_t Element::* field) {
    return here ? index : (outer ? outer->*field : none);
  };
  const Element element{
      entry,
      space,
      htmlIntegrationPoint,
      kinds,
      entry->second.innermost,
      innermostAt(space == HtmlNamespace::html, &Element::innermostHtml),
      innermostAt((kinds & boundsEndTags) != 0, &Element::innermostBound),
      innermostAt((kinds & boundsScope) != 0, &Element::innermostScopeBound),
      innermostAt((kinds & boundsTableScope) != 0, &Element::innermostTableScopeBound),
      innermostAt((kinds & special) != 0, &Element::innermostSpecial),
  };
  elements_.push_back(element);
  entry->second.innermost = index;
  if ((kinds & htmlTemplate) != 0) ++templates_;
  if ((kinds & paragraph) != 0) ++paragraphs_;
}

HtmlOpenElements::InnermostOfName::value_type* HtmlOpenElements::entryOf(HtmlNamespace space,
                                                                       std::string_view name) {
  if (lastFound_ != nullptr && lastFoundSpace_ == space && lastFound_->first == name) return lastFound_;
  InnermostOfName& ofName = innermost_[indexOf(space)];
  const auto found = ofName.find(name);
  if (found == ofName.end()) return nullptr;
  lastFound_ = &*found;
  lastFoundSpace_ = space;
  return lastFound_;
}

std::size_t HtmlOpenElements::innermost(HtmlNamespace space, std::string_view name) {
  const auto* entry = entryOf(space, name);
  return entry == nullptr ? none : entry->second.innermost;
}

std::size_t HtmlOpenElements::innermostCell() {
  return innerOf(innermost(HtmlNamespace::html, "td"), innermost(HtmlNamespace::html, "th"));
}

bool HtmlOpenElements::reaches(std::size_t index, std::size_t Element::* bound) const {
  const std::size_t boundary = elements_.back().*bound;
  return boundary == none || boundary <= index;
}

bool HtmlOpenElements::close(std::string_view name) {
  if (templatesPastTheBound_ > 0) {
    if (name != "template") return false;
    --templatesPastTheBound_;
    return true;
  }
  const std::size_t index = innermost(HtmlNamespace::html, name);
  if (index == none) return false;
  if ((elements_[index].kinds & htmlTemplate) == 0 && !reaches(index, &Element::innermostBound)) return false;
  closeFrom(index);
  return true;
}

bool HtmlOpenElements::closeForeign(std::string_view name) {
  if (templatesPastTheBound_ > 0) return close(name);
  if (elements_.empty()) return false;
  std::size_t foreign = none;
  for (const HtmlNamespace space : {HtmlNamespace::svg, HtmlNamespace::mathMl}) {
    foreign = innerOf(foreign, innermost(space, name));
  }
  const std::size_t html = elements_.back().innermostHtml;
  if (foreign != none && (html == none || foreign > html)) {
    closeFrom(foreign);
    return true;
  }
  // Foreign content with no HTML element around it ends its end tags' search there.
  return html != none && close(name);
}

void HtmlOpenElements::leaveForeignContent() {
  while (templatesPastTheBound_ == 0 && !elements_.empty()) {
    const Element& current = elements_.back();
    if (current.space == HtmlNamespace::html || current.htmlIntegrationPoint ||
        (current.kinds & textIntegrationPoint) != 0) {
      return;
    }
    closeFrom(elements_.size() - 1);
  }
}

bool HtmlOpenElements::closeEndedBy(std::string_view startTag) {
  const ImpliedEnd end = impliedEndOf(startTag);
  if (end == ImpliedEnd::nothing || elements_.empty() || templatesPastTheBound_ > 0) return false;
  const std::size_t before = elements_.size();
  switch (end) {
    case ImpliedEnd::nothing:
      break;
    case ImpliedEnd::paragraph:
      closeParagraph();
      break;
    case ImpliedEnd::paragraphAndHeading:
      closeParagraph();
      if (!elements_.empty() && (elements_.back().kinds & heading) != 0) closeFrom(elements_.size() - 1);
      break;
    case ImpliedEnd::listItem:
      closeListItem(innermost(HtmlNamespace::html, "li"));
      closeParagraph();
      break;
    case ImpliedEnd::definition:
      closeListItem(innerOf(innermost(HtmlNamespace::html, "dd"), innermost(HtmlNamespace::html, "dt")));
      closeParagraph();
      break;
    case ImpliedEnd::option:
      closeCurrent("option");
      break;
    case ImpliedEnd::optionGroup:
      closeCurrent("option");
      closeCurrent("optgroup");
      break;
    case ImpliedEnd::cell:
      closeInTableScope(innermostCell());
      break;
    case ImpliedEnd::row: {
      // A cell outside any row (a page's <td> straight in its <table>) is one that
      // browsers put in a row of their own, which the new row ends.
      const std::size_t row = innermost(HtmlNamespace::html, "tr");
      closeInTableScope(row != none && reaches(row, &Element::innermostTableScopeBound) ? row : innermostCell());
      break;
    }
  }
  return elements_.size() < before;
}

void HtmlOpenElements::closeParagraph() {
  if (paragraphs_ == 0) return;
  const std::size_t paragraph = innermost(HtmlNamespace::html, "p");
  if (paragraph != none && reaches(paragraph, &Element::innermostScopeBound)) closeFrom(paragraph);
}

// The search goes out from the innermost element and ends at the first list item (or
// definition) or special element; a list item, being special, ends it either way, so the
// item is ended when it is the innermost special element.
void HtmlOpenElements::closeListItem(std::size_t item) {
  if (item != none && elements_.back().innermostSpecial == item) closeFrom(item);
}

void HtmlOpenElements::closeCurrent(std::string_view name) {
  if (elements_.empty()) return;
  const Element& current = elements_.back();
  if (current.space == HtmlNamespace::html && current.name->first == name) closeFrom(elements_.size() - 1);
}

void HtmlOpenElements::closeInTableScope(std::size_t index) {
  if (index != none && reaches(index, &Element::innermostTableScopeBound)) closeFrom(index);
}

HtmlNamespace HtmlOpenElements::currentNamespace() const {
  if (elements_.empty() || templatesPastTheBound_ > 0) return HtmlNamespace::html;
  return elements_.back().space;
}

bool HtmlOpenElements::readsInForeignContent(std::string_view name) const {
  if (elements_.empty() || templatesPastTheBound_ > 0) return false;
  const Element& current = elements_.back();
  if (current.space == HtmlNamespace::html || current.htmlIntegrationPoint) return false;
  if ((current.kinds & textIntegrationPoint) != 0) return name == "mglyph" || name == "malignmark";
  // An annotation-xml holds SVG pictures whatever it says it holds.
  return !(current.space == HtmlNamespace::mathMl && current.name->first == "annotation-xml" && name == "svg");
}

void HtmlOpenElements::closeFrom(std::size_t index) {
  while (elements_.size() > index) {
    const Element& innermost = elements_.back();
    if ((innermost.kinds & htmlTemplate) != 0) --templates_;
    if ((innermost.kinds & paragraph) != 0) --paragraphs_;
    InnermostOfName& ofName = innermost_[indexOf(innermost.space)];
    // A name none is open of keeps its entry while there are few, so that a page opening
    // and closing the same element over and over costs no memory allocation each time.
    if (innermost.outerOfSameName == none && ofName.size() > maximumDepth) {
      if (lastFound_ == innermost.name) lastFound_ = nullptr;
      ofName.erase(ofName.find(std::string_view(innermost.name->first)));
    } else {
      innermost.name->second.innermost = innermost.outerOfSameName;
    }
    elements_.pop_back();
  }
}

}  // namespace platform
