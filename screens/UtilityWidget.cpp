/*
 * Provides alerts whose answers reach a completion, plus two overlays added to the application's
 * first window. Each alert gets a fresh UtilityWidget as its delegate, which holds itself through
 * self_ until an answer or dismissal calls release. The loading strip and the bottom prompt are
 * found again by their tags, so the show, complete and remove calls for each work on whatever view
 * carries that tag. Timed steps are posted to the main run loop.
 */
#include "screens/UtilityWidget.h"

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "screens/AnimationAddition.h"
#include "screens/GeometryAddition.h"

namespace ombrix {

UtilityWidget::UtilityWidget(AlertCompleteBlock complete) : completeBlock_(std::move(complete)) {}

UtilityWidget::~UtilityWidget() = default;

void UtilityWidget::showAlertComplete(AlertCompleteBlock complete, std::optional<std::string> title,
                                      std::optional<std::string> message) {
  // With a single button, the cancel button "确定" is index 0.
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
  // This self-reference is what keeps the widget alive once show returns, until release breaks it.
  widget->self_ = widget;
  auto alert = platform::AlertView::make(std::move(title), std::move(message), widget, std::move(cancelButtonTitle),
                                         std::move(otherButtonTitles));
  alert->show();
}

void UtilityWidget::clickedButtonAtIndex(platform::AlertView&, int buttonIndex) {
  // The local copy keeps this object alive until the method returns, since release drops what may
  // be its last owner.
  auto keep = self_;
  if (completeBlock_) completeBlock_(buttonIndex);
  release();
}

// After clickedButtonAtIndex this repeats release on an already cleared block and pointer, which
// changes nothing.
void UtilityWidget::didDismissWithButtonIndex(platform::AlertView&, int) { release(); }

void UtilityWidget::release() {
  // Dropping the completion first frees what it captured even if something else still holds the
  // widget.
  completeBlock_ = nullptr;
  self_.reset();
}

namespace {

constexpr double kSlideDuration = 0.25;
constexpr double kStripRemovalDelay = 2.0;

// The overlays go in the application's first window, which need not be the key window.
std::shared_ptr<platform::Window> firstWindow() {
  // With no windows this yields null, and each overlay operation then skips its view work.
  auto windows = platform::Application::sharedApplication().windows();
  return windows.empty() ? nullptr : windows.front();
}

// Slides the prompt down by its own height, out of view, then removes it and runs `done`.
void slideOut(const std::shared_ptr<platform::View>& prompt, std::function<void()> done) {
  platform::View::animateWithDuration(
      kSlideDuration,
      [prompt] { prompt->setTransform(platform::AffineTransform::makeTranslation(0, height(*prompt))); },
      [prompt, done = std::move(done)](bool) {
        prompt->removeFromSuperview();
        if (done) done();
      });
}

}  // namespace

void UtilityWidget::showNetLoadingStatusBar(const std::string& text) {
  // The status bar is hidden even when the function returns next without showing a strip.
  platform::Application::sharedApplication().setStatusBarHidden(true);
  auto window = firstWindow();
  // A strip that is already shown blocks a second one, and its text is not replaced.
  if (!window || window->viewWithTag(loadingStripTag)) return;

  // A fixed 320 by 20 frame at the window's top, where the hidden status bar was.
  auto strip = platform::View::make(platform::Rect(0, 0, 320, 20));
  strip->setBackgroundColor(platform::Color::black());
  strip->setOpaque(false);
  strip->setTag(loadingStripTag);

  auto indicator = std::make_shared<platform::ActivityIndicatorView>(platform::Rect(28, 8, 4, 4),
                                                                     platform::ActivityIndicatorViewStyle::White);
  indicator->startAnimating();
  strip->addSubview(indicator);

  auto label = platform::Label::make(platform::Rect(50, 0, 290, 20));
  label->setBackgroundColor(platform::Color::black());
  label->setOpaque(false);
  label->setTextColor(platform::Color::white());
  label->setFont(platform::Font::systemFont(12));
  label->setText(text);
  strip->addSubview(label);

  window->addSubview(strip);
}

void UtilityWidget::showNetLoadCompleteStatusBar(const std::string& text) {
  auto window = firstWindow();
  // Without a strip nothing is updated, yet the timed removal below is still scheduled.
  if (auto strip = window ? window->viewWithTag(loadingStripTag) : nullptr) {
    platform::Application::sharedApplication().setStatusBarHidden(true);
    for (const auto& child : strip->subviews()) {
      if (auto indicator = std::dynamic_pointer_cast<platform::ActivityIndicatorView>(child)) {
        indicator->stopAnimating();
      } else if (auto label = std::dynamic_pointer_cast<platform::Label>(child)) {
        label->setText(text);
      }
    }
  }
  // After 2 seconds the timer removes whatever carries the tag then, including a strip shown again
  // in the meantime, and brings the status bar back.
  platform::RunLoop::main().after(platform::seconds(kStripRemovalDelay), [] { removeNetLoadingStatusBar(); });
}

void UtilityWidget::removeNetLoadingStatusBar() {
  if (auto window = firstWindow()) {
    if (auto strip = window->viewWithTag(loadingStripTag)) strip->removeFromSuperview();
  }
  platform::Application::sharedApplication().setStatusBarHidden(false);
}

void UtilityWidget::showPromptViewInBottom(const std::shared_ptr<platform::View>& promptView, double delayRemove,
                                           std::function<void()> complete) {
  if (!promptView) return;
  auto window = firstWindow();
  // Without a window the prompt keeps its frame and is never added, but its slide-out is still
  // scheduled.
  if (window) setBottom(*promptView, bottom(*window));
  // From where the centre lies when the prompt sits just below the window, up to where it is.
  const platform::Point below{centerX(*promptView), bottom(*promptView) + height(*promptView) * 0.5f};
  addAnimationFromPosition(*promptView, below, promptView->center());
  if (window) window->addSubview(promptView);

  // Whole seconds: the fraction of the delay is dropped.
  const double wholeSeconds = std::isfinite(delayRemove) ? std::trunc(delayRemove) : 0.0;
  platform::RunLoop::main().after(platform::seconds(wholeSeconds),
                                  [promptView, complete = std::move(complete)] { slideOut(promptView, complete); });
}

void UtilityWidget::removePromptViewInBottom() {
  auto window = firstWindow();
  if (!window) return;
  // Only a view tagged bottomPromptTag is found, and it slides out with no completion.
  if (auto prompt = window->viewWithTag(bottomPromptTag)) slideOut(prompt, nullptr);
}

}  // namespace ombrix
