#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "screens/CheckBoxButton.h"

namespace ombrix {

// The answer of the exchange dialog: cancelled (no parameters), or confirmed with the
// exchange parameters, the dictionary of the three texts "account" (the account as typed),
// "points" (the cost in diamonds) and "type" ("KT", "QB", "TELPAY" or "ALIPAY").
using ConsumeAlarmCompleteBlock = std::function<void(bool cancelled, std::optional<platform::Json> parameters)>;

// The exchange dialog over the key window: the account of one exchange target (prefilled
// from the profile where one is known), up to four amounts with a check box each, and the
// cost in diamonds of the amount chosen. Confirming checks the account, the cost and the
// balance and asks the user to confirm the account in an alert; the answer goes to the
// opener's completion, at most once.
//
// Laid out by the interface file "ConsumeAlarmView", whose first object is the dialog; the
// file connects the outlets, the confirm and cancel buttons and the field's delegate.
class ConsumeAlarmView : public platform::View, public platform::TextFieldDelegate, public CheckBoxButtonDelegate {
 public:
  // How far the dialog moves down on a screen taller than 480 points.
  static constexpr platform::Float tallScreenOffset = 70;

  // Makes, fills and shows a dialog for the target `exchangeType`.
  static void showAlertComplete(ConsumeAlarmCompleteBlock complete, int exchangeType);

  ConsumeAlarmView();
  ~ConsumeAlarmView() override;

  std::string className() const override { return "ConsumeAlarmView"; }

  // Stores the type and fills the dialog: captions, placeholder, rate and prefill, the
  // check boxes' delegate, the amounts.
  void setExchangetype(std::int32_t type);
  std::int32_t exchangetype() const { return exchangetype_; }
  void setDelegateForBtn();
  void setExchangeContentView();
  // Element i (up to the fourth) becomes the text of amount label i; labels past the end
  // of the list keep their texts.
  void fillAmountLabel(const std::optional<std::vector<std::string>>& list);
  // Every amount "暂无", the cost "0"; the check boxes keep their states.
  void setDefaultValue();
  // Ends the editing of the account; for the phone top-up, also fetches the prices of the
  // number typed.
  void resignTextField();

  bool textFieldShouldReturn(platform::TextField& textField) override;
  void touchesBegan(const platform::Touch& touch) override;

  void clickConfirm(platform::Object& sender);
  void clickCancel(platform::Object& sender);
  void clickBtn(CheckBoxButton& button) override;

  // Properties.
  const std::shared_ptr<platform::View>& contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<platform::View> view) { contentView_ = std::move(view); }
  const std::shared_ptr<platform::TextField>& contentTextField() const { return contentTextField_; }
  void setContentTextField(std::shared_ptr<platform::TextField> field) { contentTextField_ = std::move(field); }
  const std::shared_ptr<platform::Label>& exchangeAccountLabel() const { return exchangeAccountLabel_; }
  void setExchangeAccountLabel(std::shared_ptr<platform::Label> label) { exchangeAccountLabel_ = std::move(label); }
  const std::shared_ptr<platform::Label>& exchangeContentLabel() const { return exchangeContentLabel_; }
  void setExchangeContentLabel(std::shared_ptr<platform::Label> label) { exchangeContentLabel_ = std::move(label); }
  const std::shared_ptr<platform::Label>& consumeContentLabel() const { return consumeContentLabel_; }
  void setConsumeContentLabel(std::shared_ptr<platform::Label> label) { consumeContentLabel_ = std::move(label); }
  const ConsumeAlarmCompleteBlock& completeBlock() const { return completeBlock_; }
  void setCompleteBlock(ConsumeAlarmCompleteBlock complete) { completeBlock_ = std::move(complete); }
  std::int32_t exchangeRate() const { return exchangeRate_; }
  void setExchangeRate(std::int32_t rate) { exchangeRate_ = rate; }
  const std::optional<std::string>& previousAccountInfo() const { return previousAccountInfo_; }
  void setPreviousAccountInfo(std::optional<std::string> text) { previousAccountInfo_ = std::move(text); }

  // The four check boxes and the amount labels that belong to them, first to fourth.
  const std::shared_ptr<CheckBoxButton>& exchangeContentFirstBtn() const { return boxes_[0]; }
  void setExchangeContentFirstBtn(std::shared_ptr<CheckBoxButton> box) { boxes_[0] = std::move(box); }
  const std::shared_ptr<CheckBoxButton>& exchangeContentSecondBtn() const { return boxes_[1]; }
  void setExchangeContentSecondBtn(std::shared_ptr<CheckBoxButton> box) { boxes_[1] = std::move(box); }
  const std::shared_ptr<CheckBoxButton>& exchangeContentThirdBtn() const { return boxes_[2]; }
  void setExchangeContentThirdBtn(std::shared_ptr<CheckBoxButton> box) { boxes_[2] = std::move(box); }
  const std::shared_ptr<CheckBoxButton>& exchangeContentForthBtn() const { return boxes_[3]; }
  void setExchangeContentForthBtn(std::shared_ptr<CheckBoxButton> box) { boxes_[3] = std::move(box); }
  const std::shared_ptr<platform::Label>& exchangeContentFirstLabel() const { return amountLabels_[0]; }
  void setExchangeContentFirstLabel(std::shared_ptr<platform::Label> label) { amountLabels_[0] = std::move(label); }
  const std::shared_ptr<platform::Label>& exchangeContentSecondLabel() const { return amountLabels_[1]; }
  void setExchangeContentSecondLabel(std::shared_ptr<platform::Label> label) { amountLabels_[1] = std::move(label); }
  const std::shared_ptr<platform::Label>& exchangeContentThirdLabel() const { return amountLabels_[2]; }
  void setExchangeContentThirdLabel(std::shared_ptr<platform::Label> label) { amountLabels_[2] = std::move(label); }
  const std::shared_ptr<platform::Label>& exchangeContentForthLabel() const { return amountLabels_[3]; }
  void setExchangeContentForthLabel(std::shared_ptr<platform::Label> label) { amountLabels_[3] = std::move(label); }

  static constexpr std::size_t amountCount = 4;

 private:
  // The alert's answer to the confirmation.
  void answerConfirmation(long buttonIndex);
  // Hands the answer to the opener once (cancelled when there are no parameters), then takes
  // the dialog off the screen.
  void finish(platform::Json* parameters);
  std::optional<std::string> fieldText() const;
  void setCost(const std::string& text);

  std::shared_ptr<platform::View> contentView_;
  std::shared_ptr<platform::TextField> contentTextField_;
  std::shared_ptr<platform::Label> exchangeAccountLabel_;
  std::shared_ptr<platform::Label> exchangeContentLabel_;
  std::shared_ptr<platform::Label> consumeContentLabel_;
  ConsumeAlarmCompleteBlock completeBlock_;
  std::int32_t exchangetype_ = 0;
  std::int32_t exchangeRate_ = 0;
  std::optional<std::string> previousAccountInfo_;
  std::array<std::shared_ptr<CheckBoxButton>, amountCount> boxes_;
  std::array<std::shared_ptr<platform::Label>, amountCount> amountLabels_;
  bool answered_ = false;
};

}  // namespace ombrix
