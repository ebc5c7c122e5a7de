#include "screens/ConsumeCell.h"

#include <optional>
#include <string>

#include "core/ReplyValue.h"
#include "core/UserInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "screens/ConsumeAlarmView.h"

namespace ombrix {
namespace {

// The smallest amount of a target: the first element of its amount list read as an
// integer; 0 for an empty or absent list or an element that does not start with a number.
int firstAmount(const std::optional<UserInfo::TextList>& list) {
  if (!list || list->empty()) return 0;
  return leadingInteger(list->front());
}

struct RowTexts {
  std::string title;
  std::string content;
  long long cost = 0;
  const char* icon = "";
};

}  // namespace

std::shared_ptr<BasicCell> ConsumeCell::createFromNib(const std::string& nibName) {
  auto cell = BasicCell::createFromNib(nibName);
  // The file decides the kind of cell; only an exchange row has a title line to colour.
  if (auto row = std::dynamic_pointer_cast<ConsumeCell>(cell); row && row->titleContentLabel_) {
    row->titleContentLabel_->setTextColor(platform::Color::rgb255(253, 153, 80));
  }
  return cell;
}

void ConsumeCell::setExchangeType(int type) {
  exchangeType_ = type;
  const UserInfo& user = UserInfo::shareUserInfo();
  RowTexts row;
  switch (type) {
    case 0: {
      const int amount = firstAmount(user.ktChargeList());
      row = {"", "上网加速" + std::to_string(amount) + "小时", static_cast<long long>(amount) * user.ktRate(),
             "kestrin_icon"};
      break;
    }
    case 1: {
      const int amount = firstAmount(user.qbChargeList());
      row = {"", "兑换" + std::to_string(amount) + "个Q币", static_cast<long long>(amount) * user.qbRate(), "QQ_icon"};
      break;
    }
    case 2:
      // The top-up row always offers 10 yuan; the price list only serves the dialog.
      row = {"", "话费充值10元", static_cast<long long>(user.telpayRate()) * 10, "tenpay_icon"};
      break;
    case 3: {
      const int amount = firstAmount(user.alipayChargeList());
      row = {"(支付宝必须实名认证,否则无法到账)", "支付宝充值" + std::to_string(amount) + "元",
             static_cast<long long>(amount) * user.alipayRate(), "alipay_icon"};
      break;
    }
    default:
      return;
  }
  if (titleContentLabel_) titleContentLabel_->setText(row.title);
  if (exchangeContentLabel_) exchangeContentLabel_->setText(row.content);
  if (rateLabel_) rateLabel_->setText("消耗" + std::to_string(row.cost) + "钻石");
  if (iconImageView_) iconImageView_->setImage(platform::Image::named(row.icon));
}

void ConsumeCell::clickConsume(platform::Object&) {
  // The pending answer holds the row until it has run.
  auto self = std::static_pointer_cast<ConsumeCell>(shared_from_this());
  ConsumeAlarmView::showAlertComplete(
      [self](bool cancelled, std::optional<platform::Json> parameters) {
        if (cancelled || !parameters) return;
        self->consume(*parameters);
      },
      exchangeType_);
}

void ConsumeCell::consume(const platform::Json& parameters) {
  platform::NotificationCenter::defaultCenter().post(kConsumeUserScoreNotification, this, parameters);
}

}  // namespace ombrix
