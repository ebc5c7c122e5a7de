#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/PullRefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ombrix {

// The base of the list screens: a pull-to-refresh header above a table's content, the
// table's scroll events passed on to it, and two hooks, where a refresh starts and where
// it ends. Every refresh ends 3 seconds after the pull was let go, whatever the data does.
//
// A subclass calls `setupHeaderView` from its `viewDidLoad` with its table, and makes
// itself the table's delegate so that the scroll events reach this base (a subclass that
// overrides the two scroll events calls these). The controller must live in a shared
// pointer: the header knows it as its delegate, and a pending end holds it.
class PullRefreshViewController : public platform::ViewController,
                                  public platform::PullRefreshHeaderDelegate,
                                  public platform::TableViewDelegate {
 public:
  // How long after a pull its refresh ends.
  static constexpr double refreshDuration = 3.0;

  PullRefreshViewController();
  explicit PullRefreshViewController(std::optional<std::string> nibName);
  ~PullRefreshViewController() override;

  std::string className() const override { return "PullRefreshViewController"; }

  // Puts the header above `tableView`'s content (made once, as tall as the table), and
  // refreshes its last-updated line.
  void setupHeaderView(const std::shared_ptr<platform::TableView>& tableView);

  // Hooks. The base's start sets `reloading`; the base's end clears it and closes the header.
  virtual void reloadTableViewDataSource();
  virtual void doneLoadingTableViewData();

  // The table's scroll events, passed to the header.
  void scrollViewDidScroll(platform::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

  // The header's questions.
  void refreshHeaderDidTriggerRefresh(platform::PullRefreshHeader& header) override;
  bool refreshHeaderDataSourceIsLoading(platform::PullRefreshHeader& header) override;
  std::optional<std::chrono::system_clock::time_point> refreshHeaderDataSourceLastUpdated(
      platform::PullRefreshHeader& header) override;

  const std::shared_ptr<platform::PullRefreshHeader>& refreshHeaderView() const { return refreshHeaderView_; }
  void setRefreshHeaderView(std::shared_ptr<platform::PullRefreshHeader> header) {
    refreshHeaderView_ = std::move(header);
  }
  const std::shared_ptr<platform::TableView>& refreshTableView() const { return refreshTableView_; }
  void setRefreshTableView(std::shared_ptr<platform::TableView> tableView) { refreshTableView_ = std::move(tableView); }
  bool reloading() const { return reloading_; }
  void setReloading(bool reloading) { reloading_ = reloading; }

 protected:
  // The date the header shows as the last update: now.
  virtual std::chrono::system_clock::time_point currentDate() const;

 private:
  std::shared_ptr<platform::PullRefreshHeader> refreshHeaderView_;
  std::shared_ptr<platform::TableView> refreshTableView_;
  bool reloading_ = false;
};

}  // namespace ombrix
