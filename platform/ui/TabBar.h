#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace platform {

// The row of tabs at the bottom of a tab bar controller: one button per item, side by side.
// A tap on a button reports its index to the owner.
class TabBar : public View {
 public:
  static constexpr Float defaultHeight = 49;

  TabBar();
  explicit TabBar(Rect frame);

  std::string className() const override { return "TabBar"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  const std::vector<TabBarItem>& items() const { return items_; }
  void setItems(std::vector<TabBarItem> items);
  std::size_t selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(std::size_t index) { selectedIndex_ = index; }
  // The button of the tab at `index`, for tests and the driver.
  std::shared_ptr<View> buttonAt(std::size_t index) const;

  void setOnTap(std::function<void(std::size_t)> onTap) { onTap_ = std::move(onTap); }
  // What a tap on the tab at `index` does.
  void tapAt(std::size_t index);

  void layoutSubviews() override;

 private:
  std::vector<TabBarItem> items_;
  std::vector<std::shared_ptr<View>> buttons_;
  std::size_t selectedIndex_ = 0;
  std::function<void(std::size_t)> onTap_;
};

}  // namespace platform
