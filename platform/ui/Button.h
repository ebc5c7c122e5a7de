/*
 * Declares Button, a Control whose look comes from four maps keyed by control-state mask and from
 * a label and an image view it owns as subviews. Reading a value for a state goes through one
 * shared fallback in lookup. The current… accessors resolve against state(), which the overridden
 * setEnabled, setSelected and setHighlighted change before they refresh the subviews. The
 * edge-inset setters only store the new insets; they take effect the next time layoutSubviews
 * runs.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

enum class ButtonType { Custom = 0, RoundedRect = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

// A button: per-state image, background image, title and title colour. A state without a
// value of its own shows the normal state's.
class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom);
  Button(ButtonType type, Rect frame);
  static std::shared_ptr<Button> make(ButtonType type = ButtonType::Custom, Rect frame = {});

  std::string className() const override { return "Button"; }
  void describe(ViewDescription& description) const override;
  // The button's own describe already reports its title, image and background image.
  bool describesItsSubviews() const override { return true; }

  ButtonType buttonType() const { return type_; }

  // The state argument is a whole mask, so Highlighted|Selected is a key of its own, separate from
  // Highlighted and from Selected. Passing a null image, or no title or colour, removes the entry
  // for that mask.
  void setImage(ImagePtr image, unsigned state = ControlStateNormal);
  ImagePtr image(unsigned state = ControlStateNormal) const;
  void setBackgroundImage(ImagePtr image, unsigned state = ControlStateNormal);
  ImagePtr backgroundImage(unsigned state = ControlStateNormal) const;
  void setTitle(std::optional<std::string> title, unsigned state = ControlStateNormal);
  std::optional<std::string> title(unsigned state = ControlStateNormal) const;
  void setTitleColor(std::optional<Color> color, unsigned state = ControlStateNormal);
  std::optional<Color> titleColor(unsigned state = ControlStateNormal) const;

  // What the button shows in its current state.
  ImagePtr currentImage() const { return image(state()); }
  ImagePtr currentBackgroundImage() const { return backgroundImage(state()); }
  std::optional<std::string> currentTitle() const { return title(state()); }

  // The label and image view that show the current title and image.
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  // None of the inset setters lays the button out again. New insets apply at the next
  // layoutSubviews, which every refresh calls.
  void setContentEdgeInsets(EdgeInsets insets) { contentInsets_ = insets; }
  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(EdgeInsets insets) { titleInsets_ = insets; }
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(EdgeInsets insets) { imageInsets_ = insets; }
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
  bool showsTouchWhenHighlighted() const { return showsTouch_; }
  void setShowsTouchWhenHighlighted(bool shows) { showsTouch_ = shows; }

  void setEnabled(bool enabled) override;
  void setSelected(bool selected) override;
  void setHighlighted(bool highlighted) override;
  void layoutSubviews() override;
  // Resizes the button to its current background image, else image, keeping its origin.
  void sizeToFit();

 private:
  template <typename T>
  static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);
  void refresh();

  // The type is read in the constructor to choose the title's starting colour.
  ButtonType type_;
  std::map<unsigned, ImagePtr> images_;
  std::map<unsigned, ImagePtr> backgrounds_;
  // Entries are always stored engaged; the optional type exists so that lookup can return an empty
  // value.
  std::map<unsigned, std::optional<std::string>> titles_;
  std::map<unsigned, std::optional<Color>> titleColors_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
  bool adjustsImageWhenHighlighted_ = true;
  bool showsTouch_ = false;
};

}  // namespace platform
