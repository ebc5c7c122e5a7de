#pragma once
#include "platform/ui/Geometry.h"
#include "platform/ui/NavigationBar.h"

namespace ombrix {

// The image every navigation bar of the app is drawn with.
inline constexpr const char* navigationBarImageName = "header_bg";

// The app's own drawing of a navigation bar: a dark red tint, the image "header_bg"
// scaled to fill `rect`, and no clipping, so that content may reach beyond the bar.
void drawRect(platform::NavigationBar& bar, platform::Rect rect);

// Makes `drawRect` the drawing of every navigation bar of the process whose class does not
// draw itself. Safe to call more than once.
void installCustomNavBarDrawing();

}  // namespace ombrix
