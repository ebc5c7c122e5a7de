#pragma once
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/ScreenWalk.h"

namespace platform {

class Application;
class ScrollView;
class View;

// How to find a view on the screen.
struct ViewQuery {
  enum class By { Any, Outlet, Name, Text, Class };

  By by = By::Any;
  std::string value;

  static ViewQuery any(std::string value) { return {By::Any, std::move(value)}; }
  static ViewQuery outlet(std::string path) { return {By::Outlet, std::move(path)}; }
  static ViewQuery name(std::string accessibilityLabel) { return {By::Name, std::move(accessibilityLabel)}; }
  static ViewQuery text(std::string text) { return {By::Text, std::move(text)}; }
  static ViewQuery ofClass(std::string className) { return {By::Class, std::move(className)}; }
  // "text=…", "name=…", "class=…" or "outlet=…"; anything else is a text, a name, an
  // outlet path or a class name, tried in that order.
  static ViewQuery parse(std::string_view written);
  std::string description() const;
};

// What a driver action did: whether it was done, and a line saying what happened.
struct DriverResult {
  bool ok = false;
  std::string message;
  explicit operator bool() const { return ok; }
  static DriverResult done(std::string message) { return {true, std::move(message)}; }
  static DriverResult refused(std::string message) { return {false, std::move(message)}; }
};

// The user's hands, for tests and the shell. Finds views on the screen and acts on them
// the way touches, the keyboard and the clock would: a tap goes to whatever hit-testing
// finds at the point (an overlay that takes touches blocks what lies under it, hidden
// views and disabled controls take none), and nothing under a standing alert can be
// touched. After each action the main run loop takes one turn, as after a real event.
class Driver {
 public:
  // The finger's default pull on a list: past the pull-to-refresh threshold of 65 points.
  static constexpr Float defaultPullDistance = 70;
  // A drag moves in steps of at most this many points, each reported as a scroll.
  static constexpr Float dragStep = 10;

  explicit Driver(Application& application);
  Driver();

  // The views on screen that match, in screen order (back to front, parents first).
  std::vector<std::shared_ptr<View>> findAll(const ViewQuery& query) const;
  std::shared_ptr<View> find(const ViewQuery& query) const;
  template <typename T>
  std::shared_ptr<T> find(const ViewQuery& query) const {
    for (const auto& view : findAll(query)) {
      if (auto typed = std::dynamic_pointer_cast<T>(view)) return typed;
    }
    return nullptr;
  }

  // Touches at the middle of the visible part of the view found. A text may also name a
  // link of a web page on screen, which the touch then follows.
  DriverResult tap(const ViewQuery& query);
  DriverResult tap(const std::shared_ptr<View>& view);
  // A touch at a point of the screen.
  DriverResult tapAt(Point point);

  // Typing goes to the text field that is the first responder; with a field named, it is
  // tapped first. No key types a control character: a text that holds one is refused, and
  // nothing is tapped.
  DriverResult type(const std::string& text);
  DriverResult type(const ViewQuery& field, const std::string& text);
  // Presses the delete key `count` times in the text field that is the first responder: each
  // press takes back the last character, asking the field's delegate as a keystroke does,
  // and the run loop takes a turn after it. Presses on an empty field do nothing.
  DriverResult deleteBackward(std::size_t count = 1);
  DriverResult pressReturn();

  // A finger drags a scroll view by `translation` and lets go while still moving: the
  // delegate hears will-begin-dragging, did-scroll at each step, did-end-dragging, and
  // did-end-decelerating once the content has come to rest (on a page, with paging).
  // The scroll view is the one found, the one it lies in, or the first one inside it.
  DriverResult drag(const ViewQuery& query, Point translation);
  DriverResult drag(const std::shared_ptr<View>& view, Point translation);
  // The scroll view under the middle of the screen.
  DriverResult drag(Point translation);
  // Pulls a list down past the refresh threshold and lets go: the list found, or the
  // first list on screen.
  DriverResult pull(const std::optional<ViewQuery>& list = std::nullopt, Float distance = defaultPullDistance);

  // Taps a tab of the tab bar on screen, by position or by title.
  DriverResult selectTab(std::size_t index);
  DriverResult selectTab(const std::string& title);
  // Presses a button of the alert in front.
  DriverResult pressAlertButton(int index);

  // Lets time pass: the manual clock moves and fires what falls due; with the steady clock
  // the main run loop runs for that long.
  void advance(double seconds);

  std::string dumpScreen() const;

 private:
  // What a touch might reach: everything on the screen with a visible part.
  std::vector<ScreenItem> targets() const;
  std::vector<ScreenItem> match(const ViewQuery& query) const;
  std::optional<ScreenItem> targetFor(const std::shared_ptr<View>& view) const;
  DriverResult touch(const ScreenItem& target);
  DriverResult deliver(const std::shared_ptr<View>& hit, Point point);
  // The view a touch at a screen point reaches, and the point in its window.
  std::pair<std::shared_ptr<View>, Point> hitTestScreen(Point point) const;
  std::optional<DriverResult> blockedByAlert() const;
  DriverResult dragScrollView(const std::shared_ptr<ScrollView>& scrollView, Point translation);
  static void turnRunLoop();

  Application& application_;
};

}  // namespace platform
