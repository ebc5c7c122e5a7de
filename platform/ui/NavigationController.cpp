/*
 * Runs the navigation stack on top of the view controller child list: push, the pops and
 * setViewControllers change the children first, then hand the old and new tops to transition.
 * transition runs the delegate calls, the appearance calls, the view swap, layout and the bar
 * refresh. layout is the only place frames are set, with contentFrame deciding whether the top
 * view starts below the bar. refreshBar rebuilds the bar's items from the stack, bottom first, and
 * lets an enclosing tab bar controller update its tab.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/TabBarController.h"

namespace platform {

NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) {}

std::shared_ptr<NavigationController> NavigationController::make(std::shared_ptr<ViewController> root) {
  auto navigation = std::make_shared<NavigationController>();
  // Children learn their parent only once the container lives in a shared pointer.
  if (root) navigation->setViewControllers({std::move(root)}, false);
  return navigation;
}

void NavigationController::loadView() {
  auto container = std::make_shared<View>(Application::mainScreenBounds());
  setView(container);
  container->addSubview(bar_);
  // Inserted below the bar so the bar stays drawn over a top view that reaches under it.
  if (auto top = topViewController()) container->insertSubviewBelow(top->view(), bar_);
  refreshBar();
  layout();
}

void NavigationController::viewWillLayoutSubviews() { layout(); }

Rect NavigationController::contentFrame(const ViewController& controller) {
  const Rect whole = view()->bounds();
  if (barHidden_) return whole;
  // A screen may extend under the bar: when its top edge is among its extended edges and
  // the bar is translucent, or it asked to extend under opaque bars too.
  if ((controller.edgesForExtendedLayout() & RectEdgeTop) != 0 &&
      (bar_->isTranslucent() || controller.extendedLayoutIncludesOpaqueBars())) {
    return whole;
  }
  // Example: bounds 320x480, with a visible bar the screen does not extend under, give (0, 44,
  // 320, 436).
  return Rect(whole.origin.x, whole.origin.y + NavigationBar::defaultHeight, whole.size.width,
              whole.size.height - NavigationBar::defaultHeight);
}

void NavigationController::layout() {
  if (!isViewLoaded()) return;
  const auto self = shared_from_this();  // a screen's layout may drop other owners
  bar_->setFrame(Rect(0, 0, view()->bounds().size.width, NavigationBar::defaultHeight));
  if (auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(contentFrame(*top));
}

void NavigationController::refreshBar() {
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (const auto& controller : viewControllers()) items.push_back(controller->sharedNavigationItem());
  bar_->setItems(std::move(items));
  // A tab showing this stack shows its bottom screen's item.
  if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parentViewController())) tabs->refreshTabBar();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::visibleChildren() const {
  if (auto top = topViewController()) return {top};
  return {};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  auto top = topViewController();
  if (!top) return nullptr;
  auto visible = top;
  while (auto presented = visible->presentedViewController()) visible = presented;
  return visible;
}

void NavigationController::transition(const std::shared_ptr<ViewController>& oldTop,
                                      const std::shared_ptr<ViewController>& newTop, bool animated) {
  auto self = shared_from_this();
  lastAnimated_ = animated;
  // Read once, before anything changes, so the will and did calls follow the same decision.
  const bool onScreen = isAppearing();
  auto delegate = delegate_.lock();
  if (newTop && delegate) delegate->willShowViewController(*this, *newTop, animated);
  // When the top stays the same, as when setViewControllers keeps the last controller, no
  // appearance calls run and no views move, but the bar is refreshed and a live delegate still
  // hears both calls.
  if (oldTop != newTop) {
    if (onScreen && oldTop) oldTop->beginDisappearance(animated);
    if (onScreen && newTop) newTop->beginAppearance(animated);
    if (isViewLoaded()) {
      // Removed only while it is still this controller's subview, so a view already moved
      // elsewhere is left there.
      if (oldTop && oldTop->isViewLoaded() && oldTop->view()->superview() == view()) oldTop->view()->removeFromSuperview();
      if (newTop) view()->insertSubviewBelow(newTop->view(), bar_);
      layout();
    }
    if (onScreen && oldTop) oldTop->endDisappearance(animated);
    if (onScreen && newTop) newTop->endAppearance(animated);
  }
  refreshBar();
  if (newTop && delegate) delegate->didShowViewController(*this, *newTop, animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
  const auto& stack = viewControllers();
  // Null and controllers already on the stack are ignored, and the delegate hears nothing.
  if (!controller || std::find(stack.begin(), stack.end(), controller) != stack.end()) return;
  auto self = shared_from_this();
  const auto pushed = controller;  // `controller` may be an element of its former parent's children
  auto oldTop = topViewController();
  addChildViewController(pushed);
  transition(oldTop, pushed, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  // The root is never popped: a stack of one or none gives null and nothing changes.
  if (viewControllers().size() < 2) return nullptr;
  auto self = shared_from_this();
  auto popped = topViewController();
  popped->removeFromParentViewController();
  // The popped one is already out of the children, so topViewController here is the new top.
  transition(popped, topViewController(), animated);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
  const auto target = controller;  // `controller` may be an element of the stack that changes
  // A copy, so its iterators stay valid after setChildViewControllers replaces the children.
  // Example: stack [A, B, C, D] popped to B keeps [A, B], answers [C, D] and runs the transition
  // from D to B.
  const auto stack = viewControllers();
  auto it = std::find(stack.begin(), stack.end(), target);
  // Empty answer and no change when the target is not on the stack or is already on top.
  if (it == stack.end() || it + 1 == stack.end()) return {};
  auto self = shared_from_this();
  auto oldTop = topViewController();
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
  setChildViewControllers(std::vector<std::shared_ptr<ViewController>>(stack.begin(), it + 1));
  transition(oldTop, target, animated);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  if (viewControllers().empty()) return {};
  const auto root = viewControllers().front();
  return popToViewController(root, animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  auto self = shared_from_this();
  auto oldTop = topViewController();
  // Those that leave stay alive until the swap is done.
  const auto old = viewControllers();
  setChildViewControllers(std::move(controllers));
  // An empty list makes the new top null: the old top disappears and the delegate is not called.
  transition(oldTop, topViewController(), animated);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  barHidden_ = hidden;
  lastBarAnimated_ = animated;
  bar_->setHidden(hidden);
  // contentFrame reads the new barHidden_, so here the top view gains or loses the bar's 44
  // points.
  layout();
}

}  // namespace platform
