/*
 * Keeps a page count and a current page clamped together. A tap steps the page by one toward the
 * tapped half, and the event is sent only when the page actually moved.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/ViewDescription.h"

namespace platform {

PageControl::PageControl() : PageControl(Rect{}) {}

PageControl::PageControl(Rect frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
  numberOfPages_ = std::max(0, pages);
  // The current page is clamped again after the count changes: on page 4 of 5, setting 3 pages
  // moves it to page 2, and setting 0 moves it to page 0.
  setCurrentPage(currentPage_);
}

void PageControl::setCurrentPage(int page) { currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1)); }

void PageControl::touchesEnded(const Touch& touch) {
  // This keeps the control alive through the base call and the actions it sends.
  auto self = shared_from_this();
  Control::touchesEnded(touch);
  const Point point = convertPointFrom(touch.locationInWindow, nullptr);
  if (!pointInside(point) || !showsDots()) return;
  const int before = currentPage_;
  // At either end the clamp leaves the page as it is, so no value-changed is sent.
  setCurrentPage(point.x < bounds().midX() ? currentPage_ - 1 : currentPage_ + 1);
  if (currentPage_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::describe(ViewDescription& description) const {
  std::string dots = showsDots() ? "" : "(no dots)";
  // At most 50 dots are written.
  for (int i = 0; showsDots() && i < numberOfPages_ && i < 50; ++i) dots += i == currentPage_ ? "●" : "○";
  description.addWord(dots);
  Control::describe(description);
}

}  // namespace platform
