#include "platform/ui/TextField.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

namespace {

// The length in bytes of the last character of `text` as the delete key takes it: a grapheme
// cluster (ICU's character boundaries), so that a letter goes with its combining marks and an
// emoji with its modifiers, its joined parts or the other half of its flag; an ill-formed
// sequence goes as the one replacement character it reads as.
std::size_t lastCharacterLength(const std::string& text) {
  if (text.empty()) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UText, decltype(&utext_close)> utf8(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status), &utext_close);
  const std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> characters(
      ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
  if (U_SUCCESS(status)) ubrk_setUText(characters.get(), utf8.get(), &status);
  if (U_FAILURE(status)) return 1;
  // Boundaries are byte offsets of the UTF-8 text.
  ubrk_last(characters.get());
  const std::int32_t start = ubrk_previous(characters.get());
  if (start < 0 || static_cast<std::size_t>(start) >= text.size()) return 1;
  return text.size() - static_cast<std::size_t>(start);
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
