/*
 * Builds bar items through static factories, each filling only the fields its kind uses, and runs
 * an item's action when it is pressed. The factories return shared pointers, and press takes a
 * shared pointer to the item through shared_from_this.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace platform {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->title_ = std::move(title);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(ImagePtr image, BarButtonItemStyle style, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->image_ = std::move(image);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem systemItem, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->systemItem_ = systemItem;
  item->action_ = std::move(action);
  // Only Done gets a style of its own; every other system item keeps the default Plain style.
  if (systemItem == BarButtonSystemItem::Done) item->style_ = BarButtonItemStyle::Done;
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
  auto item = std::make_shared<BarButtonItem>();
  item->customView_ = std::move(view);
  return item;
}

// An item that did not come from withSystemItem has no system item, so it is never a space.
bool BarButtonItem::isSpace() const {
  return systemItem_ == BarButtonSystemItem::FlexibleSpace || systemItem_ == BarButtonSystemItem::FixedSpace;
}

void BarButtonItem::press() {
  if (!enabled_ || isSpace() || !action_) return;
  // The action may drop the last other reference to this item (a bar rebuilt in the handler).
  auto self = std::static_pointer_cast<BarButtonItem>(shared_from_this());
  // The action is copied so that a handler calling setAction on this same item does not destroy
  // the function while it is still running.
  auto action = action_;
  action(*self);
}

}  // namespace platform
