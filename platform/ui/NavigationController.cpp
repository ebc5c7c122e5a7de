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
  bar_->setFrame(Rect(0, 0, container->bounds().size.width, NavigationBar::defaultHeight));
  bar_->setHidden(barHidden_);
  container->addSubview(bar_);
  if (auto top = topViewController()) {
    auto topView = top->view();
    container->insertSubviewBelow(topView, bar_);
  }
  refreshBar();
  layout();
}

Rect NavigationController::contentFrame() const {
  const Rect whole = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds() : Application::mainScreenBounds();
  if (barHidden_) return whole;
  // A screen may extend under the bar: when its top edge is among its extended edges and
  // the bar is translucent, or it asked to extend under opaque bars too.
  if (auto top = topViewController(); top && (top->edgesForExtendedLayout() & RectEdgeTop) != 0 &&
                                      (bar_->isTranslucent() || top->extendedLayoutIncludesOpaqueBars())) {
    return whole;
  }
  return Rect(whole.origin.x, whole.origin.y + NavigationBar::defaultHeight, whole.size.width,
              whole.size.height - NavigationBar::defaultHeight);
}

void NavigationController::layout() {
  if (!isViewLoaded()) return;
  bar_->setFrame(Rect(0, 0, view()->bounds().size.width, NavigationBar::defaultHeight));
  if (auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(contentFrame());
}

void NavigationController::refreshBar() {
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (const auto& controller : stack_) items.push_back(controller->sharedNavigationItem());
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
  const bool onScreen = isAppearing();
  auto delegate = delegate_.lock();
  if (newTop && delegate) delegate->willShowViewController(*this, *newTop, animated);
  if (oldTop != newTop) {
    if (onScreen && oldTop) oldTop->beginDisappearance(animated);
    if (onScreen && newTop) newTop->beginAppearance(animated);
    if (isViewLoaded()) {
      if (oldTop && oldTop->isViewLoaded() && oldTop->view()->superview() == view()) oldTop->view()->removeFromSuperview();
      if (newTop) {
        auto newView = newTop->view();
        newView->setFrame(contentFrame());
        view()->insertSubviewBelow(newView, bar_);
      }
    }
    if (onScreen && oldTop) oldTop->endDisappearance(animated);
    if (onScreen && newTop) newTop->endAppearance(animated);
  }
  refreshBar();
  if (newTop && delegate) delegate->didShowViewController(*this, *newTop, animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
  if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
  auto self = shared_from_this();
  auto oldTop = topViewController();
  stack_.push_back(controller);
  addChildViewController(controller);
  transition(oldTop, controller, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  if (stack_.size() < 2) return nullptr;
  auto self = shared_from_this();
  auto popped = stack_.back();
  stack_.pop_back();
  transition(popped, topViewController(), animated);
  popped->removeFromParentViewController();
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
  auto it = std::find(stack_.begin(), stack_.end(), controller);
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  auto self = shared_from_this();
  auto oldTop = topViewController();
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
  stack_.erase(it + 1, stack_.end());
  transition(oldTop, controller, animated);
  for (const auto& gone : popped) gone->removeFromParentViewController();
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  if (stack_.empty()) return {};
  return popToViewController(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  auto self = shared_from_this();
  // Each controller at most once, in the order given.
  std::vector<std::shared_ptr<ViewController>> unique;
  for (auto& controller : controllers) {
    if (controller && std::find(unique.begin(), unique.end(), controller) == unique.end()) unique.push_back(controller);
  }
  auto oldTop = topViewController();
  auto old = std::move(stack_);
  stack_ = std::move(unique);
  for (const auto& controller : stack_) addChildViewController(controller);
  transition(oldTop, topViewController(), animated);
  for (const auto& gone : old) {
    if (std::find(stack_.begin(), stack_.end(), gone) == stack_.end()) gone->removeFromParentViewController();
  }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  barHidden_ = hidden;
  lastBarAnimated_ = animated;
  bar_->setHidden(hidden);
  layout();
}

}  // namespace platform
