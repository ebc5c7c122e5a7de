#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Autoresizing.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace platform {

class Window;
class ViewController;
class Layer;
class ViewDescription;

enum class ContentMode {
  ScaleToFill = 0,
  ScaleAspectFit = 1,
  ScaleAspectFill = 2,
  Redraw = 3,
  Center = 4,
  Top = 5,
  Bottom = 6,
  Left = 7,
  Right = 8,
};

// A rectangle on the screen with children. Nothing is drawn: a view keeps what a
// renderer or a screen dump needs. A parent owns its children; a child knows its parent
// weakly. Frames are in the parent's coordinates, bounds in the view's own (the bounds'
// origin is where the view's content starts, moved by scrolling).
class View : public Responder {
 public:
  View();
  explicit View(Rect frame);
  ~View() override;

  static std::shared_ptr<View> make(Rect frame = {}) { return std::make_shared<View>(frame); }

  std::string className() const override { return "View"; }

  // Views live in shared pointers; these give this view's own (throwing, as the standard
  // ones do, while the view is not yet owned; the weak one is then empty).
  std::shared_ptr<View> shared_from_this() { return std::static_pointer_cast<View>(Object::shared_from_this()); }
  std::shared_ptr<const View> shared_from_this() const {
    return std::static_pointer_cast<const View>(Object::shared_from_this());
  }
  std::weak_ptr<View> weak_from_this() const {
    return std::static_pointer_cast<View>(std::const_pointer_cast<Object>(Object::weak_from_this().lock()));
  }

  // Geometry. The frame includes the view's translation; setting it keeps the translation.
  Rect frame() const;
  virtual void setFrame(Rect frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(Rect bounds);
  Point center() const;
  void setCenter(Point center);
  const AffineTransform& transform() const { return transform_; }
  void setTransform(AffineTransform transform) { transform_ = transform; }

  // How this view follows a change of its superview's size (an AutoresizingMask; none
  // unless set, as for every view made in code), and whether a change of this view's size
  // moves its children by their masks. Both apply whenever the size of the bounds changes,
  // before `layoutSubviews`.
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }

  // Tags: 0 unless set. `viewWithTag` searches this view first, then everything below it
  // depth-first, children in order; the first match wins.
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  std::shared_ptr<View> viewWithTag(int tag);

  // Tree. Children may be added in a subclass's constructor: a child knows its parent
  // through a plain pointer, which the parent clears when it goes.
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  std::shared_ptr<View> superview() const { return superview_ ? superview_->weak_from_this().lock() : nullptr; }
  View* superviewPointer() const { return superview_; }
  // Adds `view` as the last (topmost) child, taking it from its former parent first.
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void sendSubviewToBack(const std::shared_ptr<View>& view);
  void removeFromSuperview();
  bool isDescendantOf(const View* ancestor) const;
  // The window this view is in, if any.
  std::shared_ptr<Window> window() const;

  // State.
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  Float alpha() const { return alpha_; }
  void setAlpha(Float alpha) { alpha_ = alpha; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { contentMode_ = mode; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  // A name for tests and the shell to find the view by (accessibility label).
  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
  // What the view shows of itself, for the screen text and for finding it by text: its
  // texts, images and state words, without its children (see ViewDescription). A plain
  // view shows nothing of its own.
  virtual void describe(ViewDescription& description) const;
  // Whether the description tells what the children show (a button, its title label): the
  // screen text then gives them no lines of their own.
  virtual bool describesItsSubviews() const { return false; }

  // Hidden, or inside a hidden parent, or fully transparent somewhere up the tree.
  bool isVisibleOnScreen() const;

  // Coordinates: a point of this view in `other`'s coordinates and back (`other` null: the
  // window's, or the topmost ancestor's when the view is in no window).
  Point convertPointTo(Point point, const View* other) const;
  Point convertPointFrom(Point point, const View* other) const;
  Rect convertRectTo(Rect rect, const View* other) const;

  // Hit-testing with `point` in this view's coordinates: the deepest visible view that takes
  // touches there, the last child first (it lies on top). Hidden views, views with alpha
  // under 0.01, views with user interaction off and disabled controls take no touch, nor
  // does anything below them; a point outside the bounds misses the view and its children.
  virtual std::shared_ptr<View> hitTest(Point point);
  virtual bool pointInside(Point point) const;
  // Whether this view itself may take touches (controls answer false while disabled).
  virtual bool acceptsTouches() const { return true; }

  // The responder chain: a controller's root view passes on to its controller.
  std::shared_ptr<Responder> nextResponder() const override;
  std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }

  // Ends editing in this view and below it: the first responder resigns when it is here.
  // `force`: even when its delegate would refuse. Answers whether editing ended.
  bool endEditing(bool force = false);

  // An animation block (animateWithDuration:animations:completion:): the changes made in
  // `animations` take effect at once; `completion` runs with finished = true after the
  // duration (and the delay), on the main run loop.
  static void animateWithDuration(double duration, const std::function<void()>& animations,
                                  std::function<void(bool)> completion = {}, double delay = 0);

  // The layer that animations are added to.
  Layer& layer();

  // Lays children out; called when the view's size changes, after the children have
  // followed their autoresizing masks. Nothing by default.
  virtual void layoutSubviews() {}

 protected:
  // For views that take touches by nature (controls, scroll views): says when this one
  // takes none.
  void describeTouchesOff(ViewDescription& description) const;

  // Hooks for subclasses around tree changes.
  virtual void didAddSubview(View&) {}
  virtual void willRemoveSubview(View&) {}
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}

 private:
  friend class ViewController;
  friend class Window;
  void detachFromParent();
  // Inserts `view` just below (offset 0) or just above (offset 1) `sibling`, or on top when
  // `sibling` is no child.
  void insertSubviewBeside(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling, std::size_t offset);
  // The nearest window at or above this view, without taking a reference to it.
  const Window* enclosingWindow() const;
  void notifyMovedToWindow();
  Point offsetInParent() const;
  // After the size of the bounds changed from `oldSize`: the children follow their masks,
  // then the view (and the controller whose view it is) lays out.
  void sizeDidChange(Size oldSize);

  Rect frame_;  // without the translation
  Rect bounds_;
  AffineTransform transform_;
  int tag_ = 0;
  std::vector<std::shared_ptr<View>> subviews_;
  View* superview_ = nullptr;
  std::weak_ptr<ViewController> viewController_;
  bool hidden_ = false;
  Float alpha_ = 1;
  bool userInteractionEnabled_ = true;
  std::optional<Color> backgroundColor_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  bool clipsToBounds_ = false;
  bool opaque_ = true;
  std::string accessibilityLabel_;
  std::unique_ptr<Layer> layer_;
  unsigned autoresizingMask_ = AutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool isWindow_ = false;  // set by Window: finding a view's window asks no casts
};

}  // namespace platform
