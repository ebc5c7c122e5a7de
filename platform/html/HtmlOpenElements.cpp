#include "platform/html/HtmlOpenElements.h"

namespace platform {
namespace {

std::size_t indexOf(HtmlNamespace space) { return static_cast<std::size_t>(space); }

}  // namespace

void HtmlOpenElements::open(std::string_view name, HtmlNamespace space, bool htmlIntegrationPoint) {
  if (elements_.size() >= maximumDepth) return;
  const std::size_t index = elements_.size();
  const Element* outer = elements_.empty() ? nullptr : &elements_.back();
  InnermostOfName::value_type* entry = entryOf(space, name);
  if (entry == nullptr) entry = &*innermost_[indexOf(space)].emplace(std::string(name), none).first;
  elements_.push_back(Element{
      entry,
      space,
      htmlIntegrationPoint,
      HtmlForeignContent::isTextIntegrationPoint(space, name),
      entry->second,
      space == HtmlNamespace::html ? index : (outer ? outer->innermostHtml : none),
      HtmlForeignContent::boundsEndTags(space, name) ? index : (outer ? outer->innermostBound : none),
  });
  entry->second = index;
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
  return entry == nullptr ? none : entry->second;
}

bool HtmlOpenElements::close(std::string_view name) {
  const std::size_t index = innermost(HtmlNamespace::html, name);
  if (index == none) return false;
  const std::size_t bound = elements_.back().innermostBound;
  if (bound != none && bound > index) return false;
  closeFrom(index);
  return true;
}

bool HtmlOpenElements::closeForeign(std::string_view name) {
  if (elements_.empty()) return false;
  std::size_t foreign = none;
  for (const HtmlNamespace space : {HtmlNamespace::svg, HtmlNamespace::mathMl}) {
    const std::size_t index = innermost(space, name);
    if (index != none && (foreign == none || index > foreign)) foreign = index;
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
  while (!elements_.empty()) {
    const Element& current = elements_.back();
    if (current.space == HtmlNamespace::html || current.htmlIntegrationPoint || current.textIntegrationPoint) return;
    closeFrom(elements_.size() - 1);
  }
}

HtmlNamespace HtmlOpenElements::currentNamespace() const {
  return elements_.empty() ? HtmlNamespace::html : elements_.back().space;
}

bool HtmlOpenElements::readsInForeignContent(std::string_view name) const {
  if (elements_.empty()) return false;
  const Element& current = elements_.back();
  if (current.space == HtmlNamespace::html || current.htmlIntegrationPoint) return false;
  if (current.textIntegrationPoint) return name == "mglyph" || name == "malignmark";
  // An annotation-xml holds SVG pictures whatever it says it holds.
  return !(current.space == HtmlNamespace::mathMl && current.name->first == "annotation-xml" && name == "svg");
}

void HtmlOpenElements::closeFrom(std::size_t index) {
  while (elements_.size() > index) {
    const Element& innermost = elements_.back();
    InnermostOfName& ofName = innermost_[indexOf(innermost.space)];
    // A name none is open of keeps its entry while there are few, so that a page opening
    // and closing the same element over and over costs no memory allocation each time.
    if (innermost.outerOfSameName == none && ofName.size() > maximumDepth) {
      if (lastFound_ == innermost.name) lastFound_ = nullptr;
      ofName.erase(ofName.find(std::string_view(innermost.name->first)));
    } else {
      innermost.name->second = innermost.outerOfSameName;
    }
    elements_.pop_back();
  }
}

}  // namespace platform
