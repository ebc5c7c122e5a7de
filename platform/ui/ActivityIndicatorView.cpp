/*
 * Gives the spinner its natural square size by style, starts it hidden and deaf to touches, and
 * ties its visibility to the animating flag and the hides-when-stopped setting; its description
 * tells only whether it spins.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/ViewDescription.h"

namespace platform {
namespace {

// The phone's spinner sizes: 37 points for the large style, 20 for the others.
Rect naturalFrame(ActivityIndicatorViewStyle style) {
  // WhiteLarge gives a 37 by 37 frame at the origin; White and Gray give 20 by 20.
  const Float side = style == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
  return Rect(0, 0, side, side);
}

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : ActivityIndicatorView(naturalFrame(style), style) {}

ActivityIndicatorView::ActivityIndicatorView(Rect frame, ActivityIndicatorViewStyle style) : View(frame), style_(style) {
  setHidden(true);
  setUserInteractionEnabled(false);
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // While stopped the setting applies at once (false shows the spinner); while animating,
  // visibility waits for stopAnimating.
  if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::describe(ViewDescription& description) const {
  description.addWord(animating_ ? "spinning" : "still");
}

}  // namespace platform
