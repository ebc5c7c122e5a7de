#include "screens/CheckBoxButton.h"

namespace ombrix {

CheckBoxButton::CheckBoxButton() : Button(platform::ButtonType::Custom) {}

CheckBoxButton::CheckBoxButton(platform::Rect frame) : Button(platform::ButtonType::Custom, frame) { initButton(); }

std::shared_ptr<CheckBoxButton> CheckBoxButton::make(platform::Rect frame) {
  return std::make_shared<CheckBoxButton>(frame);
}

void CheckBoxButton::didLoadFromInterface() {
  Button::didLoadFromInterface();
  initButton();
}

void CheckBoxButton::initButton() {
  setCheckState(0);
  setImageForCheckState(backgroundImage(platform::ControlStateHighlighted), 1);
  setImageForCheckState(backgroundImage(platform::ControlStateNormal), 0);
  // One tap action however often the button is set up, as a target and action registered
  // twice count once. The sender is this button; the control keeps itself alive while its
  // actions run.
  if (tapAction_) return;
  tapAction_ = addTarget(platform::ControlEventTouchUpInside, [](platform::Control& sender) {
    if (auto* button = dynamic_cast<CheckBoxButton*>(&sender)) button->clickBtn(sender);
  });
}

void CheckBoxButton::setCheckState(std::int32_t checkState) {
  checkState_ = checkState;
  platform::ImagePtr image;
  if (checkState == 0) {
    image = unSelectImage_;
  } else if (checkState == 1) {
    image = selectImage_;
  } else {
    return;
  }
  if (image) setBackgroundImage(image, platform::ControlStateNormal);
}

void CheckBoxButton::setImageForCheckState(platform::ImagePtr image, std::int32_t checkState) {
  if (checkState == 1) {
    selectImage_ = std::move(image);
  } else if (checkState == 0) {
    unSelectImage_ = std::move(image);
  }
}

void CheckBoxButton::clickBtn(platform::Object&) {
  setCheckState(checkState_ == 0 ? 1 : 0);
  if (auto listener = delegate()) listener->clickBtn(*this);
}

}  // namespace ombrix
