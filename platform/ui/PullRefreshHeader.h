#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace platform {

class PullRefreshHeader;

// What a pull-to-refresh header asks of its delegate and tells it.
class PullRefreshHeaderDelegate {
 public:
  virtual ~PullRefreshHeaderDelegate() = default;
  // The user let go far enough down: a refresh starts.
  virtual void refreshHeaderDidTriggerRefresh(PullRefreshHeader&) = 0;
  // Whether a refresh is still running (the header then neither follows pulls nor triggers).
  virtual bool refreshHeaderDataSourceIsLoading(PullRefreshHeader&) = 0;
  // The date of the last update, shown on the header; none: no date line.
  virtual std::optional<std::chrono::system_clock::time_point> refreshHeaderDataSourceLastUpdated(PullRefreshHeader&) {
    return std::nullopt;
  }
};

enum class PullRefreshState { Normal, Pulling, Loading };

// The header above a list's content that the user pulls down to refresh it. Its owner
// places it just above the content, forwards the scroll view's did-scroll and let-go to
// it, and tells it when loading has finished.
//
//   state    text              entered
//   normal   "下拉刷新..."      at creation; from pulling when a drag comes back above the
//                              threshold; when loading has finished
//   pulling  "松开即可刷新..."   from normal when a drag goes below the threshold
//   loading  "加载中..."        when the user lets go at or below the threshold
//
// y is the scroll view's vertical content offset (negative when pulled down); the threshold
// is y = -65, and at exactly -65 a drag changes nothing. While loading, the scroll view's
// top inset keeps the header in view (at most 60 points).
class PullRefreshHeader : public View {
 public:
  static constexpr Float triggerOffset = -65;
  static constexpr Float loadingInset = 60;

  explicit PullRefreshHeader(Rect frame);
  static std::shared_ptr<PullRefreshHeader> make(Rect frame);

  std::string className() const override { return "PullRefreshHeader"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  // Not owned.
  std::shared_ptr<PullRefreshHeaderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PullRefreshHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

  PullRefreshState state() const { return state_; }

  // Asks the delegate for the date of the last update and shows it.
  void refreshLastUpdatedDate();
  // The scroll view has scrolled: follows the pull.
  void refreshScrollViewDidScroll(ScrollView& scrollView);
  // The user has let go: triggers a refresh when pulled far enough and not loading.
  void refreshScrollViewDidEndDragging(ScrollView& scrollView);
  // Loading has finished: the header closes and returns to normal.
  void refreshScrollViewDataSourceDidFinishLoading(ScrollView& scrollView);

  const std::shared_ptr<Label>& statusLabel() const { return statusLabel_; }
  const std::shared_ptr<Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
  // The arrow, as a glyph: "↓" to pull, "↑" to let go; hidden while loading.
  const std::shared_ptr<Label>& arrowLabel() const { return arrowLabel_; }
  const std::shared_ptr<ActivityIndicatorView>& activityView() const { return activityView_; }

  // A date as the device shows a short date and a short time, in local time:
  // "2013/12/14 15:05".
  static std::string shortDateTimeText(std::chrono::system_clock::time_point date);

 private:
  void setState(PullRefreshState state);
  static void setTopInset(ScrollView& scrollView, Float top);

  std::weak_ptr<PullRefreshHeaderDelegate> delegate_;
  PullRefreshState state_ = PullRefreshState::Normal;
  std::shared_ptr<Label> statusLabel_;
  std::shared_ptr<Label> lastUpdatedLabel_;
  std::shared_ptr<Label> arrowLabel_;
  std::shared_ptr<ActivityIndicatorView> activityView_;
};

}  // namespace platform
