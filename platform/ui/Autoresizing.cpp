#include "platform/ui/Autoresizing.h"

#include <algorithm>

namespace platform {

namespace {

struct Span {
  Float origin;
  Float length;
};

// One axis: the near margin is the origin, the far margin what the old superview leaves
// after the view. A margin that lies outside the superview counts as nothing when shares
// are weighed, so a view sticking out does not turn the change around.
Span resizedSpan(Span span, Float oldExtent, Float newExtent, bool nearFlexible, bool lengthFlexible,
                 bool farFlexible) {
  const Float change = newExtent - oldExtent;
  if (change == 0 || !(nearFlexible || lengthFlexible || farFlexible)) return span;
  const Float parts[3] = {span.origin, span.length, oldExtent - span.origin - span.length};
  const bool flexible[3] = {nearFlexible, lengthFlexible, farFlexible};
  Float weight = 0;
  int flexibleCount = 0;
  for (int i = 0; i < 3; ++i) {
    if (!flexible[i]) continue;
    weight += std::max(Float{0}, parts[i]);
    ++flexibleCount;
  }
  const auto share = [&](int i) -> Float {
    if (!flexible[i]) return 0;
    if (weight > 0) return change * std::max(Float{0}, parts[i]) / weight;
    return change / static_cast<Float>(flexibleCount);
  };
  return Span{span.origin + share(0), span.length + share(1)};
}

}  // namespace

Rect autoresizedFrame(Rect frame, unsigned mask, Size oldSize, Size newSize) {
  const Span x = resizedSpan(Span{frame.origin.x, frame.size.width}, oldSize.width, newSize.width,
                             (mask & AutoresizingFlexibleLeftMargin) != 0, (mask & AutoresizingFlexibleWidth) != 0,
                             (mask & AutoresizingFlexibleRightMargin) != 0);
  const Span y = resizedSpan(Span{frame.origin.y, frame.size.height}, oldSize.height, newSize.height,
                             (mask & AutoresizingFlexibleTopMargin) != 0, (mask & AutoresizingFlexibleHeight) != 0,
                             (mask & AutoresizingFlexibleBottomMargin) != 0);
  return Rect(x.origin, y.origin, x.length, y.length);
}

}  // namespace platform
