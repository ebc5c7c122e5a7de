#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/BasicCell.h"

namespace ombrix {

// Posted by an exchange row when the user has confirmed an exchange: the row is the
// sender and the exchange parameters ("account", "points", "type") are the user info.
inline constexpr const char* kConsumeUserScoreNotification = "OXConsumeUserScore";

// One exchange target in the exchange tab: what its smallest exchange gives and costs, and
// an exchange control that opens the exchange dialog for it. A confirmed exchange leaves
// the row as the notification "OXConsumeUserScore".
//
// Types: 0 broadband time, 1 QQ coins, 2 phone top-up, 3 Alipay cash.
class ConsumeCell : public BasicCell {
 public:
  using BasicCell::BasicCell;

  std::string className() const override { return "ConsumeCell"; }

  // The cell of the interface file, with the title line in the row's accent colour.
  static std::shared_ptr<BasicCell> createFromNib(const std::string& nibName);

  int exchangeType() const { return exchangeType_; }
  // Stores the type and fills the row from the account record; a type outside 0 to 3 is
  // stored and changes nothing else.
  void setExchangeType(int type);

  // The exchange control's action: opens the exchange dialog for the row's type.
  void clickConsume(platform::Object& sender);
  // Posts the confirmed exchange.
  void consume(const platform::Json& parameters);

  const std::shared_ptr<platform::Label>& titleContentLabel() const { return titleContentLabel_; }
  void setTitleContentLabel(std::shared_ptr<platform::Label> label) { titleContentLabel_ = std::move(label); }
  const std::shared_ptr<platform::Label>& exchangeContentLabel() const { return exchangeContentLabel_; }
  void setExchangeContentLabel(std::shared_ptr<platform::Label> label) { exchangeContentLabel_ = std::move(label); }
  const std::shared_ptr<platform::Label>& rateLabel() const { return rateLabel_; }
  void setRateLabel(std::shared_ptr<platform::Label> label) { rateLabel_ = std::move(label); }
  const std::shared_ptr<platform::ImageView>& iconImageView() const { return iconImageView_; }
  void setIconImageView(std::shared_ptr<platform::ImageView> view) { iconImageView_ = std::move(view); }

 private:
  int exchangeType_ = 0;
  std::shared_ptr<platform::Label> titleContentLabel_;
  std::shared_ptr<platform::Label> exchangeContentLabel_;
  std::shared_ptr<platform::Label> rateLabel_;
  std::shared_ptr<platform::ImageView> iconImageView_;
};

}  // namespace ombrix
