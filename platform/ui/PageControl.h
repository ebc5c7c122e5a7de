#pragma once
#include <memory>

#include "platform/ui/Control.h"

namespace platform {

// A row of dots, one per page, the current one lit. A tap on its left half goes one page
// back, on its right half one page on; either sends value-changed when the page changed.
class PageControl : public Control {
 public:
  PageControl();
  explicit PageControl(Rect frame);
  static std::shared_ptr<PageControl> make(Rect frame = {}) { return std::make_shared<PageControl>(frame); }

  std::string className() const override { return "PageControl"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  int numberOfPages() const { return numberOfPages_; }
  // Negative counts as 0; the current page stays within the pages.
  void setNumberOfPages(int pages);
  int currentPage() const { return currentPage_; }
  // Kept within 0 and the last page. Sends nothing: only the user's taps do.
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
  // Whether any dot shows: some pages, and more than one when single pages are hidden.
  bool showsDots() const { return numberOfPages_ > (hidesForSinglePage_ ? 1 : 0); }

  void touchesEnded(const Touch& touch) override;

 private:
  int numberOfPages_ = 0;
  int currentPage_ = 0;
  bool hidesForSinglePage_ = false;
};

}  // namespace platform
