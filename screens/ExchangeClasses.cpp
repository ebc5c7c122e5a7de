#include "screens/ExchangeClasses.h"

#include <functional>
#include <memory>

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
using platform::Label;

template <typename Owner, typename Value>
void outlet(InterfaceRegistry& registry, const char* className, const char* name,
            void (Owner::*setter)(std::shared_ptr<Value>)) {
  registry.registerOutlet<Owner, Value>(className, name,
                                        std::function<void(Owner&, std::shared_ptr<Value>)>(
                                            [setter](Owner& owner, std::shared_ptr<Value> value) {
                                              (owner.*setter)(std::move(value));
                                            }));
}

template <typename Target>
void action(InterfaceRegistry& registry, const char* className, const char* name,
            void (Target::*handler)(platform::Object&)) {
  registry.registerAction<Target>(className, name, std::function<void(Target&, platform::Object&)>(
                                                       [handler](Target& target, platform::Object& sender) {
                                                         (target.*handler)(sender);
                                                       }));
}

void registerCells(InterfaceRegistry& r) {
  r.registerClass<UserInfoCell>("UserInfoCell", "BasicCell");
  outlet(r, "UserInfoCell", "title1Label", &UserInfoCell::setTitle1Label);
  outlet(r, "UserInfoCell", "title2Label", &UserInfoCell::setTitle2Label);
  outlet(r, "UserInfoCell", "title3Label", &UserInfoCell::setTitle3Label);

  r.registerClass<HistoryCell>("HistoryCell", "BasicCell");
  outlet(r, "HistoryCell", "label1", &HistoryCell::setLabel1);
  outlet(r, "HistoryCell", "label2", &HistoryCell::setLabel2);
  outlet(r, "HistoryCell", "label3", &HistoryCell::setLabel3);

  r.registerClass<ConsumeCell>("ConsumeCell", "BasicCell");
  outlet(r, "ConsumeCell", "titleContentLabel", &ConsumeCell::setTitleContentLabel);
  outlet(r, "ConsumeCell", "exchangeContentLabel", &ConsumeCell::setExchangeContentLabel);
  outlet(r, "ConsumeCell", "rateLabel", &ConsumeCell::setRateLabel);
  outlet(r, "ConsumeCell", "iconImageView", &ConsumeCell::setIconImageView);
  action(r, "ConsumeCell", "clickConsume:", &ConsumeCell::clickConsume);
}

void registerDialog(InterfaceRegistry& r) {
  r.registerClass<ConsumeAlarmView>("ConsumeAlarmView", "View");
  outlet(r, "ConsumeAlarmView", "contentView", &ConsumeAlarmView::setContentView);
  outlet(r, "ConsumeAlarmView", "contentTextField", &ConsumeAlarmView::setContentTextField);
  outlet(r, "ConsumeAlarmView", "exchangeAccountLabel", &ConsumeAlarmView::setExchangeAccountLabel);
  outlet(r, "ConsumeAlarmView", "exchangeContentLabel", &ConsumeAlarmView::setExchangeContentLabel);
  outlet(r, "ConsumeAlarmView", "consumeContentLabel", &ConsumeAlarmView::setConsumeContentLabel);
  outlet(r, "ConsumeAlarmView", "exchangeContentFirstBtn", &ConsumeAlarmView::setExchangeContentFirstBtn);
  outlet(r, "ConsumeAlarmView", "exchangeContentSecondBtn", &ConsumeAlarmView::setExchangeContentSecondBtn);
  outlet(r, "ConsumeAlarmView", "exchangeContentThirdBtn", &ConsumeAlarmView::setExchangeContentThirdBtn);
  outlet(r, "ConsumeAlarmView", "exchangeContentForthBtn", &ConsumeAlarmView::setExchangeContentForthBtn);
  outlet(r, "ConsumeAlarmView", "exchangeContentFirstLabel", &ConsumeAlarmView::setExchangeContentFirstLabel);
  outlet(r, "ConsumeAlarmView", "exchangeContentSecondLabel", &ConsumeAlarmView::setExchangeContentSecondLabel);
  outlet(r, "ConsumeAlarmView", "exchangeContentThirdLabel", &ConsumeAlarmView::setExchangeContentThirdLabel);
  outlet(r, "ConsumeAlarmView", "exchangeContentForthLabel", &ConsumeAlarmView::setExchangeContentForthLabel);
  action(r, "ConsumeAlarmView", "clickConfirm:", &ConsumeAlarmView::clickConfirm);
  action(r, "ConsumeAlarmView", "clickCancel:", &ConsumeAlarmView::clickCancel);
}

void registerTab(InterfaceRegistry& r) {
  r.registerAbstractClass<SecondViewController>("SecondViewController", "PullRefreshViewController");
  outlet(r, "SecondViewController", "tableView", &SecondViewController::setTableView);
}

}  // namespace

void registerExchangeClasses() {
  registerWidgetClasses();
  auto& registry = InterfaceRegistry::shared();
  if (registry.hasClass("SecondViewController")) return;
  registerCells(registry);
  registerDialog(registry);
  registerTab(registry);
}

}  // namespace ombrix
