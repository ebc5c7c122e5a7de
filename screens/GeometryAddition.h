#pragma once
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace ombrix {

// Reading and writing one part of a view's frame or centre. Each setter reads the current
// frame (or centre), replaces the one part and writes the whole back, so the other parts
// stay as they were.

platform::Float left(const platform::View& view);
void setLeft(platform::View& view, platform::Float x);

platform::Float top(const platform::View& view);
void setTop(platform::View& view, platform::Float y);

// The far edge: x + width; setting it moves the view and keeps its width.
platform::Float right(const platform::View& view);
void setRight(platform::View& view, platform::Float right);

// The lower edge: y + height; setting it moves the view and keeps its height.
platform::Float bottom(const platform::View& view);
void setBottom(platform::View& view, platform::Float bottom);

platform::Float centerX(const platform::View& view);
void setCenterX(platform::View& view, platform::Float centerX);

platform::Float centerY(const platform::View& view);
void setCenterY(platform::View& view, platform::Float centerY);

platform::Float width(const platform::View& view);
void setWidth(platform::View& view, platform::Float width);

platform::Float height(const platform::View& view);
void setHeight(platform::View& view, platform::Float height);

platform::Point origin(const platform::View& view);
void setOrigin(platform::View& view, platform::Point origin);

platform::Size size(const platform::View& view);
void setSize(platform::View& view, platform::Size size);

}  // namespace ombrix
