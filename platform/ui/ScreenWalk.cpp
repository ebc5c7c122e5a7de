#include "platform/ui/ScreenWalk.h"

#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// A plain container says nothing itself: its children stand in its place.
bool isPlainContainer(const View& view) { return view.className() == "View" && view.accessibilityLabel().empty(); }

// Where a bar shows an item it does not lay out as a view of its own: the left one at the
// bar's left end, the right one at its right end, centred in its height.
Rect barItemFrame(const Rect& barFrame, Size size, bool left) {
  const Float x = left ? barFrame.minX() + 5 : barFrame.maxX() - 5 - size.width;
  const Float y = barFrame.minY() + (barFrame.height() - size.height) / 2;
  return Rect(x, y, size.width, size.height);
}

}  // namespace

ScreenWalk::ScreenWalk(const Application& application) {
  const Rect screen = Application::mainScreenBounds();
  for (const auto& window : application.windows()) {
    if (window->isHidden()) continue;
    const Rect frame = window->frame();
    visit(window, Place{screen.intersection(frame), frame.origin, nullptr, nullptr}, inWindows_);
  }
  if (!Keyboard::isVisible()) return;
  const auto field = std::dynamic_pointer_cast<TextField>(application.firstResponder());
  if (!field || !field->inputAccessoryView()) return;
  // The accessory rides on top of the keyboard, in no window of its own.
  const auto& accessory = field->inputAccessoryView();
  const Point top = Keyboard::frame(accessory.get()).origin;
  const Point origin = accessory->bounds().origin;
  visit(accessory, Place{screen, Point{top.x - origin.x, top.y - origin.y}, accessory, nullptr}, onKeyboard_);
}

std::vector<ScreenItem> ScreenWalk::all() const {
  std::vector<ScreenItem> items = inWindows_;
  items.insert(items.end(), onKeyboard_.begin(), onKeyboard_.end());
  return items;
}

void ScreenWalk::visit(const std::shared_ptr<View>& view, const Place& place, std::vector<ScreenItem>& out) {
  if (view->isHidden() || view->alpha() < 0.01f) return;
  if (auto table = std::dynamic_pointer_cast<TableView>(view)) table->layoutIfNeeded();
  const Rect bounds = view->bounds();
  const Point origin = view->convertPointTo(bounds.origin, nullptr);
  const Rect frame(origin.x + place.offset.x, origin.y + place.offset.y, bounds.size.width, bounds.size.height);
  // A view of no size still has its place (what it holds may show); a view outside what its
  // parents show is not on the screen, nor is anything in it when it clips.
  const bool outside = !frame.isEmpty() && !frame.intersects(place.clip);
  if (outside && view->clipsToBounds()) return;
  const Rect visible = frame.intersection(place.clip);

  Place inner = place;
  if (view->clipsToBounds()) inner.clip = visible;
  inner.listing = place.listing && !view->describesItsSubviews();
  if (!outside) {
    ScreenItem item;
    item.view = view;
    item.frame = frame;
    item.visible = visible;
    item.listed = place.listing && !isPlainContainer(*view);
    item.depth = place.depth;
    item.bar = place.bar;
    item.detachedRoot = place.detachedRoot;
    item.offset = place.offset;
    if (item.listed) ++inner.depth;
    out.push_back(item);
    if (!visible.isEmpty()) {
      if (const auto* web = dynamic_cast<const WebView*>(view.get())) {
        for (std::size_t i = 0; i < web->page().links.size(); ++i) {
          ScreenItem link;
          link.view = view;
          link.frame = frame;
          link.visible = visible;
          link.webLink = i;
          link.detachedRoot = place.detachedRoot;
          link.offset = place.offset;
          out.push_back(std::move(link));
        }
      }
      if (std::dynamic_pointer_cast<NavigationBar>(view)) addBarItems(view, frame, place, out);
    }
  }
  const auto children = view->subviews();
  for (const auto& child : children) visit(child, inner, out);
}

void ScreenWalk::addBarItems(const std::shared_ptr<View>& bar, const Rect& barFrame, const Place& place,
                             std::vector<ScreenItem>& out) {
  const auto item = std::static_pointer_cast<NavigationBar>(bar)->topItem();
  if (!item) return;
  const std::pair<std::shared_ptr<BarButtonItem>, bool> sides[] = {{item->leftBarButtonItem(), true},
                                                                    {item->rightBarButtonItem(), false}};
  for (const auto& [barItem, left] : sides) {
    if (!barItem) continue;
    const auto& custom = barItem->customView();
    if (custom && custom->superviewPointer() != nullptr) continue;  // laid out: walked as the bar's child
    // Items the bar does not lay out still answer touches at their place.
    const Rect frame = barItemFrame(barFrame, custom ? custom->bounds().size : Size{60, 30}, left);
    if (custom) {
      const Point origin = custom->bounds().origin;
      Place detached{place.clip, Point{frame.origin.x - origin.x, frame.origin.y - origin.y}, custom, bar};
      detached.listing = false;
      visit(custom, detached, out);
      continue;
    }
    ScreenItem part;
    part.view = bar;
    part.frame = frame;
    part.visible = frame.intersection(place.clip);
    part.barItem = barItem;
    part.bar = bar;
    if (!part.visible.isEmpty()) out.push_back(std::move(part));
  }
}

}  // namespace platform
