/*
 * Free functions that read or write one part of a view's frame or centre. Getters derive edges
 * from origin plus size. Setters copy the frame or centre, change one component and write it back
 * through setFrame or setCenter, so any reaction the view has to those setters still runs. Edge
 * setters move the view instead of resizing it.
 */
#include "screens/GeometryAddition.h"

namespace ombrix {

using platform::Float;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::View;

Float left(const View& view) { return view.frame().origin.x; }

void setLeft(View& view, Float x) {
  Rect frame = view.frame();
  frame.origin.x = x;
  view.setFrame(frame);
}

Float top(const View& view) { return view.frame().origin.y; }

void setTop(View& view, Float y) {
  Rect frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

Float right(const View& view) {
  const Rect frame = view.frame();
  return frame.origin.x + frame.size.width;
}

// For a frame at x 100 with width 50, setRight(view, 300) moves x to 250 and keeps the width at
// 50.
void setRight(View& view, Float right) {
  Rect frame = view.frame();
  frame.origin.x = right - frame.size.width;
  view.setFrame(frame);
}

Float bottom(const View& view) {
  const Rect frame = view.frame();
  return frame.origin.y + frame.size.height;
}

// For a frame at y 20 with height 40, setBottom(view, 100) puts y at 60.
void setBottom(View& view, Float bottom) {
  Rect frame = view.frame();
  frame.origin.y = bottom - frame.size.height;
  view.setFrame(frame);
}

Float centerX(const View& view) { return view.center().x; }

// Goes through the centre rather than the frame, so the size stays and both edges shift together.
void setCenterX(View& view, Float centerX) {
  Point center = view.center();
  center.x = centerX;
  view.setCenter(center);
}

Float centerY(const View& view) { return view.center().y; }

void setCenterY(View& view, Float centerY) {
  Point center = view.center();
  center.y = centerY;
  view.setCenter(center);
}

Float width(const View& view) { return view.frame().size.width; }

void setWidth(View& view, Float width) {
  Rect frame = view.frame();
  frame.size.width = width;
  view.setFrame(frame);
}

Float height(const View& view) { return view.frame().size.height; }

// Only the height changes; the top edge stays and the bottom edge moves.
void setHeight(View& view, Float height) {
  Rect frame = view.frame();
  frame.size.height = height;
  view.setFrame(frame);
}

Point origin(const View& view) { return view.frame().origin; }

void setOrigin(View& view, Point origin) {
  Rect frame = view.frame();
  frame.origin = origin;
  view.setFrame(frame);
}

Size size(const View& view) { return view.frame().size; }

void setSize(View& view, Size size) {
  Rect frame = view.frame();
  frame.size = size;
  view.setFrame(frame);
}

}  // namespace ombrix
