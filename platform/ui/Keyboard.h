#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/Geometry.h"

namespace platform {

class View;

// The on-screen keyboard. There is one; it shows while a text field is the first responder.
// Its notifications go to the default notification centre with the key window as sender
// and the frames in the user info (see `rectToJson`).
//
// The frames are in screen coordinates: a 216-point keyboard at the bottom of the screen,
// plus the height of the field's input accessory view, which rides on top of it (as the
// phone counts it). Begin and end frames are the same: the keyboard does not slide here.
class Keyboard {
 public:
  static constexpr const char* willShowNotification = "UIKeyboardWillShowNotification";
  static constexpr const char* didShowNotification = "UIKeyboardDidShowNotification";
  static constexpr const char* willHideNotification = "UIKeyboardWillHideNotification";
  static constexpr const char* didHideNotification = "UIKeyboardDidHideNotification";
  static constexpr const char* frameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
  static constexpr const char* frameEndKey = "UIKeyboardFrameEndUserInfoKey";
  static constexpr const char* animationDurationKey = "UIKeyboardAnimationDurationUserInfoKey";
  static constexpr Float height = 216;
  static constexpr double animationDuration = 0.25;

  // The keyboard's frame with `accessory` (may be null) on top.
  static Rect frame(const View* accessory);
  static bool isVisible() { return visible(); }
  // The frame of the keyboard now shown; an empty rectangle when none is.
  static Rect currentFrame() { return current(); }

  // Rectangles in user info: {"x": …, "y": …, "width": …, "height": …}.
  static Json rectToJson(Rect rect);
  // The rectangle under `key`, when the user info holds a well-formed one.
  static std::optional<Rect> rectFromUserInfo(const Json& userInfo, const std::string& key);

  // Called by text fields.
  static void show(const View* accessory);
  static void hide();

  // Tests: forget that a keyboard is up, posting nothing.
  static void reset();

 private:
  static bool& visible();
  static Rect& current();
};

}  // namespace platform
