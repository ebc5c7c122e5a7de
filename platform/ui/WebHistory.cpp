/*
 * Keeps the entries and their document numbers in two parallel vectors of equal length, plus an
 * optional current index. A push gives its entry a new document number, while a move within a page
 * reuses the current entry's number. Both go through add, which drops the forward entries,
 * appends, and trims the oldest beyond capacity.
 */
#include "platform/ui/WebHistory.h"

namespace platform {

// The counter starts at 1 and only grows, so no two pushes share a document.
void WebHistory::push(Item item) { add(std::move(item), nextDocument_++); }

void WebHistory::pushWithinPage(Item item) {
  // With no entry yet there is no document to share, so the move becomes an ordinary push.
  if (!current_) {
    push(std::move(item));
    return;
  }
  add(std::move(item), documents_[*current_]);
}

void WebHistory::add(Item item, std::uint64_t document) {
  // Entries after the current one are cut: with current at 2 of 5 entries, entries 0 to 2 stay and
  // 3 and 4 go.
  const std::size_t kept = current_ ? *current_ + 1 : 0;
  items_.resize(kept);
  documents_.resize(kept);
  items_.push_back(std::move(item));
  documents_.push_back(document);
  // With capacity 100, a 101st entry drops entry 0 and leaves current at 99.
  if (items_.size() > capacity) {
    const auto dropped = static_cast<long>(items_.size() - capacity);
    items_.erase(items_.begin(), items_.begin() + dropped);
    documents_.erase(documents_.begin(), documents_.begin() + dropped);
  }
  current_ = items_.size() - 1;
}

void WebHistory::replaceCurrent(Item item) {
  if (!current_) {
    push(std::move(item));
    return;
  }
  // The document number stays, so entries sharing it still count as one document.
  items_[*current_] = std::move(item);
}

bool WebHistory::moveTo(std::size_t index) {
  if (index >= items_.size()) return false;
  current_ = index;
  return true;
}

bool WebHistory::sameDocument(std::size_t a, std::size_t b) const {
  return a < documents_.size() && b < documents_.size() && documents_[a] == documents_[b];
}

const WebHistory::Item* WebHistory::backItem() const { return canGoBack() ? &items_[*current_ - 1] : nullptr; }

const WebHistory::Item* WebHistory::forwardItem() const { return canGoForward() ? &items_[*current_ + 1] : nullptr; }

const WebHistory::Item* WebHistory::currentItem() const { return current_ ? &items_[*current_] : nullptr; }

}  // namespace platform
