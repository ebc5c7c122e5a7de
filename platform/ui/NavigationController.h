#pragma once
#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace platform {

class NavigationController;

// Told around every change of the controller on top.
class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
  virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

// A stack of screens under a navigation bar; the top one is shown. The stack is the
// controller's children, the root first. Changes of the top run, in this order: the old
// top's will-disappear, the new top's will-appear, the views swap, the old top's
// did-disappear, the new top's did-appear (only while the navigation controller itself is
// on screen). Animation is recorded, not played.
//
// The top screen's view takes the area below the bar, or reaches under the bar when its
// `edgesForExtendedLayout` holds the top edge and the bar is translucent (or the screen
// extends under opaque bars too); a hidden bar leaves it the whole view. The layout is made
// again whenever the view's size changes, the bar is hidden or shown, and the top changes.
class NavigationController : public ViewController {
 public:
  NavigationController();
  // A navigation controller with `root` at the bottom of its stack. Children know their
  // parent only once it lives in a shared pointer, hence a factory, not a constructor.
  static std::shared_ptr<NavigationController> make(std::shared_ptr<ViewController> root = nullptr);

  std::string className() const override { return "NavigationController"; }

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
  std::shared_ptr<ViewController> topViewController() const {
    return viewControllers().empty() ? nullptr : viewControllers().back();
  }
  // The top controller, or what it presents.
  std::shared_ptr<ViewController> visibleViewController() const;

  void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  // The controller popped; none when only the root is left.
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                   bool animated);
  // Whether the last push, pop or stack change was animated.
  bool lastTransitionAnimated() const { return lastAnimated_; }

  const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  bool lastBarChangeAnimated() const { return lastBarAnimated_; }

  std::weak_ptr<NavigationControllerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadView() override;
  void viewWillLayoutSubviews() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

 private:
  // Shows `newTop` in place of `oldTop` with the appearance calls in order.
  void transition(const std::shared_ptr<ViewController>& oldTop, const std::shared_ptr<ViewController>& newTop,
                  bool animated);
  // Places the bar and the top screen's view: the one place where either gets its frame.
  void layout();
  void refreshBar();
  // The frame `controller`'s view takes as the top screen.
  Rect contentFrame(const ViewController& controller);

  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
  bool lastAnimated_ = false;
  bool lastBarAnimated_ = false;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace platform
