/*
 * Implements a button that keeps separate images, background images, titles and title colours for
 * each control-state mask, and shows whichever one its current state resolves to. Every setter and
 * every change of enabled, selected or highlighted ends in refresh. refresh pushes the resolved
 * image and title into the image view and label the button owns, then lays both out again. lookup
 * holds the single fallback order that all four kinds of value share.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ViewDescription.h"

namespace platform {

Button::Button(ButtonType type) : Button(type, Rect{}) {}

Button::Button(ButtonType type, Rect frame)
    : Control(frame), type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>()) {
  titleLabel_->setFont(Font::boldSystemFont(15));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  // A Custom button starts with a white title and every other type with a fixed blue-grey. A
  // colour stored with setTitleColor replaces this starting colour at the next refresh.
  titleLabel_->setTextColor(type == ButtonType::Custom ? Color::white() : Color::rgba(0.2f, 0.3f, 0.5f, 1));
  setBackgroundColor(std::nullopt);
  addSubview(imageView_);
  addSubview(titleLabel_);
}

std::shared_ptr<Button> Button::make(ButtonType type, Rect frame) { return std::make_shared<Button>(type, frame); }

// An entry for the whole mask wins first. Otherwise the Selected, Highlighted and Disabled entries
// are tried in that order, each only when the state has that bit, and Normal comes last. Example:
// state Highlighted|Selected (5) with entries only for Selected and Normal yields Selected's
// value. State Disabled (2) with entries only for Highlighted and Normal yields Normal's value.
template <typename T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
  if (auto it = values.find(state); it != values.end()) return it->second;
  // Highlighted while selected falls back to selected, then to normal.
  if ((state & ControlStateSelected) != 0) {
    if (auto it = values.find(ControlStateSelected); it != values.end()) return it->second;
  }
  if ((state & ControlStateHighlighted) != 0) {
    if (auto it = values.find(ControlStateHighlighted); it != values.end()) return it->second;
  }
  if ((state & ControlStateDisabled) != 0) {
    if (auto it = values.find(ControlStateDisabled); it != values.end()) return it->second;
  }
  if (auto it = values.find(ControlStateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

// Setting no value for a state clears it, so the state shows the normal state's again.
void Button::setImage(ImagePtr image, unsigned state) {
  if (image) images_[state] = std::move(image);
  else images_.erase(state);
  refresh();
}

ImagePtr Button::image(unsigned state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(ImagePtr image, unsigned state) {
  if (image) backgrounds_[state] = std::move(image);
  else backgrounds_.erase(state);
  refresh();
}

ImagePtr Button::backgroundImage(unsigned state) const { return lookup(backgrounds_, state).value_or(nullptr); }

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  if (title) titles_[state] = std::move(title);
  else titles_.erase(state);
  refresh();
}

// The map holds optionals, so lookup returns an optional of an optional; value_or flattens a miss
// into no title.
std::optional<std::string> Button::title(unsigned state) const { return lookup(titles_, state).value_or(std::nullopt); }

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  if (color) titleColors_[state] = color;
  else titleColors_.erase(state);
  refresh();
}

std::optional<Color> Button::titleColor(unsigned state) const {
  return lookup(titleColors_, state).value_or(std::nullopt);
}

void Button::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  refresh();
}

void Button::setSelected(bool selected) {
  Control::setSelected(selected);
  refresh();
}

void Button::setHighlighted(bool highlighted) {
  Control::setHighlighted(highlighted);
  refresh();
}

void Button::refresh() {
  imageView_->setImage(currentImage());
  titleLabel_->setText(currentTitle());
  // If neither this state nor any of its fallbacks has a colour, the label keeps whatever colour
  // it already had.
  if (auto color = titleColor(state())) titleLabel_->setTextColor(*color);
  layoutSubviews();
}

void Button::layoutSubviews() {
  const Rect area = bounds();
  const Size imageSize = imageView_->image() ? imageView_->image()->size() : Size{};
  // The image keeps its natural size and is centred in the bounds, then moved by left minus right
  // and top minus bottom insets. Example: bounds of 100 by 40 at the origin, a 20 by 20 image and
  // no insets give the frame (40, 10, 20, 20).
  imageView_->setFrame(Rect(area.midX() - imageSize.width / 2 + imageInsets_.left - imageInsets_.right,
                            area.midY() - imageSize.height / 2 + imageInsets_.top - imageInsets_.bottom,
                            imageSize.width, imageSize.height));
  // The label fills the bounds less both the content insets and the title insets; the content
  // insets do not move the image.
  titleLabel_->setFrame(Rect(area.origin.x + contentInsets_.left + titleInsets_.left,
                             area.origin.y + contentInsets_.top + titleInsets_.top,
                             area.size.width - contentInsets_.left - contentInsets_.right - titleInsets_.left - titleInsets_.right,
                             area.size.height - contentInsets_.top - contentInsets_.bottom - titleInsets_.top - titleInsets_.bottom));
}

void Button::sizeToFit() {
  ImagePtr source = currentBackgroundImage();
  if (!source) source = currentImage();
  // When the current state resolves to neither a background image nor an image, the frame is left
  // unchanged.
  if (!source) return;
  Rect f = frame();
  f.size = source->size();
  setFrame(f);
}

void Button::describe(ViewDescription& description) const {
  // The title and both images come from the current state, and the control then adds its own
  // disabled and selected words.
  if (auto title = currentTitle()) description.addText(title);
  if (auto image = currentImage()) description.addImage("image", image);
  if (auto background = currentBackgroundImage()) description.addImage("background", background);
  Control::describe(description);
}

}  // namespace platform
