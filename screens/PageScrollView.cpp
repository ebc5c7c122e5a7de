/*
 * A paged strip: a scroll view with paging on, a placeholder image in its first slot and a page
 * indicator over its bottom edge. The current page lives both in the scroll offset and in the
 * indicator's dot; each path that moves it sets the dot, then calls notifyPageChange, so the
 * delegate hears the dot's value.
 */
#include "screens/PageScrollView.h"

#include <cmath>
#include <limits>

#include "platform/ui/Image.h"

namespace ombrix {

using platform::Float;
using platform::Rect;

std::shared_ptr<PageScrollView> PageScrollView::make(Rect frame) {
  // No shared pointer to the strip exists inside the constructor, so the delegate and target
  // wiring happens here.
  auto view = std::make_shared<PageScrollView>(Passkey{}, frame);
  view->scrollView_->setDelegate(std::static_pointer_cast<platform::ScrollViewDelegate>(view));
  // Held weakly, so the indicator the strip owns does not keep the strip alive; a change after the
  // strip is gone does nothing.
  view->pageControl_->addTarget(platform::ControlEventValueChanged,
                                [weak = std::weak_ptr<PageScrollView>(view)](platform::Control& sender) {
                                  if (const auto strip = weak.lock()) strip->pageControlDidChange(sender);
                                });
  return view;
}

PageScrollView::PageScrollView(Passkey, Rect frame) : platform::View(frame) {
  const Float width = frame.size.width;
  const Float height = frame.size.height;
  pageRegion_ = Rect(0, 0, width, height);
  // The indicator overlaps the pages rather than sitting below them: for a 320 by 150 frame it
  // covers y 110 to 150.
  controlRegion_ = Rect(0, height - kControlHeight, width, kControlHeight);

  scrollView_ = platform::ScrollView::make(pageRegion_);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  addSubview(scrollView_);

  // Lies in the first page's slot, under the pages, and scrolls with them.
  placeholder_ = platform::ImageView::make(scrollView_->bounds());
  placeholder_->setImage(platform::Image::named("ad_sample"));
  scrollView_->addSubview(placeholder_);

  pageControl_ = platform::PageControl::make(controlRegion_);
  addSubview(pageControl_);
}

void PageScrollView::setPages(std::vector<std::shared_ptr<platform::View>> pages) {
  for (const auto& page : pages_) {
    if (page) page->removeFromSuperview();
  }
  pages_ = std::move(pages);
  // Content is one strip width per page: 3 pages in a 320-wide strip give 960. The offset goes
  // back to 0 to match the dot set to 0 below.
  scrollView_->setContentOffset(platform::Point{0, 0});
  scrollView_->setContentSize(
      platform::Size{pageRegion_.size.width * static_cast<Float>(pages_.size()), pageRegion_.size.height});
  pageControl_->setNumberOfPages(static_cast<int>(pages_.size()));
  pageControl_->setCurrentPage(0);
  layoutViews();
  notifyPageChange();
}

void PageScrollView::layoutViews() {
  const Float width = pageRegion_.size.width;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const auto& page = pages_[i];
    if (!page) continue;
    // Setting the bounds back after the frame keeps the page's own size, centred in its slot.
    const Rect bounds = page->bounds();
    page->setFrame(Rect(static_cast<Float>(i) * width, 0, width, pageRegion_.size.height));
    page->setBounds(bounds);
    scrollView_->addSubview(page);
  }
}

void PageScrollView::setPageControlHidden(bool hidden) { pageControl_->setHidden(hidden); }

void PageScrollView::setCurrentPage(int page) {
  const Float x = static_cast<Float>(page) * pageRegion_.size.width;
  scrollView_->setContentOffset(platform::Point{x, scrollView_->contentOffset().y}, true);
  pageControl_->setCurrentPage(page);
  notifyPageChange();
}

int PageScrollView::getCurrentPage() const {
  const Float width = pageRegion_.size.width;
  // A zero, negative or NaN width gives page 0 instead of a division; the negated comparison is
  // what catches NaN.
  if (!(width > 0)) return 0;
  // An offset of 650 in a 320-wide strip gives 2.03, truncated to page 2; a small negative offset
  // from bouncing truncates to 0.
  const double page = std::trunc(static_cast<double>(scrollView_->contentOffset().x) / width);
  // An offset far outside the content must not overflow the conversion.
  if (!std::isfinite(page)) return 0;
  if (page >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (page <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(page);
}

void PageScrollView::pageControlDidChange(platform::Control& sender) {
  if (&sender != pageControl_.get()) return;
  setCurrentPage(pageControl_->currentPage());
}

void PageScrollView::notifyPageChange() {
  if (const auto delegate = getDelegate()) delegate->pageScrollViewDidChangeCurrentPage(*this, pageControl_->currentPage());
}

void PageScrollView::scrollViewDidEndDecelerating(platform::ScrollView&) {
  // The dot follows a swipe only once the scroll comes to rest; a drag that settles back on its
  // page still notifies the delegate.
  pageControl_->setCurrentPage(getCurrentPage());
  notifyPageChange();
}

void PageScrollView::scrollViewWillBeginDragging(platform::ScrollView&) {
  if (const auto delegate = getDelegate()) delegate->pageScrollViewWillBeginDragging(*this);
}

}  // namespace ombrix
