/*
 * Implements the control's target-action list and its touch handling. Registrations are shared
 * records kept in registration order. Removal first flags the records and only then erases them
 * from the list. A send already running holds its own copy of the list, sees the flag, and skips
 * those records. state() folds the three flags into a ControlState mask, and the two touch
 * handlers set the highlight and send the matching events.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/ViewDescription.h"

namespace platform {

Control::ActionToken Control::addTarget(unsigned events, Action action) {
  // An empty action or an empty mask registers nothing and returns 0. No registration ever carries
  // token 0, because tokens start at 1.
  if (!action || events == 0) return 0;
  const auto token = nextToken_++;
  actions_.push_back(std::make_shared<Registration>(Registration{token, events, std::move(action)}));
  return token;
}

void Control::removeAction(ActionToken token) {
  for (auto& registration : actions_) {
    if (registration->token == token) registration->removed = true;
  }
  actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const auto& r) { return r->removed; }),
                 actions_.end());
}

void Control::removeActions(unsigned events) {
  for (auto& registration : actions_) {
    // Only the given bits are taken off. Example: an action registered for
    // TouchDown|TouchUpInside, after removeActions(TouchDown), still runs for TouchUpInside.
    registration->events &= ~events;
    if (registration->events == 0) registration->removed = true;
  }
  actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const auto& r) { return r->removed; }),
                 actions_.end());
}

unsigned Control::allControlEvents() const {
  unsigned events = 0;
  for (const auto& registration : actions_) events |= registration->events;
  return events;
}

// A registration is counted once if it shares at least one bit with events, however many bits it
// shares.
std::size_t Control::actionCount(unsigned events) const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(), [&](const auto& r) { return (r->events & events) != 0; }));
}

void Control::sendActionsForControlEvents(unsigned events) {
  auto self = shared_from_this();
  const auto snapshot = actions_;
  for (const auto& registration : snapshot) {
    if (registration->removed || (registration->events & events) == 0) continue;
    auto action = registration->action;  // the registration may go while its action runs
    action(*this);
  }
}

unsigned Control::state() const {
  // Example: a highlighted, selected control gives 1 | 4 = 5, and a control that is only disabled
  // gives 2.
  unsigned value = ControlStateNormal;
  if (highlighted_) value |= ControlStateHighlighted;
  if (!enabled_) value |= ControlStateDisabled;
  if (selected_) value |= ControlStateSelected;
  return value;
}

void Control::touchesBegan(const Touch&) {
  auto self = shared_from_this();
  setHighlighted(true);
  sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesEnded(const Touch& touch) {
  auto self = shared_from_this();
  // The highlight is cleared before any actions run, so they see the control's state as it is
  // after the touch.
  setHighlighted(false);
  // The touch's window location is converted into this view's coordinates before the bounds test.
  const bool inside = pointInside(convertPointFrom(touch.locationInWindow, nullptr));
  sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::describe(ViewDescription& description) const {
  if (!isEnabled()) description.addWord("disabled");
  if (isSelected()) description.addWord("selected");
  describeTouchesOff(description);
}

}  // namespace platform
