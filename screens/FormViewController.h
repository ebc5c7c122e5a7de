#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screens/CheckBoxButton.h"

namespace ombrix {

// What the two forms of the profile tab have in common: a column of text fields in a
// vertical scroll view, laid out by an interface file named after the screen's class.
// Both are made, styled and driven around the keyboard in the same way; each screen names
// its own fields through the hooks below.
//
// The keyboard observations live as long as the screen object, from its creation to its
// destruction, so a form lying beneath another screen still follows the keyboard and
// adjusts its own off-screen scroll view.
class FormViewController : public platform::ViewController,
                           public platform::TextFieldDelegate,
                           public platform::ScrollViewDelegate,
                           public CheckBoxButtonDelegate {
 public:
  // The screen of the tab "个人资料", laid out by the interface file `nibName`.
  explicit FormViewController(std::optional<std::string> nibName);
  ~FormViewController() override;

  std::string className() const override { return "FormViewController"; }

  // Outlets shared by both forms.
  const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
  void setScrollView(std::shared_ptr<platform::ScrollView> view) { scrollView_ = std::move(view); }
  const std::shared_ptr<platform::ImageView>& phoneTextImageView() const { return phoneTextImageView_; }
  void setPhoneTextImageView(std::shared_ptr<platform::ImageView> view) { phoneTextImageView_ = std::move(view); }
  const std::shared_ptr<platform::TextField>& personTextField() const { return personTextField_; }
  void setPersonTextField(std::shared_ptr<platform::TextField> field) { personTextField_ = std::move(field); }
  const std::shared_ptr<platform::TextField>& qqTextField() const { return qqTextField_; }
  void setQqTextField(std::shared_ptr<platform::TextField> field) { qqTextField_ = std::move(field); }
  const std::shared_ptr<platform::TextField>& alipayTextFiled() const { return alipayTextFiled_; }
  void setAlipayTextFiled(std::shared_ptr<platform::TextField> field) { alipayTextFiled_ = std::move(field); }
  const std::shared_ptr<platform::ImageView>& secondTextFieldBgImageView() const { return secondTextFieldBgImageView_; }
  void setSecondTextFieldBgImageView(std::shared_ptr<platform::ImageView> view) {
    secondTextFieldBgImageView_ = std::move(view);
  }
  const std::shared_ptr<platform::Label>& userIdLabel() const { return userIdLabel_; }
  void setUserIdLabel(std::shared_ptr<platform::Label> label) { userIdLabel_ = std::move(label); }

  // The field that last began editing; kept after the keyboard has gone.
  const std::shared_ptr<platform::TextField>& currentActiveTextFiled() const { return currentActiveTextFiled_; }
  // Declared for the interface's sake; nothing reads or writes it.
  bool showKeyboard() const { return showKeyboard_; }
  void setShowKeyboard(bool show) { showKeyboard_ = show; }

  // Keyboard observation: did-show calls keyboardShow, will-hide calls keyboardHide.
  void registorNotification();
  void unRegistorNotification();
  // A bar riding on the keyboard of `field`, whose "完成" ends editing in every field.
  void setupToolbarForTextField(const std::shared_ptr<platform::TextField>& field);
  // Keeps the active field above the keyboard: bottom insets as tall as the keyboard, and
  // the field scrolled into view when its corner lies outside the part the keyboard leaves.
  void keyboardShow(const platform::Notification& notification);
  // Both insets back to zero; the scroll position stays.
  void keyboardHide(const platform::Notification& notification);

  // Ends editing in every text field of the screen.
  virtual void resignTextField() = 0;

  // Common set-up of the view, then each screen's own steps.
  void viewDidLoad() override;
  void didReceiveMemoryWarning() override;

  // Delegate answers.
  void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
  bool textFieldShouldBeginEditing(platform::TextField& textField) override;
  // The return key moves to the next field of the screen's chain; the last one (and any
  // field outside the chain) closes the keyboard.
  bool textFieldShouldReturn(platform::TextField& textField) override;

  // The title and the tab item's images, by the system version.
  static constexpr const char* kTitle = "个人资料";
  // The content height every form fits in.
  static constexpr platform::Float kContentHeight = 460;

 protected:
  // The screen's own fields, as the common steps need them.
  virtual std::vector<std::shared_ptr<platform::ImageView>> fieldBackgroundViews() const = 0;
  virtual std::vector<std::shared_ptr<platform::TextField>> textFields() const = 0;
  // The fields that get the keyboard bar (those with a keyboard without a return key).
  virtual std::vector<std::shared_ptr<platform::TextField>> numberFields() const = 0;
  virtual std::vector<std::shared_ptr<platform::TextField>> returnChain() const = 0;
  virtual std::shared_ptr<CheckBoxButton> checkBoxButton() const = 0;

  // "用户ID:%@" with the account's user id.
  void showUserId();
  // The optional profile fields of a bind or a save: `nickName` when its text is present
  // (an empty one included), `qq` and `alipayId` only when they pass their tests; a text
  // that fails is left out without a word.
  void addProfileFields(platform::Json& fields) const;

  // The text of a field (none for a missing field), and a text as the account takes it.
  static std::optional<std::string> fieldText(const std::shared_ptr<platform::TextField>& field);
  static std::optional<platform::Json> textValue(const std::optional<std::string>& text);

 private:
  std::shared_ptr<platform::ScrollView> scrollView_;
  std::shared_ptr<platform::ImageView> phoneTextImageView_;
  std::shared_ptr<platform::TextField> personTextField_;
  std::shared_ptr<platform::TextField> qqTextField_;
  std::shared_ptr<platform::TextField> alipayTextFiled_;
  std::shared_ptr<platform::TextField> currentActiveTextFiled_;
  bool showKeyboard_ = false;
  std::shared_ptr<platform::ImageView> secondTextFieldBgImageView_;
  std::shared_ptr<platform::Label> userIdLabel_;
};

}  // namespace ombrix
