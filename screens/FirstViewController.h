#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screens/CustomPageCoverImageView.h"
#include "screens/PullRefreshViewController.h"
#include "walls/OXAdWallManager.h"

namespace ombrix {

// The tasks tab ("任务"): the activities the server sends with its init reply, then one
// mining area per offer wall, under a one-line announcement; a cover image, replaced by the
// banner once banner data arrives; a help button in the navigation bar. A tap on an
// activity opens its page, on a mining area its wall; a pull asks the wall manager for a
// fresh wall list.
//
// From its creation the tab sends the init request whenever the application becomes
// active, and after a successful one the profile query and the update check. Made once at
// launch; must live in a shared pointer.
class FirstViewController : public PullRefreshViewController,
                            public platform::TableViewDataSource,
                            public PageCoverDelegate {
 public:
  static constexpr const char* kNibName = "FirstViewController";
  // The row cell's interface file, also its reuse identifier.
  static constexpr const char* kCellNibName = "FirstTableCell";
  static constexpr platform::Float kHeaderHeight = 20;
  static constexpr const char* kDefaultAnnouncement = "注意：单个采矿区每日限量开采5个，一周内请勿卸载，否则影响钻石发放!";

  explicit FirstViewController(std::optional<std::string> nibName = std::string(kNibName));
  ~FirstViewController() override;

  std::string className() const override { return "FirstViewController"; }

  void viewDidLoad() override;
  void viewDidUnload() override;
  void didReceiveMemoryWarning() override;

  // The help button of the navigation bar.
  void setNav();
  void clickRightBtnInNav(platform::Control& sender);
  // Rebuilds the rows: the activities, then the walls.
  void loadDataForAppLists();
  // Makes the banner over the top of the view.
  void setupPageView();
  // Hands banner entries to the banner (made on the first); nothing without a list.
  void loadAdData(const std::optional<platform::Json>& adUrls);
  // Sets the announcement; nothing without a text.
  void loadAnnouncementData(const std::optional<std::string>& announcement);
  // The tip text of a wall's name in the tips list, read anew at every call.
  std::optional<std::string> recommendTip(const std::optional<std::string>& name) const;
  void showActivityWebView(const std::optional<std::string>& url, const std::optional<std::string>& title);
  // Opens the cover image's page (an action of the interface file).
  void clickAdImage(platform::Object& sender);

  // Table data source and delegate.
  int numberOfRowsInSection(platform::TableView& tableView, int section) override;
  std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                 const platform::IndexPath& indexPath) override;
  std::optional<platform::Float> heightForHeaderInSection(platform::TableView& tableView, int section) override;
  std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& tableView, int section) override;
  std::optional<platform::Float> heightForRowAtIndexPath(platform::TableView& tableView,
                                                         const platform::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

  // The banner's tap.
  void clickImageWithUrl(const std::optional<std::string>& url) override;

  void reloadTableViewDataSource() override;
  void doneLoadingTableViewData() override;

  // The start-up requests. `initUserInfo` runs at every activation.
  void initUserInfo();
  // Reports a failed init: the reply of a refusal, none after a transport failure.
  void handleErrorWithMessage(const std::optional<platform::Json>& reply);
  // An amount list split at every ",", empty pieces kept; none without a text.
  static std::optional<std::vector<std::string>> handleExchangeList(const std::optional<std::string>& text);
  // The profile query.
  void handleSetting();
  // The update check.
  void handleUpdate();

  // Properties.
  const std::shared_ptr<OXAdWallManager>& adWallManager() const { return adWallManager_; }
  void setAdWallManager(std::shared_ptr<OXAdWallManager> manager) { adWallManager_ = std::move(manager); }
  const std::shared_ptr<platform::ImageView>& pageCoverImageView() const { return pageCoverImageView_; }
  void setPageCoverImageView(std::shared_ptr<platform::ImageView> view) { pageCoverImageView_ = std::move(view); }
  const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<platform::TableView> tableView) { tableView_ = std::move(tableView); }
  const std::shared_ptr<CustomPageCoverImageView>& pageView() const { return pageView_; }
  const std::shared_ptr<platform::Label>& announcementTitleLabel() const { return announcementTitleLabel_; }
  const std::optional<std::string>& adJumpURL() const { return adJumpURL_; }
  void setAdJumpURL(std::optional<std::string> url) { adJumpURL_ = std::move(url); }
  const std::optional<std::string>& helpURL() const { return helpURL_; }
  void setHelpURL(std::optional<std::string> url) { helpURL_ = std::move(url); }
  const std::vector<platform::Json>& appLists() const { return appLists_; }
  const std::optional<std::vector<WallConfigure>>& wallLists() const { return wallLists_; }
  void setWallLists(std::optional<std::vector<WallConfigure>> lists) { wallLists_ = std::move(lists); }
  const std::optional<std::vector<platform::Json>>& activityLists() const { return activityLists_; }
  void setActivityLists(std::optional<std::vector<platform::Json>> lists) { activityLists_ = std::move(lists); }

 private:
  // This tab for callbacks that may outlive it; empty while no shared pointer owns it.
  std::weak_ptr<FirstViewController> weakSelf();
  // The wall-list callback: keeps the list and rebuilds the rows while the tab lives.
  AdWallListBlock wallListCallback();
  // The init reply's fields put in place, then the rows, the profile query and the update check.
  void handleInitReply(const platform::Json& reply);
  // Pushes a new web page for `url` on the outer navigation controller.
  void openWebPage(const std::optional<std::string>& url, const std::optional<std::string>& title);
  int activityCount() const;
  // The announcement label, made on first need.
  const std::shared_ptr<platform::Label>& announcementLabel();

  std::shared_ptr<OXAdWallManager> adWallManager_;
  std::shared_ptr<platform::ImageView> pageCoverImageView_;
  std::shared_ptr<platform::TableView> tableView_;
  std::shared_ptr<CustomPageCoverImageView> pageView_;
  std::shared_ptr<platform::Label> announcementTitleLabel_;
  std::optional<std::string> adJumpURL_;
  std::optional<std::string> helpURL_;
  std::vector<platform::Json> appLists_;
  std::optional<std::vector<WallConfigure>> wallLists_;
  std::optional<std::vector<platform::Json>> activityLists_;
};

}  // namespace ombrix
