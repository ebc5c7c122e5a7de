#include "platform/ui/NavigationBar.h"

#include "platform/ui/Application.h"

namespace platform {

namespace {

struct Appearance {
  std::map<BarMetrics, ImagePtr> backgroundImages;
  NavigationBar::DrawHook drawHook;
};

Appearance& appearance() {
  static Appearance shared;
  return shared;
}

}  // namespace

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

}  // namespace platform
