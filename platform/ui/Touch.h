#pragma once
#include "platform/ui/Geometry.h"

namespace platform {

class View;

// One finger on the screen, as the driver delivers it.
struct Touch {
  Point locationInWindow;
  View* view = nullptr;  // the view hit-testing chose; lives at least as long as the delivery
  int tapCount = 1;
};

}  // namespace platform
