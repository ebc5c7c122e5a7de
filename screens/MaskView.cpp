/*
 * Overlays a view with a MaskView covering its bounds. Each public entry point asks makeFor for a
 * new mask, which is refused when the tag is already present; it then styles the mask and hands it
 * to finish, which sets the callback and tag and adds the mask as a subview. A touch on a mask
 * without a button runs the callback and then removes the mask. removeMaskInView removes masks by
 * type, skipping callbacks.
 */
#include "screens/MaskView.h"

#include "screens/GeometryAddition.h"

namespace ombrix {

std::shared_ptr<MaskView> MaskView::makeFor(platform::View& view) {
  // Any view carrying the tag blocks a new mask, even one that is not a MaskView.
  if (view.viewWithTag(maskTag)) return nullptr;
  // The new mask's frame is the view's bounds, so it covers the view from its top-left corner.
  return std::make_shared<MaskView>(view.bounds());
}

void MaskView::finish(platform::View& view, const std::shared_ptr<MaskView>& mask, std::function<void()> removeMask) {
  mask->setRemoveMaskBlock(std::move(removeMask));
  // Setting the tag here lets the next makeFor refuse a second mask on the same view.
  mask->setTag(maskTag);
  view.addSubview(mask);
}

void MaskView::showMaskInView(platform::View& view, platform::Color backgroundColor, std::function<void()> removeMask) {
  auto mask = makeFor(view);
  if (!mask) return;
  mask->setBackgroundColor(backgroundColor);
  finish(view, mask, std::move(removeMask));
}

void MaskView::showMaskInView(platform::View& view, platform::Color backgroundColor,
                              std::shared_ptr<platform::Button> iKnowBtn, std::function<void()> removeMask) {
  auto mask = makeFor(view);
  if (!mask) return;
  mask->setBackgroundColor(backgroundColor);
  mask->setIKnowBtn(iKnowBtn);
  finish(view, mask, std::move(removeMask));
  // The button is added after the mask is in place, so it sits on top of it.
  if (iKnowBtn) mask->addSubview(iKnowBtn);
}

void MaskView::showMaskInView(platform::View& view, platform::Color backgroundColor, platform::Size size,
                              std::function<void()> removeMask) {
  auto mask = makeFor(view);
  if (!mask) return;
  // setSize keeps the origin, so the mask grows from the view's top-left corner.
  setSize(*mask, size);
  mask->setBackgroundColor(backgroundColor);
  finish(view, mask, std::move(removeMask));
}

void MaskView::showMaskInView(platform::View& view, std::shared_ptr<platform::View> maskView,
                              std::function<void()> removeMask) {
  auto mask = makeFor(view);
  if (!mask) return;
  if (maskView) {
    // The content view takes the mask's bounds and fills it.
    maskView->setBounds(mask->bounds());
    mask->addSubview(maskView);
  }
  finish(view, mask, std::move(removeMask));
}

void MaskView::removeMaskInView(platform::View& view) {
  // A copy: removing changes the list.
  const auto children = view.subviews();
  for (const auto& child : children) {
    // Only direct subviews of type MaskView are removed, whatever their tag, and their callbacks
    // do not run.
    if (std::dynamic_pointer_cast<MaskView>(child)) child->removeFromSuperview();
  }
}

void MaskView::touchesBegan(const platform::Touch&) {
  // With a button present, touches on the mask do nothing.
  if (iKnowBtn_) return;
  // The callback may drop the last other owner of the mask's parent or of the mask.
  auto keep = shared_from_this();
  if (removeMaskBlock_) {
    // The callback is called through a copy, so the callable stays alive even if it replaces
    // removeMaskBlock_.
    auto block = removeMaskBlock_;
    block();
  }
  // Removal comes after the callback, so the callback still sees the mask in its parent.
  removeFromSuperview();
}

void MaskView::touchesEnded(const platform::Touch&) {}

}  // namespace ombrix
