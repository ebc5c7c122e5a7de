#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "screens/CheckBoxButton.h"
#include "screens/FormViewController.h"

namespace ombrix {

// The profile tab's screen while no phone is bound. The user has the server send an SMS
// code to a phone number, waits out a 300-second countdown before another code can be
// asked for, and binds the number with the code and the optional nick name, QQ number and
// Alipay account. A successful bind marks the account as bound and pushes the profile
// form over this screen, which stays beneath it (countdown and all).
//
// The countdown belongs to the screen object, not to its visibility: its timer keeps the
// screen alive until the count reaches 0, whatever happens to the tab's stack meanwhile.
class BoundViewController : public FormViewController {
 public:
  static constexpr const char* kNibName = "BoundViewController";
  static constexpr std::int32_t kWaitSeconds = 300;

  // Laid out by the interface file `nibName` (the class's own name by default).
  explicit BoundViewController(std::optional<std::string> nibName = std::string(kNibName));
  ~BoundViewController() override;

  std::string className() const override { return "BoundViewController"; }

  // Outlets of this screen.
  const std::shared_ptr<platform::TextField>& phoneTextField() const { return phoneTextField_; }
  void setPhoneTextField(std::shared_ptr<platform::TextField> field) { phoneTextField_ = std::move(field); }
  const std::shared_ptr<platform::TextField>& verificationTextField() const { return verificationTextField_; }
  void setVerificationTextField(std::shared_ptr<platform::TextField> field) {
    verificationTextField_ = std::move(field);
  }
  const std::shared_ptr<platform::ImageView>& verificationTextFieldBgImageView() const {
    return verificationTextFieldBgImageView_;
  }
  void setVerificationTextFieldBgImageView(std::shared_ptr<platform::ImageView> view) {
    verificationTextFieldBgImageView_ = std::move(view);
  }
  const std::shared_ptr<CheckBoxButton>& verificationBtn() const { return verificationBtn_; }
  void setVerificationBtn(std::shared_ptr<CheckBoxButton> button) { verificationBtn_ = std::move(button); }
  const std::shared_ptr<platform::Label>& waitTimeLabel() const { return waitTimeLabel_; }
  void setWaitTimeLabel(std::shared_ptr<platform::Label> label) { waitTimeLabel_ = std::move(label); }
  const std::shared_ptr<platform::Label>& verificationTipLabel() const { return verificationTipLabel_; }
  void setVerificationTipLabel(std::shared_ptr<platform::Label> label) { verificationTipLabel_ = std::move(label); }

  // The running countdown's timer; empty when no countdown runs.
  std::shared_ptr<platform::Timer> timer() const { return timer_.lock(); }
  // Seconds still to wait before another code can be asked for.
  std::int32_t waitTime() const { return waitTime_; }

  void viewDidLoad() override;
  // The user-id line, each time the screen is about to appear.
  void viewWillAppear(bool animated) override;
  // The profile fields from the account; the countdown labels hidden.
  void setContentForView();
  void resignTextField() override;

  // The get-code button, after a tap has flipped its state: asks for an SMS code when the
  // tap turned it on and the phone number is well formed; an ill-formed number turns it
  // off again without a word.
  void clickBtn(CheckBoxButton& sender) override;
  // One second of the countdown.
  void countDown(platform::Timer& timer);
  // The bind button.
  void boundBtn(platform::Object& sender);

 protected:
  std::vector<std::shared_ptr<platform::ImageView>> fieldBackgroundViews() const override;
  std::vector<std::shared_ptr<platform::TextField>> textFields() const override;
  std::vector<std::shared_ptr<platform::TextField>> numberFields() const override;
  std::vector<std::shared_ptr<platform::TextField>> returnChain() const override;
  std::shared_ptr<CheckBoxButton> checkBoxButton() const override { return verificationBtn_; }

 private:
  // The server has sent a code: the number is locked and the countdown starts at 300.
  void startCountDown();
  // The server has bound the number: the account learns it and the profile form follows.
  void didBind();

  std::shared_ptr<platform::TextField> phoneTextField_;
  std::shared_ptr<platform::TextField> verificationTextField_;
  std::shared_ptr<platform::ImageView> verificationTextFieldBgImageView_;
  std::shared_ptr<CheckBoxButton> verificationBtn_;
  std::weak_ptr<platform::Timer> timer_;  // the run loop owns it
  std::int32_t waitTime_ = 0;
  std::shared_ptr<platform::Label> waitTimeLabel_;
  std::shared_ptr<platform::Label> verificationTipLabel_;
};

}  // namespace ombrix
