/*
 * Answers the questions a page reader asks at each tag about inline SVG and MathML: which
 * namespace a start tag opens, which HTML start tags break out of foreign content, and which
 * foreign elements read their content or start tags by HTML's rules again. Each answer depends
 * only on the namespace, the tag's name and, for font and annotation-xml, its attributes, so the
 * functions share no state and can be called in any order.
 */
#include "platform/html/HtmlForeignContent.h"

#include <algorithm>
#include <string>

#include "platform/foundation/Ascii.h"
#include "platform/html/HtmlCharacterReference.h"

namespace platform {
namespace {

// In byte order for a binary search.
constexpr std::string_view leavingTags[] = {
    "b",    "big", "blockquote", "body", "br",   "center", "code", "dd",     "div",    "dl",     "dt",
    "em",   "embed", "h1",       "h2",   "h3",   "h4",     "h5",   "h6",     "head",   "hr",     "i",
    "img",  "li",  "listing",    "menu", "meta", "nobr",   "ol",   "p",      "pre",    "ruby",   "s",
    "small", "span", "strike",   "strong", "sub", "sup",   "table", "tt",    "u",      "ul",     "var",
};
// binary_search below relies on this order; a name added out of place fails to compile instead of
// going unfound.
static_assert(std::ranges::is_sorted(leavingTags));

// The SVG elements that hold HTML: a picture's foreign object, its description and title.
bool isSvgIntegrationPoint(std::string_view name) { return name == "foreignobject" || name == "desc" || name == "title"; }

}  // namespace

HtmlNamespace HtmlForeignContent::namespaceOf(std::string_view startTag) {
  if (startTag == "svg") return HtmlNamespace::svg;
  if (startTag == "math") return HtmlNamespace::mathMl;
  return HtmlNamespace::html;
}

bool HtmlForeignContent::leavesForeignContent(std::string_view startTag, const HtmlAttributes& attributes) {
  // Any one of the three attributes is enough, whatever its value; a bare <font> stays in foreign
  // content.
  if (startTag == "font") return attributes.find("color") || attributes.find("face") || attributes.find("size");
  return std::ranges::binary_search(leavingTags, startTag);
}

bool HtmlForeignContent::isHtmlIntegrationPoint(HtmlNamespace space, std::string_view name,
                                                const HtmlAttributes& attributes) {
  if (space == HtmlNamespace::svg) return isSvgIntegrationPoint(name);
  if (space != HtmlNamespace::mathMl || name != "annotation-xml") return false;
  const auto written = attributes.find("encoding");
  if (!written) return false;
  // The value is decoded and compared whole, ignoring ASCII case, so "TEXT/HTML" matches but
  // "text/html; charset=utf-8" does not.
  const std::string encoding = HtmlCharacterReference::decode(*written);
  return equalsIgnoringAsciiCase(encoding, "text/html") || equalsIgnoringAsciiCase(encoding, "application/xhtml+xml");
}

bool HtmlForeignContent::isTextIntegrationPoint(HtmlNamespace space, std::string_view name) {
  return space == HtmlNamespace::mathMl &&
         (name == "mi" || name == "mo" || name == "mn" || name == "ms" || name == "mtext");
}

bool HtmlForeignContent::boundsEndTags(HtmlNamespace space, std::string_view name) {
  if (space == HtmlNamespace::svg) return isSvgIntegrationPoint(name);
  // An annotation-xml bounds end tags whatever its encoding says, unlike isHtmlIntegrationPoint,
  // which requires an HTML one.
  return isTextIntegrationPoint(space, name) || (space == HtmlNamespace::mathMl && name == "annotation-xml");
}

}  // namespace platform
