/*
 * Drives the tasks tab. On each activation it sends the init request; a successful reply sets the
 * cover image, the help and cover-page addresses, the activity list, the user's three amount
 * lists, the banner and the announcement, and then rebuilds the rows and sends the profile query
 * and the update check. The rows are the activities followed by the wall configurations that the
 * wall manager hands to a callback, first at view load and again after each pull. Every
 * asynchronous callback holds only a weak pointer to the tab, so a reply that arrives after the
 * tab is gone does nothing. Taps push web pages on the app delegate's navigation controller or
 * open a wall.
 */
#include "screens/FirstViewController.h"

#include "core/NetAction.h"
#include "core/ReplyValue.h"
#include "core/TipView.h"
#include "core/UserInfo.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "screens/AppDelegate.h"
#include "screens/FirstTableCell.h"
#include "screens/GeometryAddition.h"
#include "screens/UtilityWidget.h"
#include "screens/WebViewController.h"

namespace ombrix {

namespace {

using platform::Json;

// The title of every alert this tab raises.
constexpr const char* kAlertTitle = "温馨提示";
// The soft tip shown for a failed init, whenever the failure is not a status-4 refusal.
constexpr const char* kInitFailedTip = "初始化失败，请重新打开应用";
// A tips list larger than this is not a tips list.
constexpr std::size_t kMaximumTipsBytes = 1 << 20;

// The tips list of the package: a dictionary from a wall's name to its tip text.
std::optional<Json> readTipsList() {
  // The tips list is the bundle resource tipInfos.json; when the resource is missing there is no
  // list.
  const auto path = platform::Bundle::mainBundle().pathForResource("tipInfos", "json");
  if (!path) return std::nullopt;
  // A read that yields no text gives no list.
  const auto text = platform::FileReader::read(*path, kMaximumTipsBytes).bytes;
  if (!text) return std::nullopt;
  auto document = platform::JsonText::parse(*text);
  // Only a JSON object counts as a list; text that does not parse, or parses to an array or
  // scalar, gives none.
  if (!document || !document->is_object()) return std::nullopt;
  return document;
}

// A field as the reply carries it: none when the key is missing, else its value, a JSON
// null included (the profile setters tell a missing value, which clears, from one of
// another kind, which they ignore).
std::optional<Json> presentField(const Json& reply, const char* key) {
  // A reply that is not an object has no fields at all.
  if (!reply.is_object()) return std::nullopt;
  const auto it = reply.find(key);
  if (it == reply.end()) return std::nullopt;
  return *it;
}

void openThroughSystem(const std::optional<std::string>& url) {
  // Nothing is opened when there is no address.
  if (url) platform::Application::sharedApplication().openURL(*url);
}

}  // namespace

FirstViewController::FirstViewController(std::optional<std::string> nibName)
    : PullRefreshViewController(std::move(nibName)) {
  setTitle(std::string("任务"));
  // Above system 5.0 the tab item gets separate selected and unselected images; on older systems
  // it gets one image for both.
  if (platform::SystemVersion::current() > 5.0) {
    tabBarItem().setFinishedSelectedImage(platform::Image::named("first_select"), platform::Image::named("first"));
  } else {
    tabBarItem().setImage(platform::Image::named("first"));
  }
  // The manager may be null; every later use checks it first.
  adWallManager_ = OXAdWallManager::managerAdWall();
  // Removed in the destructor, so the plain pointer never outlives the tab.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, platform::Application::didBecomeActiveNotification, nullptr,
      [this](const platform::Notification&) { initUserInfo(); });
}

FirstViewController::~FirstViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

std::weak_ptr<FirstViewController> FirstViewController::weakSelf() {
  // The cast goes through the Object base. When no shared pointer owns the tab, the result is
  // empty and every callback built on it does nothing.
  return std::dynamic_pointer_cast<FirstViewController>(Object::weak_from_this().lock());
}

// --- View ---

void FirstViewController::viewDidLoad() {
  PullRefreshViewController::viewDidLoad();
  // A screen taller than 480 points gets a 568-point-high view.
  if (platform::Application::mainScreenBounds().size.height > 480) setHeight(*view(), 568);
  // From system 7.0 on, the view stays out from under opaque bars and extends only at its left and
  // right edges.
  if (platform::SystemVersion::current() >= 7.0) {
    setExtendedLayoutIncludesOpaqueBars(false);
    setEdgesForExtendedLayout(platform::RectEdgeLeft | platform::RectEdgeRight);
  }
  setNav();
  if (tableView_) setupHeaderView(tableView_);
  // The first wall-list request starts here; its callback fills the wall rows when the list
  // arrives.
  if (adWallManager_) adWallManager_->initOfferWallResult(wallListCallback());
}

void FirstViewController::viewDidUnload() {
  // The announcement label is dropped with the rest, so the next header makes a fresh label that
  // shows the default text again.
  pageCoverImageView_ = nullptr;
  tableView_ = nullptr;
  announcementTitleLabel_ = nullptr;
  pageView_ = nullptr;
  PullRefreshViewController::viewDidUnload();
}

void FirstViewController::didReceiveMemoryWarning() { PullRefreshViewController::didReceiveMemoryWarning(); }

AdWallListBlock FirstViewController::wallListCallback() {
  // Each call of the callback stores the configurations and rebuilds the rows, but only while the
  // tab is still alive.
  return [weakSelf = weakSelf()](const std::vector<WallConfigure>& configures) {
    const auto tab = weakSelf.lock();
    if (!tab) return;
    tab->setWallLists(configures);
    tab->loadDataForAppLists();
  };
}

void FirstViewController::setNav() {
  const auto normal = platform::Image::named("nav_help_normal");
  auto button = platform::Button::make(platform::ButtonType::Custom);
  button->setImage(normal, platform::ControlStateNormal);
  button->setImage(platform::Image::named("nav_help_btn_pressed"), platform::ControlStateHighlighted);
  // The button takes the size of the normal image, or a zero size when that image is missing.
  setSize(*button, normal ? normal->size() : platform::Size{});
  button->setAccessibilityLabel("help");
  button->addTarget(platform::ControlEventTouchUpInside, [weakSelf = weakSelf()](platform::Control& sender) {
    if (const auto tab = weakSelf.lock()) tab->clickRightBtnInNav(sender);
  });
  navigationItem().setRightBarButtonItem(platform::BarButtonItem::withCustomView(button));
}

// All the tap handlers below go through openWebPage; a missing title leaves the page's own title
// in place.
void FirstViewController::clickRightBtnInNav(platform::Control&) { openWebPage(helpURL_, std::nullopt); }

void FirstViewController::clickAdImage(platform::Object&) { openWebPage(adJumpURL_, std::nullopt); }

void FirstViewController::clickImageWithUrl(const std::optional<std::string>& url) { openWebPage(url, std::nullopt); }

void FirstViewController::showActivityWebView(const std::optional<std::string>& url,
                                              const std::optional<std::string>& title) {
  openWebPage(url, title);
}

void FirstViewController::openWebPage(const std::optional<std::string>& url, const std::optional<std::string>& title) {
  auto page = std::make_shared<WebViewController>();
  page->setUrlString(url);
  if (title) page->setActivityTitle(title);
  // With no app delegate or no navigation controller, the page is dropped and a log line is
  // written instead.
  const auto delegate = AppDelegate::shared();
  const auto nav = delegate ? delegate->nav() : nullptr;
  if (!nav) {
    platform::NSLog("No outer navigation controller to open a web page on");
    return;
  }
  nav->pushViewController(page, true);
}

// --- Rows ---

void FirstViewController::loadDataForAppLists() {
  // Activities come first, so a row index below activityCount() is an activity and every later row
  // is a wall.
  std::vector<Json> rows;
  if (activityLists_) rows.insert(rows.end(), activityLists_->begin(), activityLists_->end());
  if (wallLists_) rows.insert(rows.end(), wallLists_->begin(), wallLists_->end());
  appLists_ = std::move(rows);
  // The table is reloaded only when its outlet is bound.
  if (tableView_) tableView_->reloadData();
}

int FirstViewController::activityCount() const {
  return activityLists_ ? static_cast<int>(activityLists_->size()) : 0;
}

int FirstViewController::numberOfRowsInSection(platform::TableView&, int) { return static_cast<int>(appLists_.size()); }

std::optional<platform::Float> FirstViewController::heightForRowAtIndexPath(platform::TableView&,
                                                                            const platform::IndexPath&) {
  // Every row has the same height, taken from the cell's interface file.
  return FirstTableCell::heightOfCell(kCellNibName);
}

std::shared_ptr<platform::TableViewCell> FirstViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath) {
  // A cell is reused by its identifier; otherwise one is built from the interface file. When that
  // build fails, the method returns no cell at all.
  auto cell = std::dynamic_pointer_cast<FirstTableCell>(tableView.dequeueReusableCellWithIdentifier(kCellNibName));
  if (!cell) {
    cell = std::dynamic_pointer_cast<FirstTableCell>(FirstTableCell::createFromNib(kCellNibName));
    if (!cell) return nullptr;
    cell->setReuseIdentifier(kCellNibName);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
  }
  const int row = indexPath.row;
  // A row outside the list returns the cell as it is, so a reused cell keeps whatever it showed
  // before.
  if (row < 0 || static_cast<std::size_t>(row) >= appLists_.size()) return cell;
  const Json& entry = appLists_[static_cast<std::size_t>(row)];
  std::optional<std::string> title;
  std::optional<std::string> subtitle;
  // What an entry is drawn as depends on its title, not on its place among the rows.
  if (findReplyField(entry, "title") != nullptr) {
    title = textValue(entry, "title");
    subtitle = textValue(entry, "subTitle");
  } else {
    // Walls are numbered from 1 after the activities: with 3 activities, row 3 becomes area 1 and
    // row 4 becomes area 2.
    title = "钻石开采区 " + std::to_string(row + 1 - activityCount());
    // The subtitle is the tips-list entry for the wall's "nname" field.
    subtitle = recommendTip(textValue(entry, "nname"));
  }
  if (cell->title1Label()) cell->title1Label()->setText(title);
  if (cell->title2Label()) cell->title2Label()->setText(subtitle);
  return cell;
}

std::optional<std::string> FirstViewController::recommendTip(const std::optional<std::string>& name) const {
  if (!name) return std::nullopt;
  // The file is read and parsed again on every call, which means once for each wall cell drawn.
  const auto tips = readTipsList();
  if (!tips) return std::nullopt;
  return exactText(*tips, *name);
}

void FirstViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) {
  const int row = indexPath.row;
  const int activities = activityCount();
  // The negative-row check sits inside this branch because any negative row is also below the
  // activity count.
  if (row < activities) {
    if (row < 0) return;
    const Json& entry = (*activityLists_)[static_cast<std::size_t>(row)];
    showActivityWebView(exactText(entry, "url"), textValue(entry, "title"));
    return;
  }
  if (!adWallManager_) return;
  // The wall index is counted from the first wall row: with 2 activities, row 4 selects
  // configuration 2.
  adWallManager_->setConfigureIndex(row - activities);
  adWallManager_->showAdWall(1);
}

// --- Header ---

const std::shared_ptr<platform::Label>& FirstViewController::announcementLabel() {
  if (!announcementTitleLabel_) {
    // The label is built once, 320 wide and as tall as the header, and it starts with the default
    // announcement.
    auto label = platform::Label::make(platform::Rect(0, 0, 320, kHeaderHeight));
    label->setFont(platform::Font::boldSystemFont(9));
    label->setBackgroundColor(platform::Color::clear());
    label->setTextColor(platform::Color::black());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setText(std::string(kDefaultAnnouncement));
    announcementTitleLabel_ = std::move(label);
  }
  return announcementTitleLabel_;
}

std::optional<platform::Float> FirstViewController::heightForHeaderInSection(platform::TableView&, int) {
  // The header keeps the same height in every section.
  return kHeaderHeight;
}

std::shared_ptr<platform::View> FirstViewController::viewForHeaderInSection(platform::TableView&, int) {
  auto header = platform::ImageView::make(platform::Rect(0, 0, 320, kHeaderHeight));
  header->setImage(platform::Image::named("history_title_bg"));
  // The one label moves into every new header, so its text survives every reload.
  header->addSubview(announcementLabel());
  return header;
}

void FirstViewController::loadAnnouncementData(const std::optional<std::string>& announcement) {
  // The label is made here when the table has not asked for its header yet, so a reply
  // that comes first is not lost.
  if (announcement) announcementLabel()->setText(announcement);
}

// --- Banner ---

void FirstViewController::setupPageView() {
  // The banner sits at the top-left corner, 320 by 125. Its delegate is the tab, held weakly, so
  // banner taps reach clickImageWithUrl.
  auto banner = CustomPageCoverImageView::make(platform::Rect(0, 0, 320, 125));
  banner->setDelegate(weakSelf());
  view()->addSubview(banner);
  pageView_ = std::move(banner);
}

void FirstViewController::loadAdData(const std::optional<Json>& adUrls) {
  // Only an array is used; a missing list or any other kind leaves the banner as it was.
  if (!adUrls || !adUrls->is_array()) return;
  // The banner is made for the first list and reused for later ones, which replace all of its
  // pages.
  if (!pageView_) setupPageView();
  pageView_->setDataUrls(*adUrls);
}

// --- Pull to refresh ---

void FirstViewController::reloadTableViewDataSource() {
  // This callback replaces the one of the view set-up and serves every later list.
  if (adWallManager_) adWallManager_->refreshAllWall(wallListCallback());
  // The base class's reload runs after the new wall request has been sent.
  PullRefreshViewController::reloadTableViewDataSource();
}

void FirstViewController::doneLoadingTableViewData() { PullRefreshViewController::doneLoadingTableViewData(); }

// --- Start-up requests ---

void FirstViewController::initUserInfo() {
  // The init request carries an empty object as its body.
  NetAction::init(Json::object(), [weakSelf = weakSelf()](std::optional<Json> reply, std::optional<platform::Error> error) {
    const auto tab = weakSelf.lock();
    if (!tab) return;
    if (error) {
      // A failure passes the reply along, which may be none; the success fields are left
      // untouched.
      tab->handleErrorWithMessage(reply);
      return;
    }
    // A success without a reply is read as an empty object, so every field reads as missing.
    tab->handleInitReply(reply ? *reply : Json::object());
  });
}

void FirstViewController::handleInitReply(const Json& reply) {
  if (pageCoverImageView_) {
    // The cover image loads from "adImgUrl" and shows "ad_sample" until it arrives; this happens
    // only when the outlet is bound.
    platform::setImageWithURL(pageCoverImageView_, exactText(reply, "adImgUrl"), platform::Image::named("ad_sample"));
  }
  adJumpURL_ = exactText(reply, "adUrl");
  helpURL_ = exactText(reply, "helpUrl");
  const auto activities = replyField(reply, "activityUrls");
  // A missing field, or one that is not an array, clears the activities.
  if (activities && activities->is_array()) {
    activityLists_ = activities->get<std::vector<Json>>();
  } else {
    activityLists_ = std::nullopt;
  }
  UserInfo& user = UserInfo::shareUserInfo();
  // The three amount lists are split at commas and stored on the shared user.
  user.setKtChargeList(handleExchangeList(textValue(reply, "ktAmountList")));
  user.setAlipayChargeList(handleExchangeList(textValue(reply, "alipayAmountList")));
  user.setQbChargeList(handleExchangeList(textValue(reply, "qbAmountList")));
  loadAdData(replyField(reply, "adUrls"));
  loadAnnouncementData(textValue(reply, "announcement"));

  // The rows are rebuilt first, and only then do the profile query and the update check go out, so
  // both follow a successful init.
  loadDataForAppLists();
  handleSetting();
  handleUpdate();
}

void FirstViewController::handleErrorWithMessage(const std::optional<Json>& reply) {
  // A transport failure without a reply counts as status 0.
  const int status = reply ? integerValue(*reply, "status") : 0;
  // Login failure is flagged for every kind of init error.
  UserInfo::shareUserInfo().setLoginFail(true);
  // Only status 4 shows the server's message; reading the reply there is sound, because that
  // status can only come from a present reply.
  if (status == 4) {
    UtilityWidget::showAlertComplete([](long) {}, std::string(kAlertTitle), textValue(*reply, "message"));
  } else {
    // Every other status, including 0, shows the generic soft tip.
    TipView::showSoftTip(std::string(kInitFailedTip));
  }
}

// Splits the text at each comma, keeping empty pieces. For example, "10,,20" becomes "10", "" and
// "20"; "5," becomes "5" and ""; and "" becomes a single empty piece.
std::optional<std::vector<std::string>> FirstViewController::handleExchangeList(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text->find(',', start);
    if (comma == std::string::npos) {
      pieces.push_back(text->substr(start));
      break;
    }
    pieces.push_back(text->substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

void FirstViewController::handleSetting() {
  NetAction::bindingPhone(Json{{"actionCode", "2"}}, [](std::optional<Json> reply, std::optional<platform::Error> error) {
    if (error || !reply) return;
    UserInfo& user = UserInfo::shareUserInfo();
    // These fields are passed through presentField, so a missing key and a JSON null reach the
    // setters as different values.
    user.setPhoneNumber(presentField(*reply, "phoneNo"));
    user.setNickName(presentField(*reply, "nickName"));
    user.setQqNumber(presentField(*reply, "qq"));
    user.setAlipayNumber(presentField(*reply, "alipayId"));
    // Only the exact text "Y" allows unbinding; any other value, or none, forbids it.
    user.setShouldUnbind(exactText(*reply, "canUnBind") == std::optional<std::string>("Y"));
  });
}

void FirstViewController::handleUpdate() {
  NetAction::updateVersion(Json::object(), [](std::optional<Json> reply, std::optional<platform::Error> error) {
    if (error || !reply) return;
    const int update = integerValue(*reply, "update");
    const auto description = textValue(*reply, "description");
    const auto url = exactText(*reply, "url");
    // Update 0 shows a one-button alert whose dismissal opens the address. Update 1 adds a second
    // button, and only the button at index 1 opens the address. Any other value shows nothing.
    if (update == 0) {
      UtilityWidget::showAlertComplete([url](long) { openThroughSystem(url); }, std::string(kAlertTitle), description);
    } else if (update == 1) {
      UtilityWidget::showAlertComplete(
          [url](long index) {
            if (index == 1) openThroughSystem(url);
          },
          std::string(kAlertTitle), description, "确定");
    }
  });
}

}  // namespace ombrix
