/*
 * The default touch handlers forward each touch to the next responder, and end quietly when there
 * is none.
 */
#include "platform/ui/Responder.h"

namespace platform {

void Responder::touchesBegan(const Touch& touch) {
  if (auto next = nextResponder()) next->touchesBegan(touch);
}

void Responder::touchesEnded(const Touch& touch) {
  if (auto next = nextResponder()) next->touchesEnded(touch);
}

}  // namespace platform
