#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

// Control events (a mask), with the platform's values.
enum ControlEvent : unsigned {
  ControlEventTouchDown = 1u << 0,
  ControlEventTouchDownRepeat = 1u << 1,
  ControlEventTouchDragInside = 1u << 2,
  ControlEventTouchDragOutside = 1u << 3,
  ControlEventTouchDragEnter = 1u << 4,
  ControlEventTouchDragExit = 1u << 5,
  ControlEventTouchUpInside = 1u << 6,
  ControlEventTouchUpOutside = 1u << 7,
  ControlEventTouchCancel = 1u << 8,
  ControlEventValueChanged = 1u << 12,
  ControlEventEditingDidBegin = 1u << 16,
  ControlEventEditingChanged = 1u << 17,
  ControlEventEditingDidEnd = 1u << 18,
  ControlEventEditingDidEndOnExit = 1u << 19,
  ControlEventAllTouchEvents = 0x00000FFFu,
  ControlEventAllEditingEvents = 0x000F0000u,
  ControlEventAllEvents = 0xFFFFFFFFu,
};

// Control states (a mask); Normal is no bit set.
enum ControlState : unsigned {
  ControlStateNormal = 0,
  ControlStateHighlighted = 1u << 0,
  ControlStateDisabled = 1u << 1,
  ControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

// A view that sends actions for events (target-action). Each action is a callback registered
// for a set of events; the sender is the control. A disabled control takes no touches.
//
// Touch delivery: the driver hit-tests the window, then calls `touchesBegan` and
// `touchesEnded` on the view it hit. A control highlights on the first and, on the second,
// sends touch-up-inside when the finger is still within its bounds, else touch-up-outside.
class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;
  using ActionToken = std::uint64_t;

  using View::View;

  std::string className() const override { return "Control"; }
  void describe(ViewDescription& description) const override;

  // Registers `action` for every event in `events`; the token removes it again.
  ActionToken addTarget(unsigned events, Action action);
  void removeAction(ActionToken token);
  void removeActions(unsigned events);
  // The events that have at least one action.
  unsigned allControlEvents() const;
  std::size_t actionCount(unsigned events) const;

  // Runs the actions of the events in `events`, in the order they were registered. The
  // control stays alive while they run, even if an action drops the screen that holds it;
  // actions added meanwhile wait for the next time, actions removed meanwhile are skipped.
  void sendActionsForControlEvents(unsigned events);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  unsigned state() const;

  ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment alignment) { horizontal_ = alignment; }
  ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
  void setContentVerticalAlignment(ContentVerticalAlignment alignment) { vertical_ = alignment; }

  bool acceptsTouches() const override { return enabled_; }
  void touchesBegan(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;

 private:
  struct Registration {
    ActionToken token;
    unsigned events;
    Action action;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Registration>> actions_;
  ActionToken nextToken_ = 1;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment vertical_ = ContentVerticalAlignment::Center;
};

}  // namespace platform
