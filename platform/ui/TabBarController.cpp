/*
 * Shows one child at a time above a TabBar. The selected controller's view is inserted below the
 * bar and sized to the space above it. A selection change from setSelectedIndex,
 * setSelectedViewController, setViewControllers or a tap begins the appearance calls on the old
 * and new child, swaps and lays out the views, then ends the calls; the calls are made only while
 * this controller is appearing. The bar's items come from the children through itemShownFor.
 * selected_ indexes viewControllers(), and when it is out of range no child is selected.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace platform {

TabBarController::TabBarController() : tabBar_(std::make_shared<TabBar>()) {}

void TabBarController::loadView() {
  auto container = std::make_shared<View>(Application::mainScreenBounds());
  setView(container);
  container->addSubview(tabBar_);
  // Captured weakly because the controller owns the bar and the bar owns this callback; a strong
  // capture would make the controller keep itself alive.
  std::weak_ptr<TabBarController> weakSelf = std::static_pointer_cast<TabBarController>(shared_from_this());
  tabBar_->setOnTap([weakSelf](std::size_t index) {
    if (auto self = weakSelf.lock()) self->tapTab(index);
  });
  refreshTabBar();
  // Inserted below the tab bar so the bar stays on top of the child's view.
  if (auto selected = selectedViewController()) container->insertSubviewBelow(selected->view(), tabBar_);
  layout();
}

void TabBarController::viewWillLayoutSubviews() { layout(); }

void TabBarController::layout() {
  if (!isViewLoaded()) return;
  auto self = shared_from_this();  // a screen's layout may drop other owners
  const Rect whole = view()->bounds();
  // Example: bounds 320 x 480 put the bar at y 431, 49 tall, and give the child 320 x 431.
  tabBar_->setFrame(Rect(0, whole.size.height - TabBar::defaultHeight, whole.size.width, TabBar::defaultHeight));
  // A child whose view is not loaded is skipped, so layout does not load it.
  if (auto selected = selectedViewController(); selected && selected->isViewLoaded()) {
    selected->view()->setFrame(Rect(0, 0, whole.size.width, whole.size.height - TabBar::defaultHeight));
  }
}

TabBarItem TabBarController::itemShownFor(const ViewController& controller) {
  const auto& own = controller.tabBarItem();
  const bool empty = !own.title() && !own.image() && !own.finishedSelectedImage() && !own.finishedUnselectedImage();
  // A navigation controller whose own item has no title or image shows its root controller's item;
  // one with its own title or image shows that.
  if (auto* navigation = dynamic_cast<const NavigationController*>(&controller); navigation && empty) {
    if (!navigation->viewControllers().empty()) return navigation->viewControllers().front()->tabBarItem();
  }
  return own;
}

void TabBarController::refreshTabBar() {
  std::vector<TabBarItem> items;
  for (const auto& controller : viewControllers()) items.push_back(itemShownFor(*controller));
  tabBar_->setItems(std::move(items));
  tabBar_->setSelectedIndex(selected_);
}

std::vector<std::shared_ptr<ViewController>> TabBarController::visibleChildren() const {
  if (auto selected = selectedViewController()) return {selected};
  return {};
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  return selected_ < viewControllers().size() ? viewControllers()[selected_] : nullptr;
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  auto self = shared_from_this();
  auto oldSelected = selectedViewController();
  // Read before the children change, so the appearance calls follow whether this controller was
  // appearing when the call began.
  const bool onScreen = isAppearing();
  setChildViewControllers(std::move(controllers));
  // The same controller stays selected when it is still there, else the first tab.
  auto it = std::find(viewControllers().begin(), viewControllers().end(), oldSelected);
  // Example: the old selection at index 2 that comes back at index 0 sets selected_ to 0; if it
  // was removed, the first tab is selected, which starts the swap below.
  selected_ = it == viewControllers().end() ? 0 : static_cast<std::size_t>(it - viewControllers().begin());
  auto newSelected = selectedViewController();
  // When the same controller stays selected, no appearance calls are made and only the tab bar is
  // refreshed.
  if (oldSelected != newSelected) {
    if (onScreen && oldSelected) oldSelected->beginDisappearance(animated);
    if (onScreen && newSelected) newSelected->beginAppearance(animated);
    if (isViewLoaded()) {
      if (oldSelected && oldSelected->isViewLoaded()) oldSelected->view()->removeFromSuperview();
      if (newSelected) view()->insertSubviewBelow(newSelected->view(), tabBar_);
      layout();
    }
    if (onScreen && oldSelected) oldSelected->endDisappearance(animated);
    if (onScreen && newSelected) newSelected->endAppearance(animated);
  }
  refreshTabBar();
}

void TabBarController::select(std::size_t index) {
  // An out-of-range index or the tab already selected does nothing here; tapTab handles a tap on
  // the selected tab.
  if (index >= viewControllers().size() || index == selected_) return;
  auto self = shared_from_this();
  const bool onScreen = isAppearing();
  auto oldSelected = selectedViewController();
  auto newSelected = viewControllers()[index];
  if (onScreen && oldSelected) oldSelected->beginDisappearance(false);
  if (onScreen) newSelected->beginAppearance(false);
  // Set between the begin and end calls, before the views are swapped, so layout places the new
  // child.
  selected_ = index;
  if (isViewLoaded()) {
    if (oldSelected && oldSelected->isViewLoaded()) oldSelected->view()->removeFromSuperview();
    view()->insertSubviewBelow(newSelected->view(), tabBar_);
    layout();
  }
  tabBar_->setSelectedIndex(selected_);
  if (onScreen && oldSelected) oldSelected->endDisappearance(false);
  if (onScreen) newSelected->endAppearance(false);
}

void TabBarController::setSelectedIndex(std::size_t index) { select(index); }

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
  auto it = std::find(viewControllers().begin(), viewControllers().end(), controller);
  if (it != viewControllers().end()) select(static_cast<std::size_t>(it - viewControllers().begin()));
}

bool TabBarController::tapTab(std::size_t index) {
  if (index >= viewControllers().size()) return false;
  auto self = shared_from_this();
  refreshTabBar();
  auto target = viewControllers()[index];
  auto delegate = delegate_.lock();
  // A delegate that refuses leaves the selection as it was and returns false, after the bar has
  // been refreshed.
  if (delegate && !delegate->shouldSelectViewController(*this, *target)) return false;
  if (index == selected_) {
    // A tap on the tab already selected pops a navigation controller back to its root, animated;
    // other controllers are left as they are.
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(target)) navigation->popToRootViewController(true);
  } else {
    select(index);
  }
  if (delegate) delegate->didSelectViewController(*this, *target);
  refreshTabBar();  // the delegate may have changed what the tab shows
  return true;
}

}  // namespace platform
