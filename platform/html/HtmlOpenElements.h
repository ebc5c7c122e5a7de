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
// every element inside that one, as browsers close them (close, closeForeign). Each step
// costs the same however deep the page nests: the innermost open element of each name is
// known at once, each element knows the next one out of its name, and every element closed
// was opened once. The depth is bounded, as browsers bound it: an element opened deeper
// than that is held by none, and its end tag closes nothing.
class HtmlOpenElements {
 public:
  static constexpr std::size_t maximumDepth = 512;

  // `name` in lower case; `htmlIntegrationPoint` for a foreign element whose content is
  // read by HTML's rules (HtmlForeignContent::isHtmlIntegrationPoint).
  void open(std::string_view name, HtmlNamespace space = HtmlNamespace::html, bool htmlIntegrationPoint = false);

  // Closes what an end tag read by HTML's rules closes: the innermost open HTML element
  // named `name` and those inside it, unless an integration point lies between, whose
  // content is closed by nothing outside it. False when it closes nothing.
  bool close(std::string_view name);
  // Closes what an end tag read in foreign content closes: the innermost foreign element
  // named `name`, when no HTML element lies between; else as close does.
  bool closeForeign(std::string_view name);
  // Closes the foreign elements inside the innermost HTML element or integration point,
  // as a start tag that leaves foreign content does.
  void leaveForeignContent();

  std::size_t depth() const { return elements_.size(); }
  // The namespace of the innermost open element: HTML's when none is open.
  HtmlNamespace currentNamespace() const;
  // Whether a start tag `name` read here is read by foreign content's rules, not HTML's.
  bool readsInForeignContent(std::string_view name) const;

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  // FNV-1a: element names are short, and a tag's name is hashed once or twice a tag.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      std::uint64_t hash = 0xcbf29ce484222325;
      for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
      return static_cast<std::size_t>(hash);
    }
  };
  // Of each name, the index of the innermost open element of that name, or `none`.
  using InnermostOfName = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

  struct Element {
    InnermostOfName::value_type* name;  // its name's entry, which stays while an element of the name is open
    HtmlNamespace space;
    bool htmlIntegrationPoint;
    bool textIntegrationPoint;
    std::size_t outerOfSameName;  // the index of the next element out of this name and namespace
    std::size_t innermostHtml;    // the index of the innermost HTML element at or outside this one
    std::size_t innermostBound;   // the index of the innermost element that bounds HTML end tags, the same way
  };

  std::size_t innermost(HtmlNamespace space, std::string_view name);
  // The entry of `name` in `space`, or null. The last one found is kept: a tag often asks
  // twice for its name (an <a> closes the link open before it, then opens its own).
  InnermostOfName::value_type* entryOf(HtmlNamespace space, std::string_view name);
  // Closes the element at `index` and those inside it.
  void closeFrom(std::size_t index);

  std::vector<Element> elements_;           // outermost first
  std::array<InnermostOfName, 3> innermost_;  // of each namespace
  InnermostOfName::value_type* lastFound_ = nullptr;  // see entryOf
  HtmlNamespace lastFoundSpace_ = HtmlNamespace::html;
};

}  // namespace platform
