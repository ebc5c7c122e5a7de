/*
 * Keeps a tree of views where each parent holds its children in shared pointers and each child
 * holds a plain pointer back to its parent. The tree methods (insert, remove, reorder) call the
 * subclass hooks and tell a moved subtree when its window changes. Geometry stores the frame
 * without the translation and keeps frame and bounds sizes equal. Any change of size runs
 * sizeDidChange, which applies the children's autoresizing masks and then runs layout, bracketed
 * by the owning controller's hooks. Hit-testing and point conversion walk the same parent links,
 * using each view's frame origin minus its bounds origin.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/Window.h"

namespace platform {

View::View() : View(Rect{}) {}

View::View(Rect frame) : frame_(frame), bounds_(Point{}, frame.size) {}

View::~View() {
  // Children outlive their parent only through other owners; they must not point back.
  for (auto& child : subviews_) child->superview_ = nullptr;
}

// The stored frame has no translation, so the translation is added back here. With tx = 10, a
// stored origin x of 40 reads as 50.
Rect View::frame() const { return frame_.offsetBy(transform_.tx, transform_.ty); }

void View::setFrame(Rect frame) {
  const Size oldSize = bounds_.size;
  // The translation is subtracted so that frame() returns exactly what was set. With tx = 10,
  // setting x = 50 stores 40.
  frame_ = frame.offsetBy(-transform_.tx, -transform_.ty);
  bounds_.size = frame.size;
  if (oldSize != frame.size) sizeDidChange(oldSize);
}

void View::setBounds(Rect bounds) {
  const Size oldSize = bounds_.size;
  // The centre stays where it is when the size changes.
  const Point keptCenter{frame_.midX(), frame_.midY()};
  bounds_ = bounds;
  frame_.size = bounds.size;
  // Example: a stored frame of (0,0,100,100) has its centre at (50,50). New bounds of 40×20 give
  // an origin of (30,40).
  frame_.origin = Point{keptCenter.x - bounds.size.width / 2, keptCenter.y - bounds.size.height / 2};
  if (oldSize != bounds.size) sizeDidChange(oldSize);
}

// Layout runs even when autoresizesSubviews is off. Only the masks are skipped then.
void View::sizeDidChange(Size oldSize) {
  const Size newSize = bounds_.size;
  if (autoresizesSubviews_) {
    // A copy: a child's own layout may change this view's children.
    const auto children = subviews_;
    for (const auto& child : children) {
      // A child moved away by an earlier child's layout is no longer this view's child, so its
      // mask no longer applies here.
      if (child->autoresizingMask_ == AutoresizingNone || child->superview_ != this) continue;
      child->setFrame(autoresizedFrame(child->frame(), child->autoresizingMask_, oldSize, newSize));
    }
  }
  // A controller lays out the views it places (bars, a child's view) around this one's.
  const auto controller = viewController_.lock();
  if (controller) controller->viewWillLayoutSubviews();
  layoutSubviews();
  if (controller) controller->viewDidLayoutSubviews();
}

Point View::center() const {
  const Rect f = frame();
  return Point{f.midX(), f.midY()};
}

void View::setCenter(Point center) {
  // The translation is removed so that center() afterwards returns `center`. The result is
  // measured on the stored frame, which has no translation.
  frame_.origin = Point{center.x - transform_.tx - frame_.size.width / 2, center.y - transform_.ty - frame_.size.height / 2};
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // The search is depth-first in pre-order: this view, then each child's whole subtree in order.
  if (tag_ == tag) return weak_from_this().lock();
  // A copy: a subclass hook must not be able to invalidate the walk.
  const auto children = subviews_;
  for (const auto& child : children) {
    if (auto found = child->viewWithTag(tag)) return found;
  }
  return nullptr;
}

// The removal hook runs while the child is still in the list. didMoveToSuperview and the window
// notices are left to the callers.
void View::detachFromParent() {
  View* parent = superview_;
  if (parent == nullptr) return;
  parent->willRemoveSubview(*this);
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; }),
                 siblings.end());
  superview_ = nullptr;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
  // Inserting an ancestor of this view, or the view itself, would make a cycle, so it is refused.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  const auto keep = view;  // the view may lose its only owner while moving
  const bool hadWindow = view->enclosingWindow() != nullptr;
  if (view->superview_ == this) {
    // When the view is already a child, the index counts after its own removal. Example: [A,B,C]
    // with A inserted at 2 gives [B,C] and then [B,C,A].
    subviews_.erase(std::remove(subviews_.begin(), subviews_.end(), view), subviews_.end());
  } else {
    view->detachFromParent();
  }
  index = std::min(index, subviews_.size());
  // Room for a few children at once: a view loaded from a file gets them one by one.
  if (subviews_.capacity() == 0) subviews_.reserve(4);
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = this;
  didAddSubview(*view);
  view->didMoveToSuperview();
  // The subtree is told if it left a window or entered one. That covers a move between windows as
  // well as a move in or out.
  if (hadWindow || view->enclosingWindow() != nullptr) view->notifyMovedToWindow();
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  insertSubviewBeside(view, sibling, 0);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  insertSubviewBeside(view, sibling, 1);
}

void View::insertSubviewBeside(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling,
                               std::size_t offset) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (it == subviews_.end()) {
    addSubview(view);
    return;
  }
  // An unknown sibling puts the view on top before this check, so a view inserted beside itself
  // that is not yet a child still gets added.
  if (view == sibling) return;
  // Index computed after the view leaves, since it may be a child already.
  const auto keep = view;
  if (view->superview_ == this) {
    subviews_.erase(std::remove(subviews_.begin(), subviews_.end(), view), subviews_.end());
    view->superview_ = nullptr;
  }
  // The sibling's position is looked up again, because removing the view may have shifted it down
  // by one.
  const auto position = static_cast<std::size_t>(std::find(subviews_.begin(), subviews_.end(), sibling) - subviews_.begin());
  insertSubview(view, position + offset);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // The rotation moves the view to the end, which is the top, and keeps the others in their order.
  // No hooks run, because the parent stays the same.
  std::rotate(it, it + 1, subviews_.end());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // The rotation moves the view to index 0, the back. The ones before it shift up by one.
  std::rotate(subviews_.begin(), it, it + 1);
}

void View::removeFromSuperview() {
  if (superview_ == nullptr) return;
  auto self = weak_from_this().lock();  // the parent may have held the last reference
  const bool hadWindow = enclosingWindow() != nullptr;
  detachFromParent();
  didMoveToSuperview();
  // The window is checked before detaching: afterwards the view is in none, so only a loss of a
  // window can happen here.
  if (hadWindow) notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
  didMoveToWindow();
  const auto children = subviews_;
  // The parent is told first, then each child's subtree. The walk goes over a copy, because a hook
  // may change the children.
  for (const auto& child : children) child->notifyMovedToWindow();
}

bool View::isDescendantOf(const View* ancestor) const {
  if (ancestor == nullptr) return false;
  // The loop starts at this view itself, so every view counts as a descendant of itself.
  for (const View* view = this; view != nullptr; view = view->superview_) {
    if (view == ancestor) return true;
  }
  return false;
}

const Window* View::enclosingWindow() const {
  for (const View* view = this; view != nullptr; view = view->superview_) {
    if (view->isWindow_) return static_cast<const Window*>(view);
  }
  return nullptr;
}

std::shared_ptr<Window> View::window() const {
  const Window* window = enclosingWindow();
  // The result is empty when the window is not held by a shared pointer.
  return window ? std::static_pointer_cast<Window>(window->weak_from_this().lock()) : nullptr;
}

bool View::isVisibleOnScreen() const {
  for (const View* view = this; view != nullptr; view = view->superview_) {
    if (view->hidden_ || view->alpha_ < 0.01f) return false;
  }
  return true;
}

void View::describe(ViewDescription&) const {}

void View::describeTouchesOff(ViewDescription& description) const {
  if (!isUserInteractionEnabled()) description.addWord("no-touches");
}

Point View::offsetInParent() const {
  const Rect f = frame();
  // This maps the view's own coordinates into its parent's. Example: frame origin (10,20) and
  // bounds origin (0,50) after scrolling: the point (0,50) maps to (10,20).
  return Point{f.origin.x - bounds_.origin.x, f.origin.y - bounds_.origin.y};
}

Point View::convertPointTo(Point point, const View* other) const {
  // Up to the root in root coordinates, then down into `other`.
  Point p = point;
  for (const View* view = this; view != nullptr; view = view->superview_) {
    if (view == other) return p;
    // The root adds no offset, so "root coordinates" are the topmost view's own coordinates.
    if (view->superview_ == nullptr) break;
    const Point offset = view->offsetInParent();
    p.x += offset.x;
    p.y += offset.y;
  }
  if (other == nullptr) return p;
  // When `other` is not an ancestor, both points are taken to root coordinates and subtracted.
  const Point otherOrigin = other->convertPointTo(Point{}, nullptr);
  return Point{p.x - otherOrigin.x, p.y - otherOrigin.y};
}

Point View::convertPointFrom(Point point, const View* other) const {
  const Point inRoot = other ? other->convertPointTo(point, nullptr) : point;
  const Point myOrigin = convertPointTo(Point{}, nullptr);
  return Point{inRoot.x - myOrigin.x, inRoot.y - myOrigin.y};
}

Rect View::convertRectTo(Rect rect, const View* other) const {
  // Only the origin is converted; the size is kept as it is.
  return Rect(convertPointTo(rect.origin, other), rect.size);
}

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
  if (hidden_ || alpha_ < 0.01f || !userInteractionEnabled_ || !acceptsTouches()) return nullptr;
  if (!pointInside(point)) return nullptr;
  const auto children = subviews_;
  // The loop runs over a copy, in reverse, so the topmost child is tried first. The point is moved
  // into each child's coordinates with offsetInParent.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const auto& child = *it;
    const Point offset = child->offsetInParent();
    if (auto hit = child->hitTest(Point{point.x - offset.x, point.y - offset.y})) return hit;
  }
  return shared_from_this();
}

std::shared_ptr<Responder> View::nextResponder() const {
  if (auto controller = viewController_.lock()) return controller;
  return superview();
}

// The result is true when there is no first responder, or it is outside this view, or it resigns.
// It is false only when it refuses and `force` is off.
bool View::endEditing(bool force) {
  auto responder = Application::sharedApplication().firstResponder();
  if (!responder) return true;
  auto view = std::dynamic_pointer_cast<View>(responder);
  if (!view || !view->isDescendantOf(this)) return true;
  if (responder->resignFirstResponder()) return true;
  if (!force) return false;
  // Forced: the field lets go whatever its delegate says.
  responder->forceResignFirstResponder();
  return true;
}

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               std::function<void(bool)> completion, double delay) {
  if (animations) animations();
  if (!completion) return;
  // A negative duration or delay counts as zero. Example: duration 0.3 and delay −1 complete after
  // 0.3 s.
  RunLoop::main().after(seconds(std::max(0.0, duration) + std::max(0.0, delay)),
                        [completion = std::move(completion)] { completion(true); });
}

Layer& View::layer() {
  // The layer is made on first use and is owned by the view.
  if (!layer_) layer_ = std::make_unique<Layer>();
  return *layer_;
}

}  // namespace platform
