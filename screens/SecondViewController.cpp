/*
 * Drives the exchange tab's table from the shared account record and two server calls. Section 0
 * reads the account: the user row shows its balance fields, and exchange rows map through
 * typeIndex onto the types whose rate is not 0. Section 1 shows `historyLists_`, which
 * refreshUserPoints replaces from getHistory at every appearance and pull. Key-value observations
 * update the visible user row and the notice label in place, and phone number changes refetch the
 * top-up prices into the account. Exchanges arrive as notifications posted by the rows; a
 * successful one refetches the history.
 */
#include "screens/SecondViewController.h"

#include <array>

#include "core/Addition.h"
#include "core/NetAction.h"
#include "core/ReplyValue.h"
#include "core/TextForm.h"
#include "core/TipView.h"
#include "core/UserInfo.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/ValueDescription.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "screens/ConsumeCell.h"
#include "screens/GeometryAddition.h"
#include "screens/HistoryCell.h"
#include "screens/UserInfoCell.h"
#include "screens/UtilityWidget.h"

namespace ombrix {
namespace {

using platform::Json;

// The account values the tab follows, in the order it registers for them.
constexpr std::array<const char*, 6> kObservedKeys = {"totalPoints", "remainPoints", "userId",
                                                      "level",       "historyNotice", "phoneNumber"};

// The rates in exchange-type order 0 to 3; row counting and typeIndex both read this same order.
std::array<int, 4> rates() {
  const UserInfo& user = UserInfo::shareUserInfo();
  return {user.ktRate(), user.qbRate(), user.telpayRate(), user.alipayRate()};
}

// The first line of the user row: "%@ (%@)" of the user id and the level when there is a
// level. `formatted`: without a level, "%@" of the user id (a change notice) rather than the
// user id itself (a new row).
std::optional<std::string> userTitle(bool formatted) {
  const UserInfo& user = UserInfo::shareUserInfo();
  if (const auto level = user.level()) return platform::valueDescription(user.userId()) + " (" + platform::valueDescription(level) + ")";
  if (formatted) return platform::valueDescription(user.userId());
  // Without a level and not formatted, the row shows the user id's text form, which may be none.
  return textForm(user.userId());
}

void showAlert(const std::optional<Json>& reply) {
  // The completion ignores the button pressed; a reply without a usable "message" gives the alert
  // no message text.
  UtilityWidget::showAlertComplete([](long) {}, std::string("温馨提示"),
                                   reply ? textValue(*reply, "message") : std::nullopt);
}

// The text of a history failure: its own description, else the name of its kind (the
// login-failed error carries no description).
std::string failureText(const platform::Error& error) { return error.description.value_or(error.domain); }

template <typename Cell>
std::shared_ptr<Cell> reusableCell(platform::TableView& tableView, const char* name) {
  // A reused cell comes first; only when the table has none is one loaded from the interface file
  // named like the identifier. A load of the wrong class yields null, which every caller checks.
  if (auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(name))) return cell;
  auto cell = std::dynamic_pointer_cast<Cell>(Cell::createFromNib(name));
  if (cell) {
    cell->setReuseIdentifier(name);
    // Rows never show selection, in line with didSelectRowAtIndexPath doing nothing.
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
  }
  return cell;
}

}  // namespace

SecondViewController::SecondViewController(std::optional<std::string> nibName)
    : PullRefreshViewController(std::move(nibName)) {
  setTitle(std::string("兑换"));
  // Above 5.0 the item gets separate selected and unselected images; otherwise one image serves
  // both states.
  if (platform::SystemVersion::current() > 5.0) {
    tabBarItem().setFinishedSelectedImage(platform::Image::named("second_select"), platform::Image::named("second"));
  } else {
    tabBarItem().setImage(platform::Image::named("second"));
  }
  // The observations end in the destructor, so the plain pointer never outlives the tab.
  UserInfo& user = UserInfo::shareUserInfo();
  for (const char* key : kObservedKeys) {
    // Old and new values are requested, but observeValueForKeyPath reads the account record
    // itself, not the change's values.
    user.addObserver(this, key, platform::KeyValueObservingOptionNew | platform::KeyValueObservingOptionOld,
                     [this](const platform::KeyValueChange& change) { observeValueForKeyPath(change); });
  }
}

SecondViewController::~SecondViewController() {
  UserInfo& user = UserInfo::shareUserInfo();
  for (const char* key : kObservedKeys) user.removeObserver(this, key);
  // Also ends the exchange-notification observation that viewDidLoad makes.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void SecondViewController::viewDidLoad() {
  PullRefreshViewController::viewDidLoad();
  // A view loaded again after an unload must not register twice: one posted exchange
  // would then be sent twice.
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, kConsumeUserScoreNotification);
  center.addObserver(this, kConsumeUserScoreNotification, nullptr,
                     [this](const platform::Notification& notification) { consumeUserScore(notification); });
  if (platform::Application::mainScreenBounds().size.height > 480) setHeight(*view(), 568);
  if (platform::SystemVersion::current() >= 7.0) {
    setExtendedLayoutIncludesOpaqueBars(false);
    setEdgesForExtendedLayout(platform::RectEdgeLeft | platform::RectEdgeRight);
  }
  // Comes after the view's height is set, since the header takes its width from this view's frame
  // and its height from the table.
  setupHeaderView(tableView_);
}

void SecondViewController::viewWillAppear(bool animated) {
  PullRefreshViewController::viewWillAppear(animated);
  refreshUserPoints();
}

void SecondViewController::viewDidUnload() {
  // Until the next load, replies and observations find no table and skip updating it.
  tableView_ = nullptr;
  PullRefreshViewController::viewDidUnload();
}

int SecondViewController::numberOfSectionsInTableView(platform::TableView&) { return 2; }

int SecondViewController::numberOfRowsInSection(platform::TableView&, int section) {
  // Row 0 is the user row: with rates 10, 0, 5, 0 section 0 has 3 rows.
  if (section == 0) return 1 + numberOfRowInFirstSection();
  return historyCount();
}

std::shared_ptr<platform::TableViewCell> SecondViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath) {
  if (indexPath.section == 0 && indexPath.row == 0) {
    auto cell = reusableCell<UserInfoCell>(tableView, kUserInfoCell);
    if (!cell) return nullptr;
    const UserInfo& user = UserInfo::shareUserInfo();
    if (cell->title1Label()) cell->title1Label()->setText(userTitle(false));
    if (cell->title2Label()) cell->title2Label()->setText(std::to_string(user.remainPoints()));
    if (cell->title3Label()) cell->title3Label()->setText(std::to_string(user.totalPoints()));
    return cell;
  }
  if (indexPath.section == 0) {
    auto cell = reusableCell<ConsumeCell>(tableView, kConsumeCell);
    // Exchange rows start at row 1, which is why typeIndex counts from 1.
    if (cell) cell->setExchangeType(typeIndex(indexPath.row));
    return cell;
  }
  auto cell = reusableCell<HistoryCell>(tableView, kHistoryCell);
  const int count = historyCount();
  if (cell && indexPath.row >= 0 && indexPath.row < count) {
    // The last record of the reply is shown on top: with 5 records, row 0 shows record 4 and row 4
    // shows record 0.
    cell->setContentData((*historyLists_)[static_cast<std::size_t>(count - 1 - indexPath.row)]);
  }
  return cell;
}

std::optional<platform::Float> SecondViewController::heightForHeaderInSection(platform::TableView&, int section) {
  return section == 1 ? kHistoryHeaderHeight : 0;
}

std::shared_ptr<platform::View> SecondViewController::viewForHeaderInSection(platform::TableView&, int section) {
  if (section != 1) return nullptr;
  auto header = platform::ImageView::make(platform::Rect(0, 0, 320, kHistoryHeaderHeight));
  header->setImage(platform::Image::named("history_title_bg"));
  // Made once and kept, so the historyNotice observation can update it in place; the header image
  // view is new on each call.
  if (!announcementTitleLabel_) {
    announcementTitleLabel_ = platform::Label::make(platform::Rect(10, 0, 300, kHistoryHeaderHeight));
    announcementTitleLabel_->setText(UserInfo::shareUserInfo().historyNotice());
    announcementTitleLabel_->setFont(platform::Font::boldSystemFont(12));
    announcementTitleLabel_->setBackgroundColor(platform::Color::clear());
    announcementTitleLabel_->setTextColor(platform::Color::white());
  }
  // The one label moves into the newest header.
  header->addSubview(announcementTitleLabel_);
  return header;
}

std::optional<platform::Float> SecondViewController::heightForRowAtIndexPath(platform::TableView&,
                                                                             const platform::IndexPath& indexPath) {
  if (indexPath.section == 1) return HistoryCell::heightOfCell(kHistoryCell);
  // In section 0 only row 0 is the user row; every other row is an exchange row.
  if (indexPath.row == 0) return UserInfoCell::heightOfCell(kUserInfoCell);
  return ConsumeCell::heightOfCell(kConsumeCell);
}

void SecondViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) {}

int SecondViewController::numberOfRowInFirstSection() const {
  int count = 0;
  for (int rate : rates()) {
    if (rate != 0) ++count;
  }
  return count;
}

int SecondViewController::typeIndex(int row) const {
  const auto shown = rates();
  int seen = 0;
  for (int type = 0; type < static_cast<int>(shown.size()); ++type) {
    // With rates 10, 0, 5, 7: row 1 gives type 0, row 2 type 2, row 3 type 3, and row 4 falls
    // through to 0. The short-circuit means only non-zero rates advance `seen`.
    if (shown[static_cast<std::size_t>(type)] != 0 && ++seen == row) return type;
  }
  return 0;
}

void SecondViewController::observeValueForKeyPath(const platform::KeyValueChange& change) {
  const std::string& key = change.keyPath;
  const UserInfo& user = UserInfo::shareUserInfo();
  // Each key updates just the label it feeds, and only on a user row that is on screen; a row
  // shown later is filled from the account by cellForRowAtIndexPath.
  if (key == "remainPoints") {
    if (auto row = shownUserRow(); row && row->title2Label()) row->title2Label()->setText(std::to_string(user.remainPoints()));
  } else if (key == "userId" || key == "level") {
    if (auto row = shownUserRow(); row && row->title1Label()) row->title1Label()->setText(userTitle(true));
  } else if (key == "totalPoints") {
    if (auto row = shownUserRow(); row && row->title3Label()) row->title3Label()->setText(std::to_string(user.totalPoints()));
  } else if (key == "historyNotice") {
    if (announcementTitleLabel_) announcementTitleLabel_->setText(user.historyNotice());
  } else if (key == "phoneNumber") {
    const auto phone = user.phoneNumber();
    // A number validateMobileNumber rejects leaves the current price list in place.
    if (!validateMobileNumber(phone)) return;
    // The list belongs to the account record, so the reply needs nothing of the tab. A
    // failure leaves an empty list in place of the old one.
    NetAction::getMobileChargeList(Json{{"mobile", *phone}}, [](std::optional<Json> reply, std::optional<platform::Error>) {
      UserInfo::TextList prices;
      if (reply && reply->is_array()) {
        for (const auto& item : *reply) {
          // An item without a usable price is skipped: the list holds prices only.
          if (auto price = textValue(item, "prodprice")) prices.push_back(*price);
        }
      }
      UserInfo::shareUserInfo().setTelChargeList(std::move(prices));
    });
  }
}

void SecondViewController::consumeUserScore(const platform::Notification& notification) {
  // Held weakly: a tab gone before the reply still gets the alert but no history refresh.
  auto weak = std::weak_ptr<SecondViewController>(
      std::dynamic_pointer_cast<SecondViewController>(platform::Object::weak_from_this().lock()));
  NetAction::exchangeScore(notification.userInfo, [weak](std::optional<Json> reply, std::optional<platform::Error> error) {
    if (error) {
      // Only a refusal with status 2 is told here; the server-call layer shows the rest.
      if (reply && integerValue(*reply, "status") == 2) showAlert(reply);
      return;
    }
    // On success the server's message is shown, then the history is fetched again.
    showAlert(reply);
    if (auto self = weak.lock()) self->refreshUserPoints();
  });
}

void SecondViewController::refreshUserPoints() {
  // The same weak hold as an exchange: a reply that arrives after the tab is gone is dropped.
  auto weak = std::weak_ptr<SecondViewController>(
      std::dynamic_pointer_cast<SecondViewController>(platform::Object::weak_from_this().lock()));
  NetAction::getHistory(Json(), [weak](std::optional<Json> reply, std::optional<platform::Error> error) {
    if (error) {
      // A failure shows a soft tip and keeps the history already shown.
      TipView::showSoftTip(failureText(*error));
      return;
    }
    auto self = weak.lock();
    if (!self) return;
    // Any successful reply replaces the history, even one that is not an array, which historyCount
    // then counts as 0 rows.
    self->historyLists_ = std::move(reply);
    if (self->tableView_) self->tableView_->reloadData();
  });
}

void SecondViewController::reloadTableViewDataSource() {
  // The header closes on the base's timer, not when this reply arrives.
  refreshUserPoints();
  PullRefreshViewController::reloadTableViewDataSource();
}

void SecondViewController::doneLoadingTableViewData() { PullRefreshViewController::doneLoadingTableViewData(); }

int SecondViewController::historyCount() const {
  // No reply yet, a JSON null or any non-array value counts as no rows.
  if (!historyLists_ || !historyLists_->is_array()) return 0;
  return static_cast<int>(historyLists_->size());
}

std::shared_ptr<UserInfoCell> SecondViewController::shownUserRow() const {
  if (!tableView_) return nullptr;
  return std::dynamic_pointer_cast<UserInfoCell>(tableView_->cellForRowAtIndexPath(platform::IndexPath{0, 0}));
}

}  // namespace ombrix
