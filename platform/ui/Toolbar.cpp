/*
 * Turns a toolbar's items into child views and places them. setItems drops the previous item views
 * and gives each non-null item a view: its custom view, a new Button for a titled or image item,
 * or no view for a space. It keeps items_ and itemViews_ index-aligned, then lays out.
 * layoutSubviews measures the fixed items, shares the leftover width among flexible spaces and
 * places the views left to right, centered vertically.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"

namespace platform {

namespace {

constexpr Float itemMargin = 6;
constexpr Float titledItemWidth = 50;

// The button standing for a titled or image item: a touch-up inside presses the item.
std::shared_ptr<Button> buttonFor(const std::shared_ptr<BarButtonItem>& item) {
  auto button = Button::make(ButtonType::Custom);
  button->setTitle(item->title());
  button->setImage(item->image());
  button->setEnabled(item->isEnabled());
  if (item->title()) button->setAccessibilityLabel(*item->title());
  // The handler holds the item weakly, so the button does not keep the item alive, and a touch
  // after the item is gone does nothing.
  std::weak_ptr<BarButtonItem> weakItem = item;
  button->addTarget(ControlEventTouchUpInside, [weakItem](Control&) {
    if (auto pressed = weakItem.lock()) pressed->press();
  });
  return button;
}

}  // namespace

// The default frame spans the main screen's width and is 44 high.
Toolbar::Toolbar() : Toolbar(Rect(0, 0, Application::mainScreenBounds().size.width, 44)) {}

Toolbar::Toolbar(Rect frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  for (auto& view : itemViews_) {
    if (view) view->removeFromSuperview();
  }
  itemViews_.clear();
  items_.clear();
  for (auto& item : items) {
    // Null items are dropped, so an index into items() and viewForItem can differ from the item's
    // index in the vector passed in.
    if (!item) continue;
    std::shared_ptr<View> view;
    if (item->customView()) {
      view = item->customView();
    } else if (!item->isSpace()) {
      view = buttonFor(item);
    }
    if (view) addSubview(view);
    // Both vectors grow together even when view is null, because layoutSubviews indexes them with
    // the same i.
    items_.push_back(item);
    itemViews_.push_back(view);
  }
  layoutSubviews();
}

std::shared_ptr<View> Toolbar::viewForItem(std::size_t index) const {
  return index < itemViews_.size() ? itemViews_[index] : nullptr;
}

void Toolbar::layoutSubviews() {
  const Rect area = bounds();
  // Widths: custom views keep theirs, titled and image items a fixed width (or the item's
  // own), fixed spaces their width; flexible spaces share the rest.
  std::vector<Float> widths(items_.size(), 0);
  // Example on a 320-wide bar holding a title, a flexible space and a title: used = 6 + 56 + 56 =
  // 118, the space gets 202, and the titles land at x 6 and 264, ending at 320.
  Float used = itemMargin;
  std::size_t flexible = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
      ++flexible;
      continue;
    }
    if (item->customView()) {
      widths[i] = item->customView()->frame().size.width;
    } else if (item->width() > 0) {
      widths[i] = item->width();
    } else if (item->image()) {
      widths[i] = item->image()->size().width + 2 * itemMargin;
    } else if (!item->isSpace()) {
      widths[i] = titledItemWidth;
    }
    used += widths[i] + itemMargin;
  }
  if (flexible > 0) {
    // Clamped at 0: when the fixed items exceed the width, flexible spaces shrink to nothing and
    // the remaining items run past the right edge.
    const Float share = std::max<Float>(0, area.size.width - used) / static_cast<Float>(flexible);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace) widths[i] = share;
    }
  }
  Float x = itemMargin;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (const auto& view = itemViews_[i]) {
      // Custom views keep their own height and are centered, while buttons fill the bar's height.
      const Float height = items_[i]->customView() ? view->frame().size.height : area.size.height;
      view->setFrame(Rect(x, (area.size.height - height) / 2, widths[i], height));
    }
    x += widths[i] + (items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace ? 0 : itemMargin);
  }
}

}  // namespace platform
