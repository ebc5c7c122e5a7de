/*
 * Builds the parts of a pull-to-refresh header and moves them through the normal, pulling and
 * loading states as the owner forwards scroll callbacks. The constructor only builds the labels
 * and the spinner; make adds them as subviews and enters the normal state. Did-scroll follows the
 * offset while dragging, let-go may start loading and open a 60-point top inset, and
 * finish-loading clears the inset and returns to normal. The scroll view's top inset is what keeps
 * the header in view while loading.
 */
#include "platform/ui/PullRefreshHeader.h"

#include <array>
#include <ctime>

#include "platform/ui/ViewDescription.h"

namespace platform {
namespace {

const Color kTextColor = Color::rgb255(87, 108, 137);

}  // namespace

PullRefreshHeader::PullRefreshHeader(Rect frame) : View(frame) {
  const Float width = frame.size.width;
  const Float height = frame.size.height;
  setBackgroundColor(Color::rgb255(226, 231, 237));

  // The parts sit at the bottom of the header, the part that a pull brings into view.
  lastUpdatedLabel_ = Label::make(Rect(0, height - 30, width, 20));
  lastUpdatedLabel_->setFont(Font::systemFont(12));
  lastUpdatedLabel_->setTextColor(kTextColor);
  lastUpdatedLabel_->setBackgroundColor(Color::clear());
  lastUpdatedLabel_->setTextAlignment(TextAlignment::Center);

  statusLabel_ = Label::make(Rect(0, height - 48, width, 20));
  statusLabel_->setFont(Font::boldSystemFont(13));
  statusLabel_->setTextColor(kTextColor);
  statusLabel_->setBackgroundColor(Color::clear());
  statusLabel_->setTextAlignment(TextAlignment::Center);

  arrowLabel_ = Label::make(Rect(25, height - 65, 30, 55));
  arrowLabel_->setFont(Font::systemFont(30));
  arrowLabel_->setTextColor(kTextColor);
  arrowLabel_->setBackgroundColor(Color::clear());
  arrowLabel_->setTextAlignment(TextAlignment::Center);

  // The spinner sits where the arrow is, and the arrow is hidden while loading.
  activityView_ = std::make_shared<ActivityIndicatorView>(Rect(25, height - 38, 20, 20), ActivityIndicatorViewStyle::Gray);
}

std::shared_ptr<PullRefreshHeader> PullRefreshHeader::make(Rect frame) {
  auto header = std::make_shared<PullRefreshHeader>(frame);
  header->addSubview(header->lastUpdatedLabel_);
  header->addSubview(header->statusLabel_);
  header->addSubview(header->arrowLabel_);
  header->addSubview(header->activityView_);
  // This sets every text; a delegate set afterwards has its date shown only on the next return to
  // normal.
  header->setState(PullRefreshState::Normal);
  return header;
}

std::string PullRefreshHeader::shortDateTimeText(std::chrono::system_clock::time_point date) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
  std::tm local{};
  // When local time cannot be computed, the result is an empty string.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  std::array<char, 64> buffer{};
  const std::size_t length = std::strftime(buffer.data(), buffer.size(), "%Y/%m/%d %H:%M", &local);
  std::string text(buffer.data(), length);
  // The short date writes month and day without a leading zero ("2013/1/5").
  const auto dropZero = [&text](std::size_t at) {
    if (at < text.size() && text[at] == '0') text.erase(at, 1);
  };
  // Take "2013/01/05 09:07". The first call erases the '0' at index 5, giving "2013/1/05". The
  // second call searches again and erases the '0' after the slash now at index 6, giving "2013/1/5
  // 09:07". For empty text, npos + 1 wraps to 0, and the size check leaves the text as it is.
  dropZero(text.find('/') + 1);
  dropZero(text.find('/', text.find('/') + 1) + 1);
  return text;
}

void PullRefreshHeader::refreshLastUpdatedDate() {
  std::optional<std::chrono::system_clock::time_point> date;
  if (auto listener = delegate()) date = listener->refreshHeaderDataSourceLastUpdated(*this);
  if (date) {
    lastUpdatedLabel_->setText("上次更新: " + shortDateTimeText(*date));
  } else {
    // With no delegate, or a delegate that gives no date, the date line is cleared.
    lastUpdatedLabel_->setText(std::nullopt);
  }
}

void PullRefreshHeader::setState(PullRefreshState state) {
  state_ = state;
  switch (state) {
    case PullRefreshState::Normal:
      // Only the normal state stops the spinner and rereads the date, so every return from loading
      // refreshes the date line.
      statusLabel_->setText("下拉刷新...");
      arrowLabel_->setText("↓");
      arrowLabel_->setHidden(false);
      activityView_->stopAnimating();
      refreshLastUpdatedDate();
      break;
    case PullRefreshState::Pulling:
      statusLabel_->setText("松开即可刷新...");
      arrowLabel_->setText("↑");
      arrowLabel_->setHidden(false);
      break;
    case PullRefreshState::Loading:
      statusLabel_->setText("加载中...");
      arrowLabel_->setHidden(true);
      activityView_->startAnimating();
      break;
  }
}

void PullRefreshHeader::setTopInset(ScrollView& scrollView, Float top) {
  EdgeInsets insets = scrollView.contentInset();
  insets.top = top;
  scrollView.setContentInset(insets);
}

void PullRefreshHeader::refreshScrollViewDidScroll(ScrollView& scrollView) {
  const Float y = scrollView.contentOffset().y;
  if (state_ == PullRefreshState::Loading) {
    // The inset follows how far the content is pulled down, capped at 60: y = -30 gives 30, y =
    // -100 gives 60, and y = 10 gives 0, so scrolling up while loading lets the header go.
    setTopInset(scrollView, std::min(std::max(-y, Float{0}), loadingInset));
    return;
  }
  // Only a drag changes the state; scrolling without a finger leaves it as it is.
  if (!scrollView.isDragging()) return;
  auto self = shared_from_this();  // the delegate may drop the header
  auto listener = delegate();
  const bool loading = listener && listener->refreshHeaderDataSourceIsLoading(*this);
  if (!loading) {
    // Pulling returns to normal only for y strictly between -65 and 0: y = -40 returns, while y =
    // -70 or y = 5 stays pulling.
    if (state_ == PullRefreshState::Pulling && y > triggerOffset && y < 0) {
      setState(PullRefreshState::Normal);
    } else if (state_ == PullRefreshState::Normal && y < triggerOffset) {
      setState(PullRefreshState::Pulling);
    }
  }
  // Outside loading, any drag resets a leftover top inset; the call is skipped when the inset is
  // already 0.
  if (scrollView.contentInset().top != 0) setTopInset(scrollView, 0);
}

void PullRefreshHeader::refreshScrollViewDidEndDragging(ScrollView& scrollView) {
  auto self = shared_from_this();
  auto listener = delegate();
  const bool loading = listener && listener->refreshHeaderDataSourceIsLoading(*this);
  // The state is not checked, so a let-go at exactly -65 triggers even though a drag there never
  // entered pulling.
  if (scrollView.contentOffset().y > triggerOffset || loading) return;
  // The delegate is told before the header switches to loading.
  if (listener) listener->refreshHeaderDidTriggerRefresh(*this);
  setState(PullRefreshState::Loading);
  setTopInset(scrollView, loadingInset);
}

void PullRefreshHeader::refreshScrollViewDataSourceDidFinishLoading(ScrollView& scrollView) {
  auto self = shared_from_this();
  // The inset is cleared before the state changes.
  setTopInset(scrollView, 0);
  setState(PullRefreshState::Normal);
  // Closing: content held open by the inset slides back up, unless a finger holds it.
  const Point offset = scrollView.contentOffset();
  // Only content left pulled below the minimum offset is animated back.
  if (!scrollView.isDragging() && offset.y < scrollView.minimumContentOffset().y) {
    scrollView.setContentOffset(Point{offset.x, scrollView.minimumContentOffset().y}, true);
  }
}

void PullRefreshHeader::describe(ViewDescription& description) const {
  description.addText(statusLabel_->text());
  // The header is found by its status; the time of the last update only as its own label.
  if (lastUpdatedLabel_->text()) description.addWord(ViewDescription::quoted(lastUpdatedLabel_->text()));
  // A running spinner is shown as the word "spinning".
  if (activityView_->isAnimating()) description.addWord("spinning");
}

}  // namespace platform
