/*
 * Implements scrolling as changes to the bounds' origin. Every offset change, whether from
 * setContentOffset, a drag or a let-go, goes through setBounds, which reports did-scroll only when
 * the origin moves. A drag records its start offset and computes each step from that start plus
 * the total finger translation. endDragging picks a resting offset, snapped to pages when paging
 * is on, and jumps there at once between the will- and did-decelerating calls. Animated scrolls
 * land immediately and post their end report to the main run loop; methods that call the delegate
 * first hold a strong reference to the view.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setBounds(Rect bounds) {
  const Point oldOrigin = this->bounds().origin;
  View::setBounds(bounds);
  // A resize, or a bounds change that keeps the origin, returns here, so the delegate hears
  // did-scroll only for real offset changes.
  if (oldOrigin == bounds.origin) return;
  auto self = shared_from_this();  // the delegate may drop the last other owner
  if (auto listener = delegate()) listener->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset) {
  Rect b = bounds();
  b.origin = offset;
  setBounds(b);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  const bool moves = offset != contentOffset();
  setContentOffset(offset);
  // An animated call that leaves the offset where it was schedules no end report, since nothing
  // scrolled.
  if (animated && moves) scheduleScrollingAnimationEnd();
}

void ScrollView::scheduleScrollingAnimationEnd() {
  // Captured weakly so the pending report does not keep the view alive; if the view is gone when
  // the delay passes, nothing is reported.
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().after(seconds(animationDuration), [weak] {
    auto view = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!view) return;
    if (auto listener = view->delegate()) listener->scrollViewDidEndScrollingAnimation(*view);
  });
}

Point ScrollView::minimumContentOffset() const { return Point{-contentInset_.left, -contentInset_.top}; }

// Example: content 1000 tall, bottom inset 20, bounds 400 tall, top inset 0 gives a maximum y of
// 1000 + 20 - 400 = 620. Content 300 tall gives -80, so the maximum becomes the minimum 0 and the
// content has one resting offset.
Point ScrollView::maximumContentOffset() const {
  const Point minimum = minimumContentOffset();
  const Size size = bounds().size;
  return Point{std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
               std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clampToRange(Point offset) const {
  const Point minimum = minimumContentOffset();
  const Point maximum = maximumContentOffset();
  return Point{std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

bool ScrollView::canScrollHorizontally() const {
  if (!scrollEnabled_) return false;
  const bool overflows = maximumContentOffset().x > minimumContentOffset().x;
  // With bounces and always-bounce on, content that fits can still be dragged, but clampToRange
  // sends it back to the minimum on let-go.
  return overflows || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
  if (!scrollEnabled_) return false;
  const bool overflows = maximumContentOffset().y > minimumContentOffset().y;
  return overflows || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
  const Point offset = contentOffset();
  const Size size = bounds().size;
  // Insets larger than the view leave an empty visible area, never a negative one.
  const Rect visible(offset.x + contentInset_.left, offset.y + contentInset_.top,
                     std::max(Float{0}, size.width - contentInset_.left - contentInset_.right),
                     std::max(Float{0}, size.height - contentInset_.top - contentInset_.bottom));
  // Along one axis: the smallest move that brings [low, high) into [visibleLow, visibleHigh).
  const auto axis = [](Float current, Float low, Float high, Float visibleLow, Float visibleHigh) {
    // Example: visible y [0, 400), rect y [500, 550): the rect is not above the area and fits, so
    // the second case moves by 550 - 400 = 150 and aligns its bottom edge. A rect taller than the
    // area aligns its top edge instead.
    if (low < visibleLow || high - low > visibleHigh - visibleLow) return current + (low - visibleLow);
    if (high > visibleHigh) return current + (high - visibleHigh);
    return current;
  };
  Point target{axis(offset.x, rect.minX(), rect.maxX(), visible.minX(), visible.maxX()),
               axis(offset.y, rect.minY(), rect.maxY(), visible.minY(), visible.maxY())};
  // Checked before clamping, so a rect that is already visible leaves even an out-of-range offset
  // alone.
  if (target == offset) return;
  // Keeps the target inside the content edges even when the rect lies beyond them.
  target = clampToRange(target);
  // A view scrolled outside its content by hand is not pulled back by a rect it shows.
  if (target.x != offset.x && !canScrollHorizontally()) target.x = offset.x;
  if (target.y != offset.y && !canScrollVertically()) target.y = offset.y;
  setContentOffset(target, animated);
}

void ScrollView::beginDragging() {
  // A second begin during a drag is ignored, so the start offset is not reset mid-drag.
  if (dragging_) return;
  auto self = shared_from_this();
  dragging_ = true;
  decelerating_ = false;
  dragStartOffset_ = contentOffset();
  dragTranslation_ = Point{};
  if (auto listener = delegate()) listener->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(Point fingerTranslation) {
  // Steps add onto the total translation: dragBy (0, 10) then (0, 5) is the same as dragTo (0,
  // 15), putting the offset 15 above where the drag began.
  dragTo(Point{dragTranslation_.x + fingerTranslation.x, dragTranslation_.y + fingerTranslation.y});
}

void ScrollView::dragTo(Point totalTranslation) {
  if (!dragging_) return;
  dragTranslation_ = totalTranslation;
  // From where the drag began, so that many small steps land exactly where one would.
  Point target = contentOffset();
  if (canScrollHorizontally()) target.x = dragStartOffset_.x - totalTranslation.x;
  if (canScrollVertically()) target.y = dragStartOffset_.y - totalTranslation.y;
  // Without bounces each step is clamped; with bounces the content follows the finger past its
  // edges until let-go.
  if (!bounces_) target = clampToRange(target);
  setContentOffset(target);
}

Point ScrollView::restingOffset(bool flick) const {
  Point target = contentOffset();
  if (pagingEnabled_) {
    const Size page = bounds().size;
    // One axis: the nearest page, or after a flick the next page in the drag's direction,
    // never more than one page from where the drag began.
    const auto settle = [flick](Float offset, Float start, Float pageLength) {
      // An empty bounds would divide by zero; the offset is kept as it is.
      if (pageLength <= 0) return offset;
      const Float position = offset / pageLength;
      const Float startPage = std::round(start / pageLength);
      Float chosen = std::round(position);
      // Example: page 320, drag began at 0, flick to 100: position 0.3125, ceil gives page 1,
      // offset 320; without a flick it rounds back to 0. A flick to 700 (position 2.19) is capped
      // at startPage + 1, so it still lands at 320.
      if (flick && offset > start) chosen = std::min(std::ceil(position), startPage + 1);
      if (flick && offset < start) chosen = std::max(std::floor(position), startPage - 1);
      return chosen * pageLength;
    };
    if (canScrollHorizontally()) target.x = settle(target.x, dragStartOffset_.x, page.width);
    if (canScrollVertically()) target.y = settle(target.y, dragStartOffset_.y, page.height);
  }
  // Clamped last, so a snapped page past the last full one ends at the maximum offset.
  return clampToRange(target);
}

void ScrollView::endDragging(bool flick) {
  if (!dragging_) return;
  auto self = shared_from_this();
  dragging_ = false;
  const Point rest = restingOffset(flick);
  // Any flick reports deceleration even when the content already rests where it is; otherwise only
  // when it must move back or onto a page.
  const bool willDecelerate = flick || rest != contentOffset();
  if (auto listener = delegate()) listener->scrollViewDidEndDragging(*this, willDecelerate);
  if (!willDecelerate) return;
  decelerating_ = true;
  if (auto listener = delegate()) listener->scrollViewWillBeginDecelerating(*this);
  // The delegate may have changed the insets at let-go (a pull header does): the content
  // comes to rest within the edges as they are now.
  setContentOffset(restingOffset(flick));
  // isDecelerating is true only during the jump above, so did-scroll handlers called from it see
  // it set.
  decelerating_ = false;
  if (auto listener = delegate()) listener->scrollViewDidEndDecelerating(*this);
}

void ScrollView::describe(ViewDescription& description) const {
  description.addWord("offset=" + ViewDescription::point(contentOffset()));
  description.addWord("content=" + ViewDescription::number(contentSize_.width) + "x" +
                      ViewDescription::number(contentSize_.height));
  if (pagingEnabled_) description.addWord("paging");
  describeTouchesOff(description);
}

}  // namespace platform
