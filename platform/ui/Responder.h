#pragma once
#include <memory>

#include "platform/ui/Object.h"
#include "platform/ui/Touch.h"

namespace platform {

// Something that can take touches and the keyboard focus. Touches not handled go up the
// responder chain: view → its controller (for a controller's root view) → parent view → …
class Responder : public Object {
 public:
  std::string className() const override { return "Responder"; }

  virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

  // The default passes the touch on to the next responder.
  virtual void touchesBegan(const Touch& touch);
  virtual void touchesEnded(const Touch& touch);

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return false; }
  virtual bool resignFirstResponder() { return true; }
  // Gives up the focus whatever a delegate would answer (a forced end of editing).
  virtual void forceResignFirstResponder() { resignFirstResponder(); }
  virtual bool isFirstResponder() const { return false; }
};

}  // namespace platform
