/*
 * Fills the shared interface registry with the exchange screens' classes, so interface files can
 * build them by name. Each class is registered under its interface name together with its parent's
 * name, and then each outlet name is bound to its setter and each action name to its method. Three
 * helpers cover the three cells, the exchange dialog and the exchange tab. The public entry
 * registers the widget classes first, then runs the three helpers in turn, all on the one shared
 * registry.
 */
#include "screens/ExchangeClasses.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screens/CheckBoxButton.h"
#include "screens/ConsumeAlarmView.h"
#include "screens/ConsumeCell.h"
#include "screens/HistoryCell.h"
#include "screens/SecondViewController.h"
#include "screens/UserInfoCell.h"
#include "screens/WidgetClasses.h"

namespace ombrix {
namespace {

using platform::InterfaceRegistry;

// Each of the three cells names BasicCell as its parent. The outlet and action strings are the
// names the cells' interface files use, and the action names keep their trailing colon.
void registerCells(InterfaceRegistry& r) {
  r.registerClass<UserInfoCell>("UserInfoCell", "BasicCell");
  r.registerOutlet("UserInfoCell", "title1Label", &UserInfoCell::setTitle1Label);
  r.registerOutlet("UserInfoCell", "title2Label", &UserInfoCell::setTitle2Label);
  r.registerOutlet("UserInfoCell", "title3Label", &UserInfoCell::setTitle3Label);

  r.registerClass<HistoryCell>("HistoryCell", "BasicCell");
  r.registerOutlet("HistoryCell", "label1", &HistoryCell::setLabel1);
  r.registerOutlet("HistoryCell", "label2", &HistoryCell::setLabel2);
  r.registerOutlet("HistoryCell", "label3", &HistoryCell::setLabel3);

  r.registerClass<ConsumeCell>("ConsumeCell", "BasicCell");
  r.registerOutlet("ConsumeCell", "titleContentLabel", &ConsumeCell::setTitleContentLabel);
  r.registerOutlet("ConsumeCell", "exchangeContentLabel", &ConsumeCell::setExchangeContentLabel);
  r.registerOutlet("ConsumeCell", "rateLabel", &ConsumeCell::setRateLabel);
  r.registerOutlet("ConsumeCell", "iconImageView", &ConsumeCell::setIconImageView);
  r.registerAction("ConsumeCell", "clickConsume:", &ConsumeCell::clickConsume);
}

// The dialog builds on the plain View. Its four amount buttons and four amount labels are bound
// one name at a time, and clickConfirm: and clickCancel: are its only two actions.
void registerDialog(InterfaceRegistry& r) {
  r.registerClass<ConsumeAlarmView>("ConsumeAlarmView", "View");
  r.registerOutlet("ConsumeAlarmView", "contentView", &ConsumeAlarmView::setContentView);
  r.registerOutlet("ConsumeAlarmView", "contentTextField", &ConsumeAlarmView::setContentTextField);
  r.registerOutlet("ConsumeAlarmView", "exchangeAccountLabel", &ConsumeAlarmView::setExchangeAccountLabel);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentLabel", &ConsumeAlarmView::setExchangeContentLabel);
  r.registerOutlet("ConsumeAlarmView", "consumeContentLabel", &ConsumeAlarmView::setConsumeContentLabel);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentFirstBtn", &ConsumeAlarmView::setExchangeContentFirstBtn);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentSecondBtn", &ConsumeAlarmView::setExchangeContentSecondBtn);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentThirdBtn", &ConsumeAlarmView::setExchangeContentThirdBtn);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentForthBtn", &ConsumeAlarmView::setExchangeContentForthBtn);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentFirstLabel", &ConsumeAlarmView::setExchangeContentFirstLabel);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentSecondLabel", &ConsumeAlarmView::setExchangeContentSecondLabel);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentThirdLabel", &ConsumeAlarmView::setExchangeContentThirdLabel);
  r.registerOutlet("ConsumeAlarmView", "exchangeContentForthLabel", &ConsumeAlarmView::setExchangeContentForthLabel);
  r.registerAction("ConsumeAlarmView", "clickConfirm:", &ConsumeAlarmView::clickConfirm);
  r.registerAction("ConsumeAlarmView", "clickCancel:", &ConsumeAlarmView::clickCancel);
}

void registerTab(InterfaceRegistry& r) {
  // Registered as abstract, with PullRefreshViewController as its parent; only its table outlet is
  // bound here.
  r.registerAbstractClass<SecondViewController>("SecondViewController", "PullRefreshViewController");
  r.registerOutlet("SecondViewController", "tableView", &SecondViewController::setTableView);
}

}  // namespace

void registerExchangeClasses() {
  // The widget classes go in before the cells, the dialog and the tab that follow them in the same
  // shared registry.
  registerWidgetClasses();
  auto& registry = InterfaceRegistry::shared();
  registerCells(registry);
  registerDialog(registry);
  registerTab(registry);
}

}  // namespace ombrix
