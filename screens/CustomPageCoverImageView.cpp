/*
 * Builds a paged banner: `make` creates the view and its page scroll view, `setDataUrls` reads a
 * JSON array of one-entry objects (image address as key, click target as value) into one tappable
 * image page each, and a tap hands the click target of the current page to the delegate. The
 * current page comes from the scroll view's change callback, so `clickUrls_` must stay
 * index-aligned with the pages.
 */
#include "screens/CustomPageCoverImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

namespace ombrix {

using platform::Rect;

std::shared_ptr<CustomPageCoverImageView> CustomPageCoverImageView::make(Rect frame) {
  // `setupPageView` calls `shared_from_this`, which needs an owning shared pointer, so it runs
  // here after construction rather than in the constructor.
  auto banner = std::make_shared<CustomPageCoverImageView>(Passkey{}, frame);
  banner->setupPageView();
  return banner;
}

CustomPageCoverImageView::CustomPageCoverImageView(Passkey, Rect frame) : platform::View(frame) {}

void CustomPageCoverImageView::setupPageView() {
  auto pageView = PageScrollView::make(Rect(0, 0, frame().size.width, frame().size.height));
  pageView->setPages({});
  pageView->setDelegate(std::static_pointer_cast<PageScrollViewDelegate>(
      std::static_pointer_cast<CustomPageCoverImageView>(shared_from_this())));
  pageView->setCurrentPage(0);
  pageView->setPageControlHidden(false);
  addSubview(pageView);
  pageView_ = std::move(pageView);
}

void CustomPageCoverImageView::setDataUrls(const platform::Json& dataUrls) {
  dataUrls_ = dataUrls;
  imageUrls_.clear();
  clickUrls_.clear();
  if (dataUrls.is_array()) {
    for (const auto& element : dataUrls) {
      // The image address is the entry's key; an element without one cannot make a page.
      if (!element.is_object() || element.empty()) continue;
      // Only the object's first entry in its iteration order is used; any further entries are
      // ignored.
      const auto first = element.items().begin();
      imageUrls_.push_back(first.key());
      const auto& click = first.value();
      // A missing or non-string target still takes a slot as no value, keeping index i matched to
      // image i.
      clickUrls_.push_back(click.is_string() ? std::optional<std::string>(click.get<std::string>()) : std::nullopt);
    }
  }
  insertImageViewWithData(imageUrls_);
}

void CustomPageCoverImageView::insertImageViewWithData(const std::vector<std::string>& imageUrls) {
  std::vector<std::shared_ptr<platform::View>> pages;
  pages.reserve(imageUrls.size());
  // Weak, because the banner owns the pages that own these buttons and their actions; a strong
  // capture would keep the banner alive through its own children.
  const std::weak_ptr<CustomPageCoverImageView> weakSelf =
      std::static_pointer_cast<CustomPageCoverImageView>(shared_from_this());
  for (const auto& url : imageUrls) {
    auto imageView = platform::ImageView::make(bounds());
    imageView->setContentMode(platform::ContentMode::ScaleAspectFill);
    platform::setImageWithURL(imageView, url);
    imageView->setUserInteractionEnabled(true);

    auto button = platform::Button::make(platform::ButtonType::Custom, imageView->bounds());
    button->addTarget(platform::ControlEventTouchUpInside, [weakSelf](platform::Control& sender) {
      if (const auto banner = weakSelf.lock()) banner->showContent(sender);
    });
    imageView->addSubview(button);
    pages.push_back(std::move(imageView));
  }
  if (pageView_) pageView_->setPages(std::move(pages));
}

void CustomPageCoverImageView::showContent(platform::Control&) {
  // The unsigned cast turns a negative page into a huge index, so -1 and page 3 of 3 targets both
  // return here.
  if (static_cast<unsigned>(currentPage_) >= clickUrls_.size()) return;
  if (const auto target = delegate()) target->clickImageWithUrl(clickUrls_[static_cast<unsigned>(currentPage_)]);
}

void CustomPageCoverImageView::pageScrollViewDidChangeCurrentPage(PageScrollView&, int currentPage) {
  currentPage_ = currentPage;
}

}  // namespace ombrix
