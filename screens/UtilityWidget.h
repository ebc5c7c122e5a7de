#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"

namespace ombrix {

// The completion of an alert: the index of the tapped button, counted from 0 (the cancel
// button first).
using AlertCompleteBlock = std::function<void(long)>;

// Alerts that hand the tapped button to a completion, and two passing overlays of the
// first window (a loading strip where the status bar is, a prompt sliding in at the
// bottom). Everything is a class operation on the main run loop.
//
// An instance exists only as the delegate of one shown alert: it owns itself from the
// moment the alert is shown until the alert is answered (or taken down), then lets go of
// itself and of its completion. Nothing here keeps the alert.
class UtilityWidget : public platform::AlertViewDelegate {
 public:
  // Tags of the overlays in the first window.
  static constexpr int loadingStripTag = 888;
  static constexpr int bottomPromptTag = 889;

  // One button, "确定" (index 0).
  static void showAlertComplete(AlertCompleteBlock complete, std::optional<std::string> title,
                                std::optional<std::string> message);
  // "取消" (index 0) and `buttonTiles` (index 1).
  static void showAlertComplete(AlertCompleteBlock complete, std::optional<std::string> title,
                                std::optional<std::string> message, std::string buttonTiles);

  // The loading strip: shown (the status bar hidden) over the first window, then given a
  // final text with its indicator stopped, and removed 2 seconds after that.
  static void showNetLoadingStatusBar(const std::string& text);
  static void showNetLoadCompleteStatusBar(const std::string& text);
  static void removeNetLoadingStatusBar();

  // The bottom prompt: slides up onto the bottom of the first window, stays `delayRemove`
  // seconds (whole seconds: the fraction is dropped), slides down, is removed, and then
  // `complete` runs. Only a prompt its caller tagged `bottomPromptTag` can be taken away
  // early with `removePromptViewInBottom`.
  static void showPromptViewInBottom(const std::shared_ptr<platform::View>& promptView, double delayRemove,
                                     std::function<void()> complete);
  static void removePromptViewInBottom();

  explicit UtilityWidget(AlertCompleteBlock complete);
  ~UtilityWidget() override;

  const AlertCompleteBlock& completeBlock() const { return completeBlock_; }
  void setCompleteBlock(AlertCompleteBlock complete) { completeBlock_ = std::move(complete); }

  // The alert's answer.
  void clickedButtonAtIndex(platform::AlertView& alertView, int buttonIndex) override;
  void didDismissWithButtonIndex(platform::AlertView& alertView, int buttonIndex) override;

 private:
  static void show(AlertCompleteBlock complete, std::optional<std::string> title, std::optional<std::string> message,
                   std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles);
  // Ends the instance's life once nothing of the current call needs it.
  void release();

  AlertCompleteBlock completeBlock_;
  std::shared_ptr<UtilityWidget> self_;
};

}  // namespace ombrix
