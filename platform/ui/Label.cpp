/*
 * Builds labels with clear, non-opaque, touch-ignoring defaults and reports their text to a view
 * description.
 */
#include "platform/ui/Label.h"

#include "platform/ui/ViewDescription.h"

namespace platform {

Label::Label() : Label(Rect{}) {}

Label::Label(Rect frame) : View(frame) {
  setUserInteractionEnabled(false);
  setBackgroundColor(Color::clear());
  setOpaque(false);
}

void Label::describe(ViewDescription& description) const { description.addText(text_); }

}  // namespace platform
