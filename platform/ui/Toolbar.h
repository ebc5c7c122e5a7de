#pragma once
#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace platform {

enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

// A bar of items, laid out left to right: flexible spaces share the width left over by the
// other items. Each item that is not a space gets a button child (or its custom view), so a
// tap at its place presses it.
class Toolbar : public View {
 public:
  Toolbar();
  explicit Toolbar(Rect frame);
  static std::shared_ptr<Toolbar> make(Rect frame = {}) { return std::make_shared<Toolbar>(frame); }

  std::string className() const override { return "Toolbar"; }

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style) { barStyle_ = style; }
  bool isTranslucent() const { return translucent_ || barStyle_ == BarStyle::BlackTranslucent; }
  void setTranslucent(bool translucent) { translucent_ = translucent; }
  const std::optional<Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color) { tintColor_ = color; }

  // The view standing for the item at `index` (none for spaces).
  std::shared_ptr<View> viewForItem(std::size_t index) const;

  void layoutSubviews() override;

 private:
  std::vector<std::shared_ptr<BarButtonItem>> items_;
  std::vector<std::shared_ptr<View>> itemViews_;  // parallel to items_; null for spaces
  BarStyle barStyle_ = BarStyle::Default;
  bool translucent_ = false;
  std::optional<Color> tintColor_;
};

}  // namespace platform
