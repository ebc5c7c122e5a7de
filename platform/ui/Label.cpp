#include "platform/ui/Label.h"

namespace platform {

Label::Label() : Label(Rect{}) {}

Label::Label(Rect frame) : View(frame) {
  setUserInteractionEnabled(false);
  setBackgroundColor(Color::clear());
  setOpaque(false);
}

}  // namespace platform
