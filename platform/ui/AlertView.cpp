/*
 * Keeps an alert's buttons in index order with the cancel button first, and runs its showing and
 * dismissal through the shared application, which holds each standing alert; a press reaches the
 * delegate as click, will-dismiss and did-dismiss, while a dismissal by code skips the click.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Application.h"

namespace platform {

AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message,
                     std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : View(Rect(20, 140, 280, 180)),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {
  // With cancel "No" and others "Yes", "Maybe", the indices are 0, 1, 2 and cancelButtonIndex is
  // 0; without a cancel title the others start at 0 and it stays -1.
  if (cancelButtonTitle) {
    cancelIndex_ = 0;
    buttons_.push_back(std::move(*cancelButtonTitle));
  }
  for (auto& other : otherButtonTitles) buttons_.push_back(std::move(other));
}

int AlertView::addButtonWithTitle(std::string title) {
  buttons_.push_back(std::move(title));
  return static_cast<int>(buttons_.size()) - 1;
}

std::optional<std::string> AlertView::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return std::nullopt;
  return buttons_[static_cast<std::size_t>(index)];
}

int AlertView::firstOtherButtonIndex() const {
  // Gives -1 when the buttons hold nothing but the cancel button, or nothing at all.
  const int first = cancelIndex_ == 0 ? 1 : 0;
  return first < numberOfButtons() ? first : -1;
}

void AlertView::show() {
  if (visible_) return;
  visible_ = true;
  // shared_from_this needs the alert to be owned by a shared_ptr already, as make does.
  Application::sharedApplication().alertDidShow(std::static_pointer_cast<AlertView>(shared_from_this()));
}

bool AlertView::pressButtonAtIndex(int index) {
  if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
  // The application lets go of the alert while its delegate still runs.
  auto self = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->clickedButtonAtIndex(*this, index);
  dismiss(index);
  return true;
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
  if (!visible_) return;
  auto self = shared_from_this();
  dismiss(index);
}

void AlertView::dismiss(int index) {
  if (!visible_) return;  // the delegate may have dismissed it already
  if (auto delegate = delegate_.lock()) delegate->willDismissWithButtonIndex(*this, index);
  // Cleared before the application lets go, so a show called from didDismiss puts the alert up
  // again.
  visible_ = false;
  Application::sharedApplication().alertDidDismiss(this);
  if (auto delegate = delegate_.lock()) delegate->didDismissWithButtonIndex(*this, index);
}

}  // namespace platform
