#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Observable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screens/PullRefreshViewController.h"

namespace ombrix {

class UserInfoCell;

// The exchange tab ("兑换"): one table with two sections. Section 0 holds the user row
// (user id and level, diamonds left, diamonds earned) and one exchange row per exchange
// target whose rate is not 0; section 1 holds the exchange history, newest first, under a
// header with the server's history notice.
//
// The tab follows the account record from the moment it is made (the balance, the user id,
// the level, the notice and the phone number, whose every valid value fetches the phone
// top-up prices), asks for the history at every appearance and pull, and sends the
// exchanges that the rows post as "OXConsumeUserScore". Must live in a shared pointer.
class SecondViewController : public PullRefreshViewController, public platform::TableViewDataSource {
 public:
  // The interface-file names, which are also the cells' reuse identifiers.
  static constexpr const char* kNibName = "SecondViewController";
  static constexpr const char* kUserInfoCell = "UserInfoCell";
  static constexpr const char* kConsumeCell = "ConsumeCell";
  static constexpr const char* kHistoryCell = "HistoryCell";
  static constexpr platform::Float kHistoryHeaderHeight = 25;

  explicit SecondViewController(std::optional<std::string> nibName = std::string(kNibName));
  ~SecondViewController() override;

  std::string className() const override { return "SecondViewController"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidUnload() override;

  // Table data source.
  int numberOfSectionsInTableView(platform::TableView& tableView) override;
  int numberOfRowsInSection(platform::TableView& tableView, int section) override;
  std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                 const platform::IndexPath& indexPath) override;
  // Table delegate.
  std::optional<platform::Float> heightForHeaderInSection(platform::TableView& tableView, int section) override;
  std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& tableView, int section) override;
  std::optional<platform::Float> heightForRowAtIndexPath(platform::TableView& tableView,
                                                         const platform::IndexPath& indexPath) override;
  // A row acts only through its own exchange control.
  void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

  // The number of exchange targets whose rate is not 0 (0 to 4).
  int numberOfRowInFirstSection() const;
  // The exchange type of row `row` (1 and up) of section 0: the row-th of the types whose
  // rate is not 0, in type order; 0 beyond them.
  int typeIndex(int row) const;

  // A change notice of the account record; only the key path is looked at.
  void observeValueForKeyPath(const platform::KeyValueChange& change);
  // Sends the exchange that a row posted.
  void consumeUserScore(const platform::Notification& notification);
  // Sends the history request.
  void refreshUserPoints();

  void reloadTableViewDataSource() override;
  void doneLoadingTableViewData() override;

  const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<platform::TableView> tableView) { tableView_ = std::move(tableView); }
  const std::shared_ptr<platform::Label>& announcementTitleLabel() const { return announcementTitleLabel_; }
  void setAnnouncementTitleLabel(std::shared_ptr<platform::Label> label) { announcementTitleLabel_ = std::move(label); }
  // The records of the last successful history reply; none before the first.
  const std::optional<platform::Json>& historyLists() const { return historyLists_; }
  void setHistoryLists(std::optional<platform::Json> lists) { historyLists_ = std::move(lists); }

 private:
  int historyCount() const;
  // The user row when it is on screen.
  std::shared_ptr<UserInfoCell> shownUserRow() const;

  std::shared_ptr<platform::TableView> tableView_;
  std::shared_ptr<platform::Label> announcementTitleLabel_;
  std::optional<platform::Json> historyLists_;
};

}  // namespace ombrix
