#include "screens/UtilityWidget.h"

namespace ombrix {

UtilityWidget::UtilityWidget(AlertCompleteBlock complete) : completeBlock_(std::move(complete)) {}

UtilityWidget::~UtilityWidget() = default;

void UtilityWidget::showAlertComplete(AlertCompleteBlock complete, std::optional<std::string> title,
                                      std::optional<std::string> message) {
  show(std::move(complete), std::move(title), std::move(message), "确定", {});
}

void UtilityWidget::showAlertComplete(AlertCompleteBlock complete, std::optional<std::string> title,
                                      std::optional<std::string> message, std::string buttonTiles) {
  show(std::move(complete), std::move(title), std::move(message), "取消", {std::move(buttonTiles)});
}

void UtilityWidget::show(AlertCompleteBlock complete, std::optional<std::string> title,
                         std::optional<std::string> message, std::string cancelButtonTitle,
                         std::vector<std::string> otherButtonTitles) {
  auto widget = std::make_shared<UtilityWidget>(std::move(complete));
  widget->self_ = widget;
  auto alert = platform::AlertView::make(std::move(title), std::move(message), widget, std::move(cancelButtonTitle),
                                         std::move(otherButtonTitles));
  alert->show();
}

void UtilityWidget::clickedButtonAtIndex(platform::AlertView&, int buttonIndex) {
  auto keep = self_;
  if (completeBlock_) completeBlock_(buttonIndex);
  release();
}

void UtilityWidget::didDismissWithButtonIndex(platform::AlertView&, int) { release(); }

void UtilityWidget::release() {
  completeBlock_ = nullptr;
  self_.reset();
}

void UtilityWidget::showNetLoadingStatusBar(const std::string&) {}
void UtilityWidget::showNetLoadCompleteStatusBar(const std::string&) {}
void UtilityWidget::removeNetLoadingStatusBar() {}
void UtilityWidget::showPromptViewInBottom(const std::shared_ptr<platform::View>&, double, std::function<void()>) {}
void UtilityWidget::removePromptViewInBottom() {}

}  // namespace ombrix
