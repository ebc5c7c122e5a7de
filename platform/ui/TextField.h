#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace platform {

class TextField;

// Optional answers of a text field's delegate; the defaults allow everything.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // `location` and `length` count bytes of the current text; `replacement` is what goes there.
  virtual bool shouldChangeCharacters(TextField&, std::size_t /*location*/, std::size_t /*length*/,
                                      const std::string& /*replacement*/) {
    return true;
  }
  virtual bool textFieldShouldClear(TextField&) { return true; }
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class KeyboardType {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  DecimalPad = 8,
};

enum class ReturnKeyType { Default = 0, Go = 1, Google = 2, Join = 3, Next = 4, Route = 5, Search = 6, Send = 7, Done = 9 };
enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

// An editable line of text. A tap on an enabled field makes it the first responder, which
// brings up the keyboard (see Keyboard); the driver types into the first responder.
class TextField : public Control {
 public:
  static constexpr const char* textDidChangeNotification = "UITextFieldTextDidChangeNotification";
  static constexpr const char* textDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
  static constexpr const char* textDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

  TextField();
  explicit TextField(Rect frame);
  ~TextField() override;
  static std::shared_ptr<TextField> make(Rect frame = {}) { return std::make_shared<TextField>(frame); }

  std::string className() const override { return "TextField"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  // The empty text until set; absent only when set so.
  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text) { text_ = std::move(text); }
  const std::optional<std::string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> placeholder) { placeholder_ = std::move(placeholder); }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = color; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure) { secure_ = secure; }
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode mode) { clearButtonMode_ = mode; }
  // Typing stops at this many bytes of text, so a runaway script cannot exhaust memory.
  static constexpr std::size_t maximumTextBytes = 64 * 1024;

  // The view that rides on top of the keyboard while this field is edited.
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

  // Not owned.
  std::weak_ptr<TextFieldDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

  bool isEditing() const { return editing_; }

  // First responder: becoming asks the delegate, takes the focus from the current first
  // responder and shows the keyboard (did-show posted each time a field takes the focus);
  // resigning asks the delegate and, when no other field takes over, hides the keyboard.
  bool canBecomeFirstResponder() const override { return isEnabled() && !isHidden(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override { return editing_; }
  void forceResignFirstResponder() override {
    if (editing_) endEditing(false);
  }

  // What the driver does while the field is the first responder: typing inserts at the end
  // (after the delegate agreed), the delete key removes the last character as a person sees
  // one (a letter with its accents, an emoji with its modifiers; the delegate is asked as for
  // typing, with an empty replacement), return asks the delegate and ends editing when an
  // action for editing-did-end-on-exit is registered.
  // Each answers whether the field took the input.
  bool insertText(const std::string& text);
  bool deleteBackward();
  bool pressReturn();
  // The clear button: empties the text when the delegate agrees.
  bool clear();

  // A tap makes an enabled field the first responder.
  void touchesEnded(const Touch& touch) override;

 private:
  void endEditing(bool keyboardStays);

  std::optional<std::string> text_ = std::string();
  std::optional<std::string> placeholder_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Left;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  bool secure_ = false;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> inputAccessoryView_;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
};

}  // namespace platform
