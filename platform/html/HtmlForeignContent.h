#pragma once
#include <string_view>

#include "platform/html/HtmlTokenizer.h"

namespace platform {

// Whose elements a page's element is: HTML's, or those of the SVG pictures and MathML
// formulas that a page holds inline (foreign content).
enum class HtmlNamespace : unsigned char { html, svg, mathMl };

// Where foreign content starts and ends in a page, and where HTML's rules hold again
// inside it, as browsers read it. Element names are in lower case.
class HtmlForeignContent {
 public:
  // The namespace of the element that a start tag read by HTML's rules opens: <svg> and
  // <math> start foreign content.
  static HtmlNamespace namespaceOf(std::string_view startTag);

  // Whether a start tag in foreign content leaves it: the foreign elements around it are
  // closed, and it opens an HTML element. HTML's elements of text and layout do (b, br,
  // div, p, table, ul, h1 to h6, ...), and a font that says its color, face or size.
  static bool leavesForeignContent(std::string_view startTag, const HtmlAttributes& attributes);

  // Whether a foreign element's content is read by HTML's rules (an HTML integration
  // point): an SVG foreignObject, desc or title, a MathML annotation-xml that says it holds
  // HTML.
  static bool isHtmlIntegrationPoint(HtmlNamespace space, std::string_view name, const HtmlAttributes& attributes);

  // Whether the start tags in a foreign element are read by HTML's rules, but for
  // MathML's mglyph and malignmark (a MathML text integration point): MathML's mi, mo, mn,
  // ms and mtext.
  static bool isTextIntegrationPoint(HtmlNamespace space, std::string_view name);

  // Whether an HTML end tag read inside a foreign element closes nothing outside it: the
  // integration points do that, whatever their content.
  static bool boundsEndTags(HtmlNamespace space, std::string_view name);
};

}  // namespace platform
