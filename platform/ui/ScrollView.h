#pragma once
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"

namespace platform {

class ScrollView;

// What a scroll view tells its delegate. Every operation is optional.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // The content offset changed, for any reason.
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  // The finger has lifted; `willDecelerate`: the content goes on moving and comes to rest
  // later, with did-end-decelerating.
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  // An animated setContentOffset or scrollRectToVisible has arrived.
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// A view whose content is larger than itself and moves under it. The content offset is
// the bounds' origin: the point of the content shown at the view's top-left corner.
// Scrolling by hand comes from the driver (beginDragging, dragBy, endDragging). Nothing
// moves smoothly: an animated scroll lands at once and reports its end one animation
// time later on the main run loop, a let-go comes to rest at once.
class ScrollView : public View {
 public:
  // How long an animated scroll takes before it reports its end.
  static constexpr double animationDuration = 0.3;

  ScrollView();
  explicit ScrollView(Rect frame);
  static std::shared_ptr<ScrollView> make(Rect frame = {}) { return std::make_shared<ScrollView>(frame); }

  std::string className() const override { return "ScrollView"; }
  void describe(ViewDescription& description) const override;

  // Not owned.
  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size) { contentSize_ = size; }
  Point contentOffset() const { return bounds().origin; }
  // Moves the content; the delegate hears did-scroll when the offset changes. The offset
  // is taken as given, even outside the content (as the phone does).
  void setContentOffset(Point offset);
  void setContentOffset(Point offset, bool animated);
  // Extra room around the content. Changing it leaves the offset where it is.
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets insets) { indicatorInsets_ = insets; }

  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  // Whether a drag may pull the content past its edges (it comes back on let-go).
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  // Whether a drag moves the content along an axis even when it fits (with bounces on).
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool always) { alwaysBounceHorizontal_ = always; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }

  // Scrolls as little as needed for `rect` (in content coordinates) to lie in the visible
  // area within the insets; nothing when it already does. Stays within the content.
  void scrollRectToVisible(Rect rect, bool animated);

  // The offsets the content may rest at: from (-left, -top) inset to the far edge of the
  // content plus its insets, never below the near end.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;

  // Touches, as the driver gives them. A drag moves the content with the finger: moving
  // the finger down by 10 moves the offset up by 10. Axes along which the view cannot
  // scroll do not move; past an edge the content moves only when the view bounces.
  void beginDragging();
  void dragBy(Point fingerTranslation);
  // Puts the finger `totalTranslation` away from where the drag began.
  void dragTo(Point totalTranslation);
  // Lifts the finger. `flick`: it was still moving, so the content decelerates (and, with
  // paging, goes on to the next page in the direction of the drag); otherwise it
  // decelerates only when it has to come back inside its edges or onto a page.
  void endDragging(bool flick);
  // Where the content comes to rest after a let-go from the current offset.
  Point restingOffset(bool flick) const;

  // Reports did-scroll when the origin (the content offset) changes.
  void setBounds(Rect bounds) override;

 private:
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  Point clampToRange(Point offset) const;
  void scheduleScrollingAnimationEnd();

  std::weak_ptr<ScrollViewDelegate> delegate_;
  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  bool pagingEnabled_ = false;
  bool scrollEnabled_ = true;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsHorizontalIndicator_ = true;
  bool showsVerticalIndicator_ = true;
  bool dragging_ = false;
  bool decelerating_ = false;
  Point dragStartOffset_;
  Point dragTranslation_;
};

}  // namespace platform
