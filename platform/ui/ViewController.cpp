/*
 * Gives a controller its root view, made lazily from an interface file named nibName or as a plain
 * screen-sized view. It also keeps the link from that view back to the controller, which the view
 * uses for layout hooks and the responder chain. Child controllers are held strongly by their
 * parent and know it weakly. Presentation links a presenting and a presented controller one at a
 * time. A four-state appearance machine delivers the will/did appear and disappear hooks once per
 * transition, and passes them on to the visible children.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace platform {

ViewController::ViewController() = default;

ViewController::ViewController(std::optional<std::string> nibName) : nibName_(std::move(nibName)) {}

ViewController::~ViewController() = default;

// With no name given, the controller's class name is used as the file name.
std::string ViewController::nibName() const { return nibName_.value_or(className()); }

void ViewController::loadView() {
  const std::string name = nibName();
  if (InterfaceLoader::exists(name)) {
    // The controller is passed as the file's owner, so the file may connect the controller's view
    // itself.
    auto objects = InterfaceLoader::load(name, this);
    // A file that does not connect the owner's view gives its first top-level view.
    if (!view_ && objects) {
      for (const auto& object : *objects) {
        if (auto first = std::dynamic_pointer_cast<View>(object)) {
          setView(first);
          break;
        }
      }
    }
  }
  if (!view_) setView(std::make_shared<View>(Application::mainScreenBounds()));
}

std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    // The reference keeps the controller alive through loadView and viewDidLoad, in case a hook
    // drops its last owner.
    auto self = Object::weak_from_this().lock();  // the controller outlives its own loading
    loadView();
    // viewDidLoad runs once per load, and it runs even when the view is a fallback.
    if (!view_) setView(std::make_shared<View>(Application::mainScreenBounds()));
    viewDidLoad();
  }
  // A view set during construction got an empty weak link, so the link is filled here, on access.
  if (view_->viewController_.expired()) {
    view_->viewController_ = std::static_pointer_cast<ViewController>(Object::weak_from_this().lock());
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view is unlinked only when it still points to this controller, so a view handed to
  // another controller keeps its link.
  if (view_ && view_->viewController_.lock().get() == this) view_->viewController_.reset();
  view_ = std::move(view);
  // Empty while the controller is still being made; set again on first access of the view.
  if (view_) view_->viewController_ = std::static_pointer_cast<ViewController>(Object::weak_from_this().lock());
}

bool ViewController::unloadViewIfHidden() {
  // A view in a window is on screen and stays. A later call to view() loads a fresh one and runs
  // viewDidLoad again.
  if (!view_ || view_->window()) return false;
  auto self = shared_from_this();
  viewWillUnload();
  setView(nullptr);
  viewDidUnload();
  return true;
}

void ViewController::setTitle(std::optional<std::string> title) {
  // The title names the screen in the navigation bar and in the tab bar alike.
  title_ = title;
  navigationItem_->setTitle(title);
  tabBarItem_.setTitle(title);
  if (auto tabs = tabBarController()) tabs->refreshTabBar();
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // The search starts at the parent, not at this controller, and returns the nearest match up the
  // chain.
  for (auto controller = parent_.lock(); controller; controller = controller->parentViewController()) {
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) return navigation;
  }
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (auto controller = parent_.lock(); controller; controller = controller->parentViewController()) {
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(controller)) return tabs;
  }
  return nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  if (!child || child.get() == this) return;
  // A child moved from another parent leaves that parent's list first. Adding it to the same
  // parent again does not duplicate it.
  if (auto former = child->parentViewController(); former && former.get() != this) child->removeFromParentViewController();
  if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
  child->parent_ = shared_from_this();
}

void ViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  // The parent's list may hold the last reference to this controller.
  auto self = shared_from_this();
  auto& siblings = parent->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  parent_.reset();
}

void ViewController::setChildViewControllers(std::vector<std::shared_ptr<ViewController>> children) {
  auto self = shared_from_this();
  std::vector<std::shared_ptr<ViewController>> unique;
  for (auto& child : children) {
    // Null entries, this controller itself and repeats are dropped, keeping the first of each.
    // Example: [A,B,A,null] gives [A,B].
    if (child && child.get() != this && std::find(unique.begin(), unique.end(), child) == unique.end()) {
      unique.push_back(std::move(child));
    }
  }
  for (const auto& former : children_) {
    // Former children left out of the new list lose their parent link, but they are not otherwise
    // told.
    if (std::find(unique.begin(), unique.end(), former) == unique.end()) former->parent_.reset();
  }
  for (const auto& child : unique) {
    if (auto former = child->parentViewController(); former && former.get() != this) child->removeFromParentViewController();
    child->parent_ = self;
  }
  children_ = std::move(unique);
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
  if (!controller || controller.get() == this) return;
  // Only one controller can be presented at a time; another must be dismissed first.
  if (presented_) {
    SystemLog::log("ViewController", "already presenting a controller; presentation refused");
    return;
  }
  auto self = shared_from_this();
  // The window comes from this controller's own view when it is loaded, and otherwise from the key
  // window. Without any window the controller is still marked presented, but its view is not
  // shown.
  std::shared_ptr<Window> window = isViewLoaded() ? view_->window() : nullptr;
  if (!window) window = Application::sharedApplication().keyWindow();

  presented_ = controller;
  controller->presenting_ = self;
  lastPresentationAnimated_ = animated;

  auto presentedView = controller->view();
  presentedView->setFrame(window ? window->bounds() : Application::mainScreenBounds());
  // Each side's will-hook runs before the view joins the window, and each did-hook after. The
  // completion runs at once.
  beginDisappearance(animated);
  controller->beginAppearance(animated);
  if (window) window->addSubview(presentedView);
  endDisappearance(animated);
  controller->endAppearance(animated);
  if (completion) completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  auto self = shared_from_this();
  if (!presented_) {
    // A dismissal asked of the presented controller is passed to its presenter.
    if (auto presenter = presenting_.lock()) presenter->dismissViewController(animated, std::move(completion));
    return;
  }
  auto presented = presented_;
  // Whatever the presented controller itself presents goes with it.
  if (presented->presented_) presented->dismissViewController(animated);
  lastPresentationAnimated_ = animated;
  presented->beginDisappearance(animated);
  beginAppearance(animated);
  if (presented->isViewLoaded()) presented->view()->removeFromSuperview();
  presented_.reset();
  presented->presenting_.reset();
  presented->endDisappearance(animated);
  endAppearance(animated);
  if (completion) completion();
}

void ViewController::beginAppearance(bool animated) {
  // The hooks fire only on a change of state. A repeated begin while appearing or appeared does
  // nothing, and the view is loaded before viewWillAppear.
  if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
  auto self = shared_from_this();
  view();
  appearance_ = Appearance::Appearing;
  viewWillAppear(animated);
  for (const auto& child : visibleChildren()) child->beginAppearance(animated);
}

void ViewController::endAppearance(bool animated) {
  // endAppearance does anything only after beginAppearance. Each of these calls passes on to
  // visibleChildren.
  if (appearance_ != Appearance::Appearing) return;
  auto self = shared_from_this();
  appearance_ = Appearance::Appeared;
  viewDidAppear(animated);
  for (const auto& child : visibleChildren()) child->endAppearance(animated);
}

void ViewController::beginDisappearance(bool animated) {
  // A controller still appearing may start to disappear, so an interrupted appearance is still
  // balanced by a disappearance.
  if (appearance_ != Appearance::Appeared && appearance_ != Appearance::Appearing) return;
  auto self = shared_from_this();
  appearance_ = Appearance::Disappearing;
  viewWillDisappear(animated);
  for (const auto& child : visibleChildren()) child->beginDisappearance(animated);
}

void ViewController::endDisappearance(bool animated) {
  if (appearance_ != Appearance::Disappearing) return;
  auto self = shared_from_this();
  appearance_ = Appearance::Disappeared;
  viewDidDisappear(animated);
  for (const auto& child : visibleChildren()) child->endDisappearance(animated);
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
  if (view_) {
    // The view's superview comes first, then the parent controller. This matches
    // View::nextResponder, which passes a root view to its controller.
    if (auto parentView = view_->superview()) return parentView;
  }
  if (auto parent = parent_.lock()) return parent;
  return nullptr;
}

}  // namespace platform
