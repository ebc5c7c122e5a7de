#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"
#include "screens/PageScrollView.h"

namespace ombrix {

// Told which page of the banner the user tapped. Optional.
class PageCoverDelegate {
 public:
  virtual ~PageCoverDelegate() = default;
  // The click address of the tapped page; none when its entry carried no text there.
  virtual void clickImageWithUrl(const std::optional<std::string>& /*url*/) {}
};

// The banner: the server's banner entries as pages of a paged strip. Each entry is a
// dictionary of one pair, image address → click address; a page shows the image, cropped to
// fill the banner, and a tap on it hands the click address to the delegate.
class CustomPageCoverImageView : public platform::View, public PageScrollViewDelegate {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // The banner is the paged view's delegate, which needs a shared owner: banners are made here.
  static std::shared_ptr<CustomPageCoverImageView> make(platform::Rect frame);
  CustomPageCoverImageView(Passkey, platform::Rect frame);

  std::string className() const override { return "CustomPageCoverImageView"; }

  // Makes the paged view, empty, on its first page, with its indicator shown.
  void setupPageView();
  // Replaces every page with those of `dataUrls` and goes back to the first page. An element
  // that is not a dictionary with an entry makes no page; of a dictionary with several
  // entries the first one counts.
  void setDataUrls(const platform::Json& dataUrls);
  // One page per image address, in order, each with a button over it.
  void insertImageViewWithData(const std::vector<std::string>& imageUrls);
  // A page's button was tapped.
  void showContent(platform::Control& sender);

  void pageScrollViewDidChangeCurrentPage(PageScrollView& pageScrollView, int currentPage) override;

  const platform::Json& dataUrls() const { return dataUrls_; }
  // Not retained.
  std::shared_ptr<PageCoverDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PageCoverDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<PageScrollView>& pageView() const { return pageView_; }
  void setPageView(std::shared_ptr<PageScrollView> pageView) { pageView_ = std::move(pageView); }
  const std::vector<std::string>& imageUrls() const { return imageUrls_; }
  const std::vector<std::optional<std::string>>& clickUrls() const { return clickUrls_; }
  int currentPage() const { return currentPage_; }
  void setCurrentPage(int page) { currentPage_ = page; }

 private:
  platform::Json dataUrls_ = nullptr;
  std::weak_ptr<PageCoverDelegate> delegate_;
  std::shared_ptr<PageScrollView> pageView_;
  std::vector<std::string> imageUrls_;
  std::vector<std::optional<std::string>> clickUrls_;
  int currentPage_ = 0;
};

}  // namespace ombrix
