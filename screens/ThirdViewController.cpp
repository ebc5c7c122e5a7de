/*
 * Drives the profile form shown once a phone is bound. It fills the nick name, QQ and Alipay
 * fields from the shared UserInfo and moves them between read-only and editable through the
 * check-box button. Saves and unbinds go through NetAction::bindingPhone, with action code "3" and
 * "0". Each request first shows a blocking tip, and its callback then shows a soft tip and updates
 * UserInfo and the form. Both callbacks hold the screen strongly, so they still reach it after it
 * has left the navigation stack.
 */
#include "screens/ThirdViewController.h"

#include "core/NetAction.h"
#include "core/TipView.h"
#include "core/UserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Window.h"
#include "screens/BoundViewController.h"

namespace ombrix {

using platform::Json;

ThirdViewController::ThirdViewController(std::optional<std::string> nibName) : FormViewController(std::move(nibName)) {}

ThirdViewController::~ThirdViewController() = default;

void ThirdViewController::viewDidLoad() {
  FormViewController::viewDidLoad();
  // Stays off from load until viewWillAppear, which runs after this, sets it from shouldUnbind.
  if (unbindPhoneBtn_) unbindPhoneBtn_->setEnabled(false);
  // The form always starts read-only.
  setTextFieldState(false);
  setContentForView();
}

void ThirdViewController::viewWillAppear(bool animated) {
  FormViewController::viewWillAppear(animated);
  showUserId();
  // The server's profile reply decides whether unbinding is offered.
  if (unbindPhoneBtn_) unbindPhoneBtn_->setEnabled(UserInfo::shareUserInfo().shouldUnbind());
}

void ThirdViewController::setContentForView() {
  auto& user = UserInfo::shareUserInfo();
  // An outlet the interface file did not connect is null and is skipped.
  if (personTextField()) personTextField()->setText(user.nickName());
  if (qqTextField()) qqTextField()->setText(user.qqNumber());
  if (alipayTextFiled()) alipayTextFiled()->setText(user.alipayNumber());
  if (phoneLabel_) phoneLabel_->setText(user.phoneNumber());
}

void ThirdViewController::setTextFieldState(bool editable) {
  const platform::Color colour = editable ? editableTextColor() : platform::Color::gray();
  for (const auto& field : {personTextField(), qqTextField(), alipayTextFiled()}) {
    if (!field) continue;
    field->setEnabled(editable);
    field->setTextColor(colour);
  }
  // Edit mode focuses only the nick name field, while read-only mode resigns all three fields.
  if (editable) {
    if (personTextField()) personTextField()->becomeFirstResponder();
  } else {
    resignTextField();
  }
}

void ThirdViewController::resignTextField() {
  for (const auto& field : {personTextField(), alipayTextFiled(), qqTextField()}) {
    if (field) field->resignFirstResponder();
  }
}

std::vector<std::shared_ptr<platform::ImageView>> ThirdViewController::fieldBackgroundViews() const {
  return {phoneTextImageView(), secondTextFieldBgImageView()};
}

std::vector<std::shared_ptr<platform::TextField>> ThirdViewController::textFields() const {
  return {alipayTextFiled(), qqTextField(), personTextField()};
}

std::vector<std::shared_ptr<platform::TextField>> ThirdViewController::numberFields() const { return {qqTextField()}; }

std::vector<std::shared_ptr<platform::TextField>> ThirdViewController::returnChain() const {
  return {personTextField(), qqTextField(), alipayTextFiled()};
}

void ThirdViewController::clickBtn(CheckBoxButton& /*sender*/) {
  if (!modifyBtn_) return;
  // Any state other than 1 saves, including a state the button never had before.
  if (modifyBtn_->checkState() == 1) {
    setTextFieldState(true);
    return;
  }
  save();
}

void ThirdViewController::save() {
  // Stands until a toast takes it over: the outcome's, or the server call's own.
  TipView::showBlockTip(std::string("保存中"));

  // Sent even when nothing changed, and even with the action code alone. The fields stay
  // editable while the request is out.
  Json fields = Json::object();
  fields["actionCode"] = "3";
  // addProfileFields decides what joins the action code.
  addProfileFields(fields);

  // The reply still reaches a screen that has left the tab's stack meanwhile.
  auto self = std::static_pointer_cast<ThirdViewController>(shared_from_this());
  NetAction::bindingPhone(fields, [self](std::optional<Json> /*reply*/, std::optional<platform::Error> error) {
    if (error) {
      // The failure path resets the button to 1 and reopens edit mode, so the user's next tap,
      // flipping it back, retries the save.
      self->didFailToSave();
    } else {
      self->didSave();
    }
  });
}

void ThirdViewController::didSave() {
  TipView::showSoftTip(std::string("保存成功"));
  auto& user = UserInfo::shareUserInfo();
  // The texts as they are now, those left out of the request included.
  user.setNickName(textValue(fieldText(personTextField())));
  user.setQqNumber(textValue(fieldText(qqTextField())));
  user.setAlipayNumber(textValue(fieldText(alipayTextFiled())));
  // Only a success returns the form to read-only.
  setTextFieldState(false);
}

void ThirdViewController::didFailToSave() {
  TipView::showSoftTip(std::string("保存失败"));
  if (modifyBtn_) modifyBtn_->setCheckState(1);
  setTextFieldState(true);
}

void ThirdViewController::unbindPhone(platform::Object& /*sender*/) {
  TipView::showBlockTip(std::string("解绑中"));
  Json fields = Json::object();
  // The unbind request carries the action code alone, with no profile fields.
  fields["actionCode"] = "0";
  auto self = std::static_pointer_cast<ThirdViewController>(shared_from_this());
  NetAction::bindingPhone(fields, [self](std::optional<Json> /*reply*/, std::optional<platform::Error> error) {
    if (error) {
      // On failure the account is left as it was, still bound and with its phone number.
      TipView::showSoftTip(std::string("解绑失败"));
      return;
    }
    self->didUnbind();
  });
}

void ThirdViewController::didUnbind() {
  // Clears every notice on the key window, which takes down the blocking tip without a success
  // tip.
  platform::NoticeOverlay::hideAllFor(platform::Application::sharedApplication().keyWindow(), true);
  auto& user = UserInfo::shareUserInfo();
  // The account is marked unbound before the binding form is pushed.
  user.setPhoneNumber(std::nullopt);
  user.setIsBinding(false);
  // This form stays beneath the binding form, which hides its back button.
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<BoundViewController>(), true);
  }
}

}  // namespace ombrix
