/*
 * Builds an overlay that starts transparent and invisible, with a spinner placeholder and two
 * centred white labels as subviews. show lays the parts out around a fixed-size box centred in the
 * current bounds and sets alpha to 1. hide sets it invisible and may detach it, either at once or
 * from a main run loop timer. The static helpers add an overlay over a view, hide every overlay
 * child of a view, or find its topmost one.
 */
#include "platform/ui/NoticeOverlay.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

namespace {

// The visible box and its parts: sizes of the overlay's own look.
constexpr Float boxWidth = 160;
// Split in two halves: the main label takes the top 30, the details label the bottom 30.
constexpr Float boxHeight = 60;
constexpr Float indicatorSide = 37;

}  // namespace

NoticeOverlay::NoticeOverlay() : NoticeOverlay(Rect{}) {}

NoticeOverlay::NoticeOverlay(Rect frame) : View(frame) {
  setBackgroundColor(Color::clear());
  setOpaque(false);
  // Invisible until show sets alpha to 1.
  setAlpha(0);
  build();
}

void NoticeOverlay::build() {
  label_ = std::make_shared<Label>();
  label_->setFont(defaultLabelFont());
  label_->setTextColor(Color::white());
  label_->setTextAlignment(TextAlignment::Center);
  detailsLabel_ = std::make_shared<Label>();
  detailsLabel_->setFont(Font::boldSystemFont(12));
  detailsLabel_->setTextColor(Color::white());
  detailsLabel_->setTextAlignment(TextAlignment::Center);
  indicator_ = std::make_shared<View>();
  indicator_->setUserInteractionEnabled(false);
  // Added in this order, so the details label lies above the label, which lies above the spinner.
  addSubview(indicator_);
  addSubview(label_);
  addSubview(detailsLabel_);
}

std::shared_ptr<NoticeOverlay> NoticeOverlay::showAddedTo(const std::shared_ptr<View>& view, bool animated) {
  auto overlay = std::make_shared<NoticeOverlay>(view ? view->bounds() : Rect{});
  if (view) view->addSubview(overlay);
  overlay->show(animated);
  return overlay;
}

std::size_t NoticeOverlay::hideAllFor(const std::shared_ptr<View>& view, bool animated) {
  if (!view) return 0;
  std::size_t count = 0;
  // A copy of the children, because each hide removes its overlay from `view` while the loop runs.
  const auto children = view->subviews();
  for (const auto& child : children) {
    if (auto overlay = std::dynamic_pointer_cast<NoticeOverlay>(child)) {
      overlay->setRemoveFromSuperViewOnHide(true);
      overlay->hide(animated);
      ++count;
    }
  }
  return count;
}

std::shared_ptr<NoticeOverlay> NoticeOverlay::overlayFor(const std::shared_ptr<View>& view) {
  if (!view) return nullptr;
  const auto& children = view->subviews();
  // Walked from the end, since a later child lies on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto overlay = std::dynamic_pointer_cast<NoticeOverlay>(*it)) return overlay;
  }
  return nullptr;
}

void NoticeOverlay::setMode(Mode mode) {
  mode_ = mode;
  indicator_->setHidden(mode == Mode::Text);
}

void NoticeOverlay::show(bool animated) {
  const Rect area = bounds();
  const Rect box(area.midX() - boxWidth / 2, area.midY() - boxHeight / 2, boxWidth, boxHeight);
  // Example: bounds 320x480 give the box (80, 210, 160, 60); the spinner sits just above it at
  // (141.5, 173), the label at (80, 210, 160, 30) and the details at (80, 240, 160, 30). Frames
  // come from the bounds at this call only.
  indicator_->setFrame(Rect(box.midX() - indicatorSide / 2, box.origin.y - indicatorSide, indicatorSide, indicatorSide));
  label_->setFrame(Rect(box.origin.x, box.origin.y, box.size.width, boxHeight / 2));
  detailsLabel_->setFrame(Rect(box.origin.x, box.origin.y + boxHeight / 2, box.size.width, boxHeight / 2));
  indicator_->setHidden(mode_ == Mode::Text);
  lastShowAnimated_ = animated;
  showing_ = true;
  setAlpha(1);
}

void NoticeOverlay::hide(bool animated) {
  auto self = shared_from_this();  // the parent may hold the last reference
  lastHideAnimated_ = animated;
  showing_ = false;
  // The fade is not played: the overlay is gone at once, so timed tests see a sharp edge.
  setAlpha(0);
  // Without the removal flag the overlay stays in its parent at alpha 0 and can be shown again.
  if (removeOnHide_) removeFromSuperview();
}

void NoticeOverlay::hide(bool animated, double afterDelaySeconds) {
  auto self = std::static_pointer_cast<NoticeOverlay>(shared_from_this());
  RunLoop::main().after(seconds(afterDelaySeconds), [self, animated] { self->hide(animated); });
}

void NoticeOverlay::describe(ViewDescription& description) const {
  description.addText(labelText());
  if (auto details = detailsLabelText()) description.addText(details);
  if (mode_ == Mode::Indeterminate) description.addWord("spinning");
  if (!isUserInteractionEnabled()) description.addWord("lets-touches-through");
}

}  // namespace platform
