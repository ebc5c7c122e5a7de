#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ombrix {

class CheckBoxButton;

// Told after every tap on a check-box button, once the new state is shown.
class CheckBoxButtonDelegate {
 public:
  virtual ~CheckBoxButtonDelegate() = default;
  virtual void clickBtn(CheckBoxButton& /*button*/) {}
};

// A two-state image button. A tap flips the state between 0 and 1, shows the new state's
// image as the normal background and then tells the delegate, which reads the new state.
// The two images come from the button's backgrounds when it is made: the highlighted one
// for state 1 (`selectImage`), the normal one for state 0 (`unSelectImage`).
class CheckBoxButton : public platform::Button {
 public:
  // Made by an interface file: set up once the file's properties are applied.
  CheckBoxButton();
  // Made in code: set up at once, from the backgrounds it has (none yet).
  explicit CheckBoxButton(platform::Rect frame);
  static std::shared_ptr<CheckBoxButton> make(platform::Rect frame = {});

  std::string className() const override { return "CheckBoxButton"; }

  // Initial state 0, the two images from the backgrounds, and the tap action.
  void initButton();

  // 0 off, 1 on; any other value is stored and shows nothing new.
  std::int32_t checkState() const { return checkState_; }
  void setCheckState(std::int32_t checkState);

  // Not owned.
  std::shared_ptr<CheckBoxButtonDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CheckBoxButtonDelegate> delegate) { delegate_ = std::move(delegate); }

  const platform::ImagePtr& selectImage() const { return selectImage_; }
  void setSelectImage(platform::ImagePtr image) { selectImage_ = std::move(image); }
  const platform::ImagePtr& unSelectImage() const { return unSelectImage_; }
  void setUnSelectImage(platform::ImagePtr image) { unSelectImage_ = std::move(image); }

  // The image of a state: 1 sets `selectImage`, 0 `unSelectImage`, other states are
  // ignored. What is shown is not refreshed.
  void setImageForCheckState(platform::ImagePtr image, std::int32_t checkState);

  // The button's own tap action (touch up inside).
  void clickBtn(platform::Object& sender);

  void didLoadFromInterface() override;

 private:
  std::int32_t checkState_ = 0;
  std::weak_ptr<CheckBoxButtonDelegate> delegate_;
  platform::ImagePtr selectImage_;
  platform::ImagePtr unSelectImage_;
  std::optional<ActionToken> tapAction_;
};

}  // namespace ombrix
