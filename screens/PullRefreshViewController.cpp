/*
 * Connects a table, a pull-to-refresh header and the controller: the table's scroll events go to
 * the header, the header asks the controller whether it is loading, and a pull starts
 * reloadTableViewDataSource, with doneLoadingTableViewData following on the main run loop after
 * refreshDuration seconds. `reloading_` is what those two hooks set and clear and what the header
 * reads.
 */
#include "screens/PullRefreshViewController.h"

#include "platform/foundation/RunLoop.h"

namespace ombrix {

PullRefreshViewController::PullRefreshViewController() = default;

PullRefreshViewController::PullRefreshViewController(std::optional<std::string> nibName)
    : ViewController(std::move(nibName)) {}

PullRefreshViewController::~PullRefreshViewController() = default;

void PullRefreshViewController::setupHeaderView(const std::shared_ptr<platform::TableView>& tableView) {
  refreshTableView_ = tableView;
  // The header is made only once; a later call records its table but leaves the header on the
  // first table, and a null table makes none.
  if (!refreshHeaderView_ && tableView) {
    const platform::Float height = tableView->bounds().size.height;
    const platform::Float width = view()->frame().size.width;
    // One table height above the content: for a 416-tall table it spans y -416 to 0, so only a
    // pull reveals it.
    auto header = platform::PullRefreshHeader::make(platform::Rect(0, -height, width, height));
    // The header knows its delegate weakly; a controller not yet owned has none to give.
    if (auto self = std::dynamic_pointer_cast<PullRefreshViewController>(platform::Object::weak_from_this().lock())) {
      header->setDelegate(std::weak_ptr<platform::PullRefreshHeaderDelegate>(self));
    }
    tableView->addSubview(header);
    refreshHeaderView_ = header;
  }
  if (refreshHeaderView_) refreshHeaderView_->refreshLastUpdatedDate();
}

void PullRefreshViewController::reloadTableViewDataSource() { reloading_ = true; }

void PullRefreshViewController::doneLoadingTableViewData() {
  reloading_ = false;
  if (refreshHeaderView_ && refreshTableView_) {
    // Without a stored table only the flag is cleared and the header is left as it is.
    refreshHeaderView_->refreshScrollViewDataSourceDidFinishLoading(*refreshTableView_);
  }
}

void PullRefreshViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
  if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidScroll(scrollView);
}

void PullRefreshViewController::scrollViewDidEndDragging(platform::ScrollView& scrollView, bool) {
  if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidEndDragging(scrollView);
}

void PullRefreshViewController::refreshHeaderDidTriggerRefresh(platform::PullRefreshHeader&) {
  reloadTableViewDataSource();
  // The end holds the controller until it has run.
  auto self = std::dynamic_pointer_cast<PullRefreshViewController>(platform::Object::weak_from_this().lock());
  // Without a shared owner no end is scheduled, and `reloading_` stays set until
  // doneLoadingTableViewData is called some other way.
  if (!self) return;
  platform::RunLoop::main().after(platform::seconds(refreshDuration), [self] { self->doneLoadingTableViewData(); });
}

bool PullRefreshViewController::refreshHeaderDataSourceIsLoading(platform::PullRefreshHeader&) { return reloading_; }

std::optional<std::chrono::system_clock::time_point> PullRefreshViewController::refreshHeaderDataSourceLastUpdated(
    platform::PullRefreshHeader&) {
  return currentDate();
}

std::chrono::system_clock::time_point PullRefreshViewController::currentDate() const {
  return std::chrono::system_clock::now();
}

}  // namespace ombrix
