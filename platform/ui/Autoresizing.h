#pragma once
#include "platform/ui/Geometry.h"

namespace platform {

// Which parts of a view's frame follow a change of its superview's size (a mask). A view
// with no flexible part along an axis keeps its frame on that axis: its far margin takes
// the whole change.
enum AutoresizingMask : unsigned {
  AutoresizingNone = 0,
  AutoresizingFlexibleLeftMargin = 1,
  AutoresizingFlexibleWidth = 2,
  AutoresizingFlexibleRightMargin = 4,
  AutoresizingFlexibleTopMargin = 8,
  AutoresizingFlexibleHeight = 16,
  AutoresizingFlexibleBottomMargin = 32,
};

// The frame a view with `mask` takes when its superview's size goes from `oldSize` to
// `newSize`. Along each axis the change is shared among the flexible parts (near margin,
// size, far margin) in proportion to what each measures now, so the larger part takes the
// larger share; flexible parts that measure nothing share it equally.
Rect autoresizedFrame(Rect frame, unsigned mask, Size oldSize, Size newSize);

}  // namespace platform
