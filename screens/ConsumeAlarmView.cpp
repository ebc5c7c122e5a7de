#include "screens/ConsumeAlarmView.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Addition.h"
#include "core/NetAction.h"
#include "core/ReplyValue.h"
#include "core/TipView.h"
#include "core/UserInfo.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Window.h"
#include "screens/GeometryAddition.h"
#include "screens/UtilityWidget.h"

namespace ombrix {
namespace {

using platform::Json;

constexpr const char* kNoContentTip = "请输入要兑换的内容";
constexpr const char* kNotEnoughTip = "你当前的钻石不够，稍后再试。";
constexpr const char* kAlipayTip = "请输入正确的支付宝账号";
constexpr const char* kQQTip = "请输入正确的QQ账号";
constexpr const char* kNoAmount = "暂无";

// What the dialog shows and sends for one exchange target.
struct ExchangeTarget {
  const char* accountCaption;
  const char* contentCaption;
  const char* placeholder;
  int (UserInfo::*rate)() const;
  std::optional<UserInfo::TextList> (UserInfo::*amounts)() const;
  std::optional<std::string> (UserInfo::*prefill)() const;  // none: nothing to prefill
  const char* typeText;
};

const ExchangeTarget kTargets[] = {
    {"Kestrin号码", "兑换时间", "请输入Kestrin号", &UserInfo::ktRate, &UserInfo::ktChargeList, nullptr, "KT"},
    {"QQ号码", "兑换Q币", "请输入QQ号", &UserInfo::qbRate, &UserInfo::qbChargeList, &UserInfo::qqNumber, "QB"},
    {"手机号", "兑换金额", "请输入手机号", &UserInfo::telpayRate, &UserInfo::telChargeList, &UserInfo::phoneNumber,
     "TELPAY"},
    {"支付宝账号", "兑换金额", "请输入支付宝账号", &UserInfo::alipayRate, &UserInfo::alipayChargeList,
     &UserInfo::alipayNumber, "ALIPAY"},
};

const ExchangeTarget* targetOf(std::int32_t type) {
  if (type < 0 || type > 3) return nullptr;
  return &kTargets[type];
}

// The prices of a price-list reply, in reply order. An item that is not a dictionary or
// carries no usable "prodprice" is skipped: a label can only show a price.
std::vector<std::string> pricesOf(const std::optional<Json>& reply) {
  std::vector<std::string> prices;
  if (!reply || !reply->is_array()) return prices;
  for (const auto& item : *reply) {
    if (auto price = textValue(item, "prodprice")) prices.push_back(*price);
  }
  return prices;
}

void setText(const std::shared_ptr<platform::Label>& label, std::optional<std::string> text) {
  if (label) label->setText(std::move(text));
}

}  // namespace

ConsumeAlarmView::ConsumeAlarmView() = default;
ConsumeAlarmView::~ConsumeAlarmView() = default;

void ConsumeAlarmView::showAlertComplete(ConsumeAlarmCompleteBlock complete, int exchangeType) {
  auto dialog = std::dynamic_pointer_cast<ConsumeAlarmView>(platform::InterfaceLoader::firstObject("ConsumeAlarmView"));
  if (!dialog) {
    platform::NSLog("The exchange dialog could not be made from its interface file");
    return;
  }
  auto window = platform::Application::sharedApplication().keyWindow();
  if (!window) {
    platform::NSLog("The exchange dialog has no key window to show in");
    return;
  }
  window->addSubview(dialog);
  if (platform::Application::mainScreenBounds().size.height > 480) {
    setTop(*dialog, top(*dialog) + tallScreenOffset);
  }
  dialog->setCompleteBlock(std::move(complete));
  dialog->setExchangetype(exchangeType);
}

void ConsumeAlarmView::setExchangetype(std::int32_t type) {
  exchangetype_ = type;
  if (const ExchangeTarget* target = targetOf(type)) {
    const UserInfo& user = UserInfo::shareUserInfo();
    setText(exchangeAccountLabel_, target->accountCaption);
    setText(exchangeContentLabel_, target->contentCaption);
    if (contentTextField_) contentTextField_->setPlaceholder(std::string(target->placeholder));
    exchangeRate_ = (user.*(target->rate))();
    if (target->prefill) {
      if (auto value = (user.*(target->prefill))(); value && contentTextField_) contentTextField_->setText(*value);
    }
  }
  setDelegateForBtn();
  setExchangeContentView();
}

void ConsumeAlarmView::setDelegateForBtn() {
  auto self = std::dynamic_pointer_cast<ConsumeAlarmView>(platform::Object::weak_from_this().lock());
  if (!self) return;
  for (const auto& box : boxes_) {
    if (box) box->setDelegate(std::weak_ptr<CheckBoxButtonDelegate>(self));
  }
}

void ConsumeAlarmView::setExchangeContentView() {
  if (const ExchangeTarget* target = targetOf(exchangetype_)) {
    fillAmountLabel((UserInfo::shareUserInfo().*(target->amounts))());
  }
  previousAccountInfo_ = fieldText();
}

void ConsumeAlarmView::fillAmountLabel(const std::optional<std::vector<std::string>>& list) {
  if (!list) return;
  const std::size_t count = std::min(list->size(), amountCount);
  for (std::size_t i = 0; i < count; ++i) setText(amountLabels_[i], (*list)[i]);
}

void ConsumeAlarmView::setDefaultValue() {
  for (const auto& label : amountLabels_) setText(label, std::string(kNoAmount));
  setCost("0");
}

void ConsumeAlarmView::clickBtn(CheckBoxButton& button) {
  auto tapped = std::find_if(boxes_.begin(), boxes_.end(), [&](const auto& box) { return box.get() == &button; });
  if (tapped == boxes_.end()) return;
  if (button.checkState() == 0) {
    setCost("0");
    return;
  }
  for (const auto& box : boxes_) {
    if (box && box.get() != &button) box->setCheckState(0);
  }
  const auto& label = amountLabels_[static_cast<std::size_t>(tapped - boxes_.begin())];
  const int amount = label && label->text() ? leadingInteger(*label->text()) : 0;
  // The product of two 32-bit values always fits in 64 bits: it is shown as it is, neither
  // wrapped round to an unrelated number nor held at a limit some balance could reach.
  const long long cost = static_cast<long long>(exchangeRate_) * amount;
  setCost(std::to_string(cost));
}

void ConsumeAlarmView::resignTextField() {
  if (exchangetype_ == 2) {
    const auto text = fieldText();
    if (!previousAccountInfo_ || !text || *previousAccountInfo_ != *text) setDefaultValue();
    if (validateMobileNumber(text)) {
      // The pending reply holds the dialog; a reply after its removal fills labels no one sees.
      auto self = std::static_pointer_cast<ConsumeAlarmView>(shared_from_this());
      NetAction::getMobileChargeList(Json{{"mobile", *text}},
                                     [self](std::optional<Json> reply, std::optional<platform::Error> error) {
                                       if (error) return;
                                       self->fillAmountLabel(pricesOf(reply));
                                     });
    }
  }
  if (contentTextField_) contentTextField_->resignFirstResponder();
}

bool ConsumeAlarmView::textFieldShouldReturn(platform::TextField&) {
  resignTextField();
  return true;
}

void ConsumeAlarmView::touchesBegan(const platform::Touch& touch) {
  resignTextField();
  View::touchesBegan(touch);
}

void ConsumeAlarmView::clickConfirm(platform::Object&) {
  const auto text = fieldText();
  if (!hasContent(text)) {
    TipView::showSoftTip(std::string(kNoContentTip));
    return;
  }
  const auto costText = consumeContentLabel_ ? consumeContentLabel_->text() : std::nullopt;
  const long long cost = costText ? leadingLongLong(*costText) : 0;
  // No amount chosen gives 0; a negative cost (from a negative rate or amount) would ask the
  // server to pay diamonds out, and one beyond the 32-bit range is more than any balance
  // and more than the server can take: both are refused the same way.
  if (cost <= 0 || cost > std::numeric_limits<std::int32_t>::max()) {
    TipView::showSoftTip(std::string(kNotEnoughTip));
    return;
  }
  if (static_cast<long long>(UserInfo::shareUserInfo().remainPoints()) < cost) {
    TipView::showSoftTip(std::string(kNotEnoughTip));
    return;
  }
  if (exchangetype_ == 3 && !validateAlipay(text)) {
    TipView::showSoftTip(std::string(kAlipayTip));
    return;
  }
  if (exchangetype_ == 1 && !validateQQNumber(text)) {
    TipView::showSoftTip(std::string(kQQTip));
    return;
  }
  // The pending answer holds the dialog.
  auto self = std::static_pointer_cast<ConsumeAlarmView>(shared_from_this());
  UtilityWidget::showAlertComplete([self](long index) { self->answerConfirmation(index); }, std::string("温馨提示"),
                                   "你确定使用【" + *text + "】该账号兑换么？", "确定");
}

void ConsumeAlarmView::answerConfirmation(long buttonIndex) {
  if (buttonIndex == 0) {
    if (contentTextField_) contentTextField_->setText(std::string());
    return;
  }
  const ExchangeTarget* target = targetOf(exchangetype_);
  if (!target) {
    removeFromSuperview();
    return;
  }
  const auto costText = consumeContentLabel_ ? consumeContentLabel_->text() : std::nullopt;
  Json parameters = Json::object();
  parameters["account"] = fieldText().value_or("");
  parameters["points"] = costText.value_or("");
  parameters["type"] = target->typeText;
  finish(&parameters);
}

void ConsumeAlarmView::clickCancel(platform::Object&) { finish(nullptr); }

void ConsumeAlarmView::finish(Json* parameters) {
  // The dialog stays alive until its answer and its removal are done.
  auto self = shared_from_this();
  if (!answered_) {
    answered_ = true;
    // The answer is built at the call rather than passed on as an optional: GCC 12 at -O3 warns
    // that a moved empty optional of JSON may read uninitialized members (it cannot).
    if (completeBlock_ && parameters) completeBlock_(false, std::move(*parameters));
    if (completeBlock_ && !parameters) completeBlock_(true, std::nullopt);
  }
  removeFromSuperview();
}

std::optional<std::string> ConsumeAlarmView::fieldText() const {
  return contentTextField_ ? contentTextField_->text() : std::nullopt;
}

void ConsumeAlarmView::setCost(const std::string& text) { setText(consumeContentLabel_, text); }

}  // namespace ombrix
