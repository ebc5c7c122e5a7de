#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

namespace platform {

class TabBarController;

// Told about the user's taps on tabs (not about selections made in code).
class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
  virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Screens side by side behind tabs; the selected one is shown above the tab bar, its view
// filling the screen down to the bar, and placed again whenever the controller's view
// changes size. A change of tab runs the old screen's will-disappear, the new one's
// will-appear, the swap, then the old one's did-disappear and the new one's did-appear.
class TabBarController : public ViewController {
 public:
  TabBarController();

  std::string className() const override { return "TabBarController"; }

  // The tabs' controllers are its children, as a navigation controller's stack is.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);

  std::size_t selectedIndex() const { return selected_; }
  void setSelectedIndex(std::size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

  // The user taps the tab at `index`: the delegate may refuse; else the tab is selected (a tap
  // on the selected tab of a navigation controller takes it back to its root) and the delegate
  // is told afterwards. Answers whether the tap selected.
  bool tapTab(std::size_t index);

  const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
  // Shows the controllers' tab items again. A navigation controller whose own item is
  // empty shows the item of the screen at the bottom of its stack, as on the phone.
  void refreshTabBar();
  static TabBarItem itemShownFor(const ViewController& controller);

  std::weak_ptr<TabBarControllerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadView() override;
  void viewWillLayoutSubviews() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

 private:
  void select(std::size_t index);
  // Places the tab bar at the bottom and the selected screen's view above it.
  void layout();

  std::size_t selected_ = 0;
  std::shared_ptr<TabBar> tabBar_;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace platform
