#include "platform/ui/WebHistory.h"

namespace platform {

void WebHistory::push(Item item) {
  if (current_) {
    items_.resize(*current_ + 1);
  } else {
    items_.clear();
  }
  items_.push_back(std::move(item));
  if (items_.size() > capacity) items_.erase(items_.begin(), items_.begin() + static_cast<long>(items_.size() - capacity));
  current_ = items_.size() - 1;
}

void WebHistory::replaceCurrent(Item item) {
  if (!current_) {
    push(std::move(item));
    return;
  }
  items_[*current_] = std::move(item);
}

bool WebHistory::moveTo(std::size_t index) {
  if (index >= items_.size()) return false;
  current_ = index;
  return true;
}

const WebHistory::Item* WebHistory::backItem() const { return canGoBack() ? &items_[*current_ - 1] : nullptr; }

const WebHistory::Item* WebHistory::forwardItem() const { return canGoForward() ? &items_[*current_ + 1] : nullptr; }

const WebHistory::Item* WebHistory::currentItem() const { return current_ ? &items_[*current_] : nullptr; }

}  // namespace platform
