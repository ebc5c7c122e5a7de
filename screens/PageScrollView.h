#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ombrix {

class PageScrollView;

// What a paged view tells its delegate. Both operations are optional.
class PageScrollViewDelegate {
 public:
  virtual ~PageScrollViewDelegate() = default;
  // The page now shown (the indicator's current dot).
  virtual void pageScrollViewDidChangeCurrentPage(PageScrollView& /*pageScrollView*/, int /*currentPage*/) {}
  // The user starts to drag the pages.
  virtual void pageScrollViewWillBeginDragging(PageScrollView& /*pageScrollView*/) {}
};

// A horizontal strip of pages the user swipes through, with a page indicator along its
// bottom 40 points. Each page keeps its own size, centred in a slot as large as the strip.
// Under the first slot lies the placeholder image "ad_sample", which shows wherever no page
// covers it. The strip is the delegate of its own scroll view.
class PageScrollView : public platform::View, public platform::ScrollViewDelegate {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  static constexpr platform::Float kControlHeight = 40;

  // The delegate of the inner scroll view needs a shared owner, so strips are made here.
  static std::shared_ptr<PageScrollView> make(platform::Rect frame);
  PageScrollView(Passkey, platform::Rect frame);

  std::string className() const override { return "PageScrollView"; }

  const std::vector<std::shared_ptr<platform::View>>& getPages() const { return pages_; }
  // Replaces the pages and goes back to the first one at once.
  void setPages(std::vector<std::shared_ptr<platform::View>> pages);
  // Places every page in its slot, inside the scroll view.
  void layoutViews();
  void setPageControlHidden(bool hidden);
  // Scrolls, animated, to page `page`, and tells the delegate.
  void setCurrentPage(int page);
  // The page the scroll view stands on: its horizontal offset in page widths, truncated.
  int getCurrentPage() const;

  // Not retained.
  std::shared_ptr<PageScrollViewDelegate> getDelegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PageScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The page indicator's value changed.
  void pageControlDidChange(platform::Control& sender);
  // Tells the delegate the indicator's current dot.
  void notifyPageChange();

  // The scroll view's events this strip answers.
  void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
  void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;

  const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::PageControl>& pageControl() const { return pageControl_; }
  const std::shared_ptr<platform::ImageView>& placeholderView() const { return placeholder_; }
  platform::Rect pageRegion() const { return pageRegion_; }
  platform::Rect controlRegion() const { return controlRegion_; }

 private:
  std::shared_ptr<platform::ScrollView> scrollView_;
  std::shared_ptr<platform::PageControl> pageControl_;
  std::shared_ptr<platform::ImageView> placeholder_;
  platform::Rect pageRegion_;
  platform::Rect controlRegion_;
  std::vector<std::shared_ptr<platform::View>> pages_;
  std::weak_ptr<PageScrollViewDelegate> delegate_;
};

}  // namespace ombrix
