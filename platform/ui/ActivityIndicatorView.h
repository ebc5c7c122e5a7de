/*
 * Declares a spinner view with three styles that keeps only an animating flag and a
 * hides-when-stopped setting, from which startAnimating, stopAnimating and setHidesWhenStopped
 * derive its hidden state.
 */
#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace platform {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinner. Nothing spins: it keeps whether it is animating, and by default it is hidden
// whenever it is not.
class ActivityIndicatorView : public View {
 public:
  // With no style given it is White, so the frame is 20 points square.
  explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
  ActivityIndicatorView(Rect frame, ActivityIndicatorViewStyle style);
  static std::shared_ptr<ActivityIndicatorView> make(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White) {
    return std::make_shared<ActivityIndicatorView>(style);
  }

  std::string className() const override { return "ActivityIndicatorView"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  ActivityIndicatorViewStyle style() const { return style_; }
  // Only the style changes; the frame chosen at construction stays as it was.
  void setStyle(ActivityIndicatorViewStyle style) { style_ = style; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

 private:
  ActivityIndicatorViewStyle style_;
  bool animating_ = false;
  // True by default, so a new spinner stays hidden until startAnimating.
  bool hidesWhenStopped_ = true;
};

}  // namespace platform
