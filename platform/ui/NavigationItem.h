/*
 * Holds what a controller shows in the navigation bar: an optional title, a title view, left,
 * right and back buttons and a hide-back flag, each stored exactly as its setter is given it.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/BarButtonItem.h"

namespace platform {

class View;

// What a controller shows in the navigation bar while it is on top.
class NavigationItem {
 public:
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> view) { titleView_ = std::move(view); }
  const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
  // The animated flag changes nothing; the item is stored at once either way.
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false) {
    left_ = std::move(item);
    (void)animated;
  }
  const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false) {
    right_ = std::move(item);
    (void)animated;
  }
  const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { back_ = std::move(item); }
  // The bar's description leaves out the back entry when this is set, and also whenever a left
  // button is set.
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides, bool animated = false) {
    hidesBackButton_ = hides;
    (void)animated;
  }

 private:
  std::optional<std::string> title_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<BarButtonItem> left_;
  std::shared_ptr<BarButtonItem> right_;
  std::shared_ptr<BarButtonItem> back_;
  bool hidesBackButton_ = false;
};

}  // namespace platform
