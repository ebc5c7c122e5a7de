/*
 * Gives navigation bars two sources of look: per-bar background images keyed by bar metrics, and a
 * process-wide appearance of default images and a drawing hook, held in one static shared by every
 * bar. effectiveBackgroundImage prefers the bar's own Default-metrics image over the shared one.
 * drawRect counts each call and hands the bar to the hook unless its class draws itself; setItems
 * and entering a window both call it. describe sums up the top item and its buttons for screen
 * dumps.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

namespace {

struct Appearance {
  std::map<BarMetrics, ImagePtr> backgroundImages;
  NavigationBar::DrawHook drawHook;
};

// Built on first use and the same object for every bar; resetAppearance replaces it wholesale.
Appearance& appearance() {
  static Appearance shared;
  return shared;
}

// An item as the bar's line tells it: its view's description, its title, or its image.
std::string itemDescription(const BarButtonItem& item) {
  // Checked in this order, so an item with a custom view is described by that view even when it
  // also has a title.
  if (item.customView()) return ViewDescription::of(*item.customView()).line();
  if (item.title()) return ViewDescription::quoted(item.title());
  if (item.image()) return "image=" + ViewDescription::imageName(item.image());
  return "item";
}

}  // namespace

// Full main-screen width at the time of construction, defaultHeight (44) tall, at the origin.
NavigationBar::NavigationBar() : NavigationBar(Rect(0, 0, Application::mainScreenBounds().size.width, defaultHeight)) {}

NavigationBar::NavigationBar(Rect frame) : View(frame) {}

void NavigationBar::setAppearanceBackgroundImage(ImagePtr image, BarMetrics metrics) {
  appearance().backgroundImages[metrics] = std::move(image);
}

ImagePtr NavigationBar::appearanceBackgroundImage(BarMetrics metrics) {
  auto& images = appearance().backgroundImages;
  auto it = images.find(metrics);
  return it == images.end() ? nullptr : it->second;
}

void NavigationBar::setDrawHook(DrawHook hook) { appearance().drawHook = std::move(hook); }

bool NavigationBar::hasDrawHook() { return static_cast<bool>(appearance().drawHook); }

void NavigationBar::resetAppearance() { appearance() = Appearance{}; }

ImagePtr NavigationBar::backgroundImage(BarMetrics metrics) const {
  auto it = backgroundImages_.find(metrics);
  return it == backgroundImages_.end() ? nullptr : it->second;
}

void NavigationBar::setBackgroundImage(ImagePtr image, BarMetrics metrics) { backgroundImages_[metrics] = std::move(image); }

ImagePtr NavigationBar::effectiveBackgroundImage() const {
  if (auto own = backgroundImage()) return own;
  return appearanceBackgroundImage();
}

void NavigationBar::drawRect(Rect rect) {
  // Counted before the check, so drawCount includes calls that reach this method on classes that
  // draw themselves.
  ++drawCount_;
  if (drawsItself()) return;
  // A copy: the hook may replace itself while it runs.
  auto hook = appearance().drawHook;
  if (hook) hook(*this, rect);
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
  items_ = std::move(items);
  if (window()) drawRect(bounds());
}

void NavigationBar::didMoveToWindow() {
  if (window()) drawRect(bounds());
}

void NavigationBar::describe(ViewDescription& description) const {
  const auto item = topItem();
  if (!item) return;
  if (item->title()) description.addText(item->title());
  if (const auto& left = item->leftBarButtonItem()) description.addWord("left=[" + itemDescription(*left) + "]");
  if (const auto& right = item->rightBarButtonItem()) description.addWord("right=[" + itemDescription(*right) + "]");
  // The back entry needs an item under the top one and is left out when the top item hides it or
  // has its own left button: items [A, B], with B having neither, give back= and A's quoted title,
  // or plain back when A has no title.
  if (backItem() && !item->hidesBackButton() && !item->leftBarButtonItem()) {
    description.addWord(backItem()->title() ? "back=" + ViewDescription::quoted(backItem()->title()) : std::string("back"));
  }
}

}  // namespace platform
