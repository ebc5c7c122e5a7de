#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

class Application;
class BarButtonItem;
class View;

// One thing on the screen: a view, or a part of one that a touch reaches on its own (a
// link of the page a web view shows, an item a navigation bar shows without a view of its
// own in the bar).
struct ScreenItem {
  // For a part: the web view or the bar it belongs to.
  std::shared_ptr<View> view;
  // The whole view, and the part of it inside the screen and every parent that clips: on
  // the screen, in points. Only what is visible can be touched.
  Rect frame;
  Rect visible;
  // Whether the screen text gives it a line of its own (plain containers, what a view's
  // description already tells and parts have none), and how many such lines it lies under.
  bool listed = false;
  int depth = 0;

  std::optional<std::size_t> webLink;
  std::shared_ptr<BarButtonItem> barItem;
  // The navigation bar that shows a bar item, or the item's view and what lies in it;
  // a touch must reach the bar first.
  std::shared_ptr<View> bar;
  // A view in no window (what rides on the keyboard, a bar item's view the bar does not
  // lay out): the root of its tree, and where that root's origin lies on the screen.
  std::shared_ptr<View> detachedRoot;
  Point offset;

  bool isPart() const { return barItem != nullptr || webLink.has_value(); }
};

// What is on the screen, walked once for the screen text and the driver alike: the views
// of the visible windows, back to front and each before its children, then what rides on
// the keyboard. A hidden or fully transparent view is left out with everything in it, and
// so is a view that clips and lies outside what its parents show; a list lays its rows out
// before it is walked, as before it is shown.
class ScreenWalk {
 public:
  explicit ScreenWalk(const Application& application);

  const std::vector<ScreenItem>& inWindows() const { return inWindows_; }
  // The input accessory view of the field being edited, while the keyboard shows.
  const std::vector<ScreenItem>& onKeyboard() const { return onKeyboard_; }
  // Both, in that order: everything a touch might reach.
  std::vector<ScreenItem> all() const;

 private:
  struct Place {
    Rect clip;
    Point offset;
    std::shared_ptr<View> detachedRoot;
    std::shared_ptr<View> bar;
    int depth = 0;
    bool listing = true;
  };

  void visit(const std::shared_ptr<View>& view, const Place& place, std::vector<ScreenItem>& out);
  void addBarItems(const std::shared_ptr<View>& bar, const Rect& barFrame, const Place& place,
                   std::vector<ScreenItem>& out);

  std::vector<ScreenItem> inWindows_;
  std::vector<ScreenItem> onKeyboard_;
};

}  // namespace platform
