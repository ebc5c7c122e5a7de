/*
 * Declares the bar item, a shared object that holds what one slot of a bar shows: an optional
 * title, an image, a style, an optional system item or a custom view, plus its enabled flag, tag,
 * width and action. The static factories are the usual way to make one, and they set only what
 * their kind needs. press is the one member that does more than store or return a value. It
 * returns without doing anything for a disabled item, for a flexible or fixed space, or for an
 * item that has no action.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Object.h"

namespace platform {

class View;

enum class BarButtonSystemItem { Done = 0, Cancel = 1, Edit = 2, Save = 3, Add = 4, FlexibleSpace = 5, FixedSpace = 6 };
enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

// An item of a toolbar or a navigation bar: a titled or image button, a space, or a custom
// view. Its action runs when the item is pressed.
class BarButtonItem : public Object {
 public:
  using Action = std::function<void(BarButtonItem&)>;

  BarButtonItem() = default;
  static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style, Action action = {});
  static std::shared_ptr<BarButtonItem> withImage(ImagePtr image, BarButtonItemStyle style, Action action = {});
  static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = {});
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
  // A flexible space gets no action, and press returns early for any space whether or not it has
  // one.
  static std::shared_ptr<BarButtonItem> flexibleSpace() { return withSystemItem(BarButtonSystemItem::FlexibleSpace); }

  std::string className() const override { return "BarButtonItem"; }

  // When this optional is empty, no title was ever set; withImage, withSystemItem and
  // withCustomView all leave it empty.
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image) { image_ = std::move(image); }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style) { style_ = style; }
  // This stays empty unless the item was made by withSystemItem or flexibleSpace.
  std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
  bool isSpace() const;
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  float width() const { return width_; }
  void setWidth(float width) { width_ = width; }

  // This is true whenever a non-empty action is stored, even if the item is disabled and press
  // would not run it.
  bool hasAction() const { return static_cast<bool>(action_); }
  void setAction(Action action) { action_ = std::move(action); }
  // What a tap on the item does: runs the action while enabled. Spaces do nothing.
  void press();

 private:
  std::optional<std::string> title_;
  ImagePtr image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> systemItem_;
  std::shared_ptr<View> customView_;
  bool enabled_ = true;
  int tag_ = 0;
  float width_ = 0;
  Action action_;
};

}  // namespace platform
