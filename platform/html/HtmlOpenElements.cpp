#include "platform/html/HtmlOpenElements.h"

namespace platform {

void HtmlOpenElements::open(std::string_view name) {
  if (names_.size() >= maximumDepth) return;
  names_.emplace_back(name);
  const auto [entry, added] = counts_.try_emplace(names_.back(), 0);
  ++entry->second;
}

bool HtmlOpenElements::close(std::string_view name) {
  if (!counts_.contains(name)) return false;
  for (;;) {
    const std::string innermost = std::move(names_.back());
    names_.pop_back();
    const auto entry = counts_.find(innermost);
    if (--entry->second == 0) counts_.erase(entry);
    if (innermost == name) return true;
  }
}

}  // namespace platform
