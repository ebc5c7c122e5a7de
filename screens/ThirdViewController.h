#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/CheckBoxButton.h"
#include "screens/FormViewController.h"

namespace ombrix {

// The profile tab's screen once a phone is bound: the user id and the bound number, the
// nick name, QQ number and Alipay account read-only until the edit/save button opens them,
// a save on the server, and the unbind button when the server allows unbinding. A
// successful unbind marks the account as unbound and pushes a new binding form over this
// screen, which stays beneath it.
//
// Two modes, kept only in the fields' state: read-only (disabled, gray) and edit (enabled).
class ThirdViewController : public FormViewController {
 public:
  static constexpr const char* kNibName = "ThirdViewController";

  // Laid out by the interface file `nibName` (the class's own name by default).
  explicit ThirdViewController(std::optional<std::string> nibName = std::string(kNibName));
  ~ThirdViewController() override;

  std::string className() const override { return "ThirdViewController"; }

  // Outlets of this screen.
  const std::shared_ptr<CheckBoxButton>& modifyBtn() const { return modifyBtn_; }
  void setModifyBtn(std::shared_ptr<CheckBoxButton> button) { modifyBtn_ = std::move(button); }
  const std::shared_ptr<platform::Label>& phoneLabel() const { return phoneLabel_; }
  void setPhoneLabel(std::shared_ptr<platform::Label> label) { phoneLabel_ = std::move(label); }
  const std::shared_ptr<platform::Button>& unbindPhoneBtn() const { return unbindPhoneBtn_; }
  void setUnbindPhoneBtn(std::shared_ptr<platform::Button> button) { unbindPhoneBtn_ = std::move(button); }

  // The text colour of the fields in edit mode.
  static platform::Color editableTextColor() { return platform::Color::rgb255(93, 99, 97); }

  void viewDidLoad() override;
  // The user-id line and the unbind button's availability, each time the screen is about
  // to appear.
  void viewWillAppear(bool animated) override;
  // The fields and the phone label from the account, once, when the view loads.
  void setContentForView();
  // Edit mode (fields enabled, the nick name focused) or read-only mode (disabled, gray,
  // the keyboard closed).
  void setTextFieldState(bool editable);
  void resignTextField() override;

  // The edit/save button, after a tap has flipped its state: 1 opens edit mode, 0 saves.
  void clickBtn(CheckBoxButton& sender) override;
  // The unbind button; no confirmation is asked.
  void unbindPhone(platform::Object& sender);

 protected:
  std::vector<std::shared_ptr<platform::ImageView>> fieldBackgroundViews() const override;
  std::vector<std::shared_ptr<platform::TextField>> textFields() const override;
  std::vector<std::shared_ptr<platform::TextField>> numberFields() const override;
  std::vector<std::shared_ptr<platform::TextField>> returnChain() const override;
  std::shared_ptr<CheckBoxButton> checkBoxButton() const override { return modifyBtn_; }

 private:
  void save();
  void didSave();
  void didFailToSave();
  void didUnbind();

  std::shared_ptr<CheckBoxButton> modifyBtn_;
  std::shared_ptr<platform::Label> phoneLabel_;
  std::shared_ptr<platform::Button> unbindPhoneBtn_;
};

}  // namespace ombrix
