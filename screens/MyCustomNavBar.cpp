#include "screens/MyCustomNavBar.h"

#include "platform/ui/Image.h"

namespace ombrix {

void drawRect(platform::NavigationBar& bar, platform::Rect /*rect*/) {
  bar.setTintColor(platform::Color::rgba(0.85f, 0, 0, 1));
  // The bar fills whatever rectangle it is given with the image; there is no renderer, so
  // drawing is recording what was drawn.
  bar.drawImage(platform::Image::named(navigationBarImageName));
  bar.setClipsToBounds(false);
}

void installCustomNavBarDrawing() {
  platform::NavigationBar::setDrawHook([](platform::NavigationBar& bar, platform::Rect rect) { drawRect(bar, rect); });
}

}  // namespace ombrix
