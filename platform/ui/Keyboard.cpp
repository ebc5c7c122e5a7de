/*
 * Simulates the on-screen keyboard. show and hide update a shared visible flag and a frame, each
 * kept in a function-local static, then post a will and a did notification in that order. Frames
 * come from the main screen bounds. rectToJson writes the user-info shape that rectFromUserInfo
 * reads back for observers.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

// A function-local static holds one flag for the whole process, made on first use.
bool& Keyboard::visible() {
  static bool shown = false;
  return shown;
}

Rect& Keyboard::current() {
  static Rect frame;
  return frame;
}

Rect Keyboard::frame(const View* accessory) {
  const Rect screen = Application::mainScreenBounds();
  // The accessory's height is added on top. On a 320-wide, 480-high screen with a 44-point
  // accessory, total is 260 and the frame is (0, 220, 320, 260).
  const Float total = height + (accessory ? accessory->frame().size.height : 0);
  return Rect(0, screen.size.height - total, screen.size.width, total);
}

Json Keyboard::rectToJson(Rect rect) {
  return Json{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}};
}

std::optional<Rect> Keyboard::rectFromUserInfo(const Json& userInfo, const std::string& key) {
  if (!userInfo.is_object()) return std::nullopt;
  auto it = userInfo.find(key);
  if (it == userInfo.end() || !it->is_object()) return std::nullopt;
  Float values[4];
  const char* names[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    auto field = it->find(names[i]);
    // All four fields must be present and numeric; one missing or non-numeric field fails the
    // whole rectangle.
    if (field == it->end() || !field->is_number()) return std::nullopt;
    values[i] = field->get<Float>();
  }
  return Rect(values[0], values[1], values[2], values[3]);
}

namespace {

void post(const char* name, Rect begin, Rect end) {
  Json userInfo{{Keyboard::frameBeginKey, Keyboard::rectToJson(begin)},
                {Keyboard::frameEndKey, Keyboard::rectToJson(end)},
                {Keyboard::animationDurationKey, Keyboard::animationDuration}};
  auto window = Application::sharedApplication().keyWindow();
  NotificationCenter::defaultCenter().post(name, window.get(), std::move(userInfo));
}

}  // namespace

void Keyboard::show(const View* accessory) {
  const Rect frame = Keyboard::frame(accessory);
  visible() = true;
  current() = frame;
  // Posts even when the keyboard was already up, carrying the new frame.
  post(willShowNotification, frame, frame);
  post(didShowNotification, frame, frame);
}

void Keyboard::hide() {
  // Hiding when nothing is shown posts nothing.
  if (!visible()) return;
  // The frame is copied before it is cleared, so both hide notifications carry the frame the
  // keyboard had.
  const Rect frame = current();
  visible() = false;
  current() = Rect{};
  post(willHideNotification, frame, frame);
  post(didHideNotification, frame, frame);
}

void Keyboard::reset() {
  visible() = false;
  current() = Rect{};
}

}  // namespace platform
