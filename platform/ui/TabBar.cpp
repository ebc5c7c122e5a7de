/*
 * Keeps one TabBarButton per item, laid out in equal-width columns. A touch ending on a button
 * calls tapAt with that button's index, which forwards to the owner's callback. Buttons hold the
 * bar weakly and keep a fixed index, so setItems rebuilds them only when the count changes and
 * otherwise just relabels them.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Application.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

namespace {

// One tab's button: a touch that ends on it selects its tab.
class TabBarButton : public View {
 public:
  TabBarButton(std::weak_ptr<TabBar> bar, std::size_t index) : bar_(std::move(bar)), index_(index) {}
  std::string className() const override { return "TabBarButton"; }
  void touchesEnded(const Touch&) override {
    auto self = shared_from_this();  // the tap may rebuild the bar's buttons
    if (auto bar = bar_.lock()) bar->tapAt(index_);
  }

 private:
  std::weak_ptr<TabBar> bar_;
  std::size_t index_;
};

}  // namespace

TabBar::TabBar()
    : TabBar(Rect(0, Application::mainScreenBounds().size.height - defaultHeight, Application::mainScreenBounds().size.width,
                  defaultHeight)) {}

TabBar::TabBar(Rect frame) : View(frame) {}

void TabBar::setItems(std::vector<TabBarItem> items) {
  items_ = std::move(items);
  // The buttons stay as long as the number of tabs does; only their names change.
  if (buttons_.size() != items_.size()) {
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    // Buttons keep a weak reference to the bar, so setItems must be called on a bar owned by a
    // shared_ptr for shared_from_this to work.
    auto self = std::static_pointer_cast<TabBar>(shared_from_this());
    for (std::size_t i = 0; i < items_.size(); ++i) {
      auto button = std::make_shared<TabBarButton>(self, i);
      buttons_.push_back(button);
      addSubview(button);
    }
  }
  // An item without a title gets an empty label.
  for (std::size_t i = 0; i < items_.size(); ++i) buttons_[i]->setAccessibilityLabel(items_[i].title().value_or(""));
  layoutSubviews();
}

std::shared_ptr<View> TabBar::buttonAt(std::size_t index) const {
  return index < buttons_.size() ? buttons_[index] : nullptr;
}

void TabBar::tapAt(std::size_t index) {
  // An out-of-range index, or no callback set, does nothing.
  if (index >= items_.size() || !onTap_) return;
  auto self = shared_from_this();
  // Copied so the running callback survives if it calls setOnTap and replaces onTap_.
  auto onTap = onTap_;
  onTap(index);
}

void TabBar::layoutSubviews() {
  if (buttons_.empty()) return;
  // Example: a bar 320 wide with 4 buttons gives columns 80 wide at x 0, 80, 160 and 240.
  const Float width = bounds().size.width / static_cast<Float>(buttons_.size());
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setFrame(Rect(width * static_cast<Float>(i), 0, width, bounds().size.height));
  }
}

void TabBar::describe(ViewDescription& description) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& title = items_[i].title();
    // Example: titles Home and Mail with index 1 selected give the words [Home] and [*Mail]; an
    // untitled tab shows its index.
    std::string tab = i == selectedIndex_ ? "[*" : "[";
    tab += title ? printableText(*title) : std::to_string(i);
    tab += ']';
    description.addWord(tab);
  }
}

}  // namespace platform
