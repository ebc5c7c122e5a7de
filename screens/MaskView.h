#pragma once
#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace ombrix {

// An overlay over a whole view, with a colour or a content view, that a touch takes away.
// A view holds at most one mask shown by these operations (tag `maskTag`).
class MaskView : public platform::View {
 public:
  static constexpr int maskTag = 890;

  using View::View;

  std::string className() const override { return "MaskView"; }

  // The forms of showing a mask over `view`; each does nothing when `view` or a view
  // inside it already carries `maskTag`. `removeMask` runs when a touch takes the mask away.
  static void showMaskInView(platform::View& view, platform::Color backgroundColor, std::function<void()> removeMask);
  // With a button on the mask: touches on the mask then do nothing.
  static void showMaskInView(platform::View& view, platform::Color backgroundColor,
                             std::shared_ptr<platform::Button> iKnowBtn, std::function<void()> removeMask);
  // Of the given size, from the view's top-left corner.
  static void showMaskInView(platform::View& view, platform::Color backgroundColor, platform::Size size,
                             std::function<void()> removeMask);
  // Showing `maskView` (made as large as the mask) instead of a colour.
  static void showMaskInView(platform::View& view, std::shared_ptr<platform::View> maskView,
                             std::function<void()> removeMask);
  // Takes away every mask directly in `view`, whatever its tag, without their callbacks.
  static void removeMaskInView(platform::View& view);

  const std::function<void()>& removeMaskBlock() const { return removeMaskBlock_; }
  void setRemoveMaskBlock(std::function<void()> block) { removeMaskBlock_ = std::move(block); }
  const std::shared_ptr<platform::Button>& iKnowBtn() const { return iKnowBtn_; }
  void setIKnowBtn(std::shared_ptr<platform::Button> button) { iKnowBtn_ = std::move(button); }

  // A touch takes the mask away (without a button) and goes no further.
  void touchesBegan(const platform::Touch& touch) override;
  void touchesEnded(const platform::Touch& touch) override;

 private:
  // A new mask over `view`, unless the view already has one.
  static std::shared_ptr<MaskView> makeFor(platform::View& view);
  static void finish(platform::View& view, const std::shared_ptr<MaskView>& mask, std::function<void()> removeMask);

  std::function<void()> removeMaskBlock_;
  std::shared_ptr<platform::Button> iKnowBtn_;
};

}  // namespace ombrix
