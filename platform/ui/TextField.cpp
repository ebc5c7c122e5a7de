#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

namespace {

// The length in bytes of the last UTF-8 character of `text` (1 for a stray byte).
std::size_t lastCharacterLength(const std::string& text) {
  std::size_t length = 0;
  const Utf8View characters(text);
  for (auto it = characters.begin(); it != characters.end(); ++it) length = it.byteLength();
  return length;
}

}  // namespace

TextField::TextField() : TextField(Rect{}) {}

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField() {
  // A field that goes while it holds the focus takes the keyboard with it, quietly: nobody
  // should hear from an object in the middle of its destruction.
  if (editing_ && Application::sharedApplication().firstResponder() == nullptr) Keyboard::reset();
}

bool TextField::becomeFirstResponder() {
  if (editing_) return true;
  if (!canBecomeFirstResponder()) return false;
  auto self = std::static_pointer_cast<TextField>(shared_from_this());
  if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;

  auto& application = Application::sharedApplication();
  if (auto current = application.firstResponder(); current && current.get() != this) {
    if (auto field = std::dynamic_pointer_cast<TextField>(current)) {
      // Another field hands over: the keyboard stays up.
      if (auto delegate = field->delegate_.lock(); delegate && !delegate->textFieldShouldEndEditing(*field)) return false;
      field->endEditing(true);
    } else if (!current->resignFirstResponder()) {
      return false;
    }
  }
  editing_ = true;
  application.setFirstResponder(self);
  if (auto delegate = delegate_.lock()) delegate->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidBegin);
  NotificationCenter::defaultCenter().post(textDidBeginEditingNotification, this);
  if (editing_) Keyboard::show(inputAccessoryView_.get());
  return true;
}

bool TextField::resignFirstResponder() {
  if (!editing_) return true;
  auto self = shared_from_this();
  if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldEndEditing(*this)) return false;
  endEditing(false);
  return true;
}

void TextField::endEditing(bool keyboardStays) {
  auto self = shared_from_this();
  editing_ = false;
  auto& application = Application::sharedApplication();
  if (application.firstResponder().get() == this) application.setFirstResponder(nullptr);
  if (auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidEnd);
  NotificationCenter::defaultCenter().post(textDidEndEditingNotification, this);
  if (!keyboardStays && application.firstResponder() == nullptr) Keyboard::hide();
}

bool TextField::insertText(const std::string& inserted) {
  if (!editing_ || inserted.empty()) return false;
  auto self = shared_from_this();
  const std::string current = text_.value_or("");
  if (current.size() + inserted.size() > maximumTextBytes) return false;
  if (auto delegate = delegate_.lock(); delegate && !delegate->shouldChangeCharacters(*this, current.size(), 0, inserted)) {
    return false;
  }
  text_ = current + inserted;
  sendActionsForControlEvents(ControlEventEditingChanged);
  NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
  return true;
}

bool TextField::deleteBackward() {
  if (!editing_) return false;
  auto self = shared_from_this();
  const std::string current = text_.value_or("");
  const std::size_t length = lastCharacterLength(current);
  if (length == 0) return false;
  const std::size_t location = current.size() - length;
  if (auto delegate = delegate_.lock(); delegate && !delegate->shouldChangeCharacters(*this, location, length, "")) {
    return false;
  }
  text_ = current.substr(0, location);
  sendActionsForControlEvents(ControlEventEditingChanged);
  NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
  return true;
}

bool TextField::pressReturn() {
  if (!editing_) return false;
  auto self = shared_from_this();
  bool answer = true;
  if (auto delegate = delegate_.lock()) answer = delegate->textFieldShouldReturn(*this);
  if (answer && actionCount(ControlEventEditingDidEndOnExit) > 0) {
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
    resignFirstResponder();
  }
  return answer;
}

bool TextField::clear() {
  auto self = shared_from_this();
  if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldClear(*this)) return false;
  text_ = std::string();
  sendActionsForControlEvents(ControlEventEditingChanged);
  return true;
}

void TextField::touchesEnded(const Touch& touch) {
  auto self = shared_from_this();
  Control::touchesEnded(touch);
  if (isEnabled() && pointInside(convertPointFrom(touch.locationInWindow, nullptr))) becomeFirstResponder();
}

void TextField::describe(ViewDescription& description) const {
  const std::string shown = text_.value_or("");
  if (secure_) {
    // Dots in place of the characters; the field is still found by what was typed.
    std::string dots;
    for (std::size_t i = 0, n = decodeUtf8(shown).size(); i < n; ++i) dots += "•";
    description.addWord("\"" + dots + "\"");
    description.addFindableText(text_);
  } else {
    description.addText(shown);
  }
  if (shown.empty() && placeholder_) {
    description.addText("placeholder", placeholder_);
  } else {
    description.addFindableText(placeholder_);
  }
  if (editing_) description.addWord("editing");
  Control::describe(description);
}

}  // namespace platform
