#include "screens/BoundViewController.h"

#include "core/Addition.h"
#include "core/NetAction.h"
#include "core/TipView.h"
#include "core/UserInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "screens/ThirdViewController.h"

namespace ombrix {

using platform::Json;

BoundViewController::BoundViewController(std::optional<std::string> nibName) : FormViewController(std::move(nibName)) {}

// The countdown's timer holds this screen until the count ends, so there is no running
// countdown left to stop here.
BoundViewController::~BoundViewController() = default;

void BoundViewController::viewDidLoad() {
  FormViewController::viewDidLoad();
  setContentForView();
}

void BoundViewController::viewWillAppear(bool animated) {
  FormViewController::viewWillAppear(animated);
  showUserId();
}

void BoundViewController::setContentForView() {
  auto& user = UserInfo::shareUserInfo();
  if (personTextField()) personTextField()->setText(user.nickName());
  if (qqTextField()) qqTextField()->setText(user.qqNumber());
  if (alipayTextFiled()) alipayTextFiled()->setText(user.alipayNumber());
  if (verificationTipLabel_) verificationTipLabel_->setHidden(true);
  if (waitTimeLabel_) waitTimeLabel_->setHidden(true);
}

void BoundViewController::resignTextField() {
  for (const auto& field : {personTextField(), alipayTextFiled(), qqTextField(), phoneTextField_, verificationTextField_}) {
    if (field) field->resignFirstResponder();
  }
}

std::vector<std::shared_ptr<platform::ImageView>> BoundViewController::fieldBackgroundViews() const {
  return {phoneTextImageView(), secondTextFieldBgImageView(), verificationTextFieldBgImageView_};
}

std::vector<std::shared_ptr<platform::TextField>> BoundViewController::textFields() const {
  return {alipayTextFiled(), qqTextField(), personTextField(), verificationTextField_, phoneTextField_};
}

std::vector<std::shared_ptr<platform::TextField>> BoundViewController::numberFields() const {
  return {qqTextField(), phoneTextField_, verificationTextField_};
}

std::vector<std::shared_ptr<platform::TextField>> BoundViewController::returnChain() const {
  return {phoneTextField_, verificationTextField_, personTextField(), qqTextField(), alipayTextFiled()};
}

void BoundViewController::clickBtn(CheckBoxButton& /*sender*/) {
  if (!verificationBtn_) return;
  if (!validateMobileNumber(fieldText(phoneTextField_))) {
    verificationBtn_->setCheckState(0);  // undoes the tap
    return;
  }
  // A tap that turned the button off asks for nothing; a request already out still counts.
  if (verificationBtn_->checkState() != 1) return;

  Json fields = Json::object();
  fields["actionCode"] = "4";
  fields["phoneNo"] = *fieldText(phoneTextField_);
  // The reply still reaches a screen that has left the tab's stack meanwhile.
  auto self = std::static_pointer_cast<BoundViewController>(shared_from_this());
  NetAction::bindingPhone(fields, [self](std::optional<Json> /*reply*/, std::optional<platform::Error> error) {
    if (error) {
      if (self->verificationBtn_) self->verificationBtn_->setCheckState(0);
      return;
    }
    self->startCountDown();
  });
}

void BoundViewController::startCountDown() {
  if (verificationBtn_) verificationBtn_->setEnabled(false);
  if (phoneTextField_) phoneTextField_->setEnabled(false);
  // A second code sent while a countdown runs starts the wait afresh; there is never more
  // than one countdown.
  if (auto running = timer_.lock()) running->invalidate();
  // The run loop holds the timer and the timer holds the screen (not the other way round),
  // so the countdown goes on to 0 wherever the screen is, and nothing is left over once
  // the run loop lets go of the timer.
  auto self = std::static_pointer_cast<BoundViewController>(shared_from_this());
  timer_ = platform::RunLoop::main().scheduleTimer(platform::seconds(1.0), true,
                                                   [self](platform::Timer& timer) { self->countDown(timer); });
  waitTime_ = kWaitSeconds;
  if (waitTimeLabel_) waitTimeLabel_->setHidden(false);
  if (verificationTipLabel_) verificationTipLabel_->setHidden(false);
}

void BoundViewController::countDown(platform::Timer& /*timer*/) {
  waitTime_ -= 1;
  if (waitTimeLabel_) waitTimeLabel_->setText(std::to_string(waitTime_) + "秒后再次获取");
  if (waitTime_ != 0) return;

  if (auto ended = timer_.lock()) ended->invalidate();  // the call under way keeps this screen alive
  timer_.reset();
  if (verificationBtn_) verificationBtn_->setEnabled(true);
  if (phoneTextField_) phoneTextField_->setEnabled(true);
  if (verificationBtn_) verificationBtn_->setCheckState(0);
  if (waitTimeLabel_) {
    waitTimeLabel_->setText(std::to_string(kWaitSeconds) + "秒后再次获取");
    waitTimeLabel_->setHidden(true);
  }
  if (verificationTipLabel_) verificationTipLabel_->setHidden(true);
}

void BoundViewController::boundBtn(platform::Object& /*sender*/) {
  const auto phone = fieldText(phoneTextField_);
  if (!validateMobileNumber(phone)) {
    TipView::showSoftTip(std::string("请输入手机号码"));
    return;
  }
  // Only absence is tested: an empty code goes to the server, which judges it.
  const auto code = fieldText(verificationTextField_);
  if (!code) {
    TipView::showSoftTip(std::string("请输入验证码"));
    return;
  }

  Json fields = Json::object();
  fields["actionCode"] = "1";
  fields["code"] = *code;
  fields["phoneNo"] = *phone;
  addProfileFields(fields);

  auto self = std::static_pointer_cast<BoundViewController>(shared_from_this());
  NetAction::bindingPhone(fields, [self](std::optional<Json> /*reply*/, std::optional<platform::Error> error) {
    // A refusal has had its toast from the server call already.
    if (!error) self->didBind();
  });
}

void BoundViewController::didBind() {
  auto& user = UserInfo::shareUserInfo();
  // The texts as they are now, those left out of the request included.
  user.setPhoneNumber(textValue(fieldText(phoneTextField_)));
  user.setNickName(textValue(fieldText(personTextField())));
  user.setQqNumber(textValue(fieldText(qqTextField())));
  user.setAlipayNumber(textValue(fieldText(alipayTextFiled())));
  user.setIsBinding(true);

  // This form stays beneath the profile form, which hides its back button.
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<ThirdViewController>(), true);
  }
}

}  // namespace ombrix
