#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace platform {

enum class BarMetrics { Default = 0, LandscapePhone = 1 };

// The bar on top of a navigation controller: the items of the controllers on its stack
// (the top one shown), a tint colour and a background image. It has no drawing of its own;
// `drawRect` runs the process-wide drawing hook when one is set, so that an app-side
// addition can replace the bar's drawing.
class NavigationBar : public View {
 public:
  static constexpr Float defaultHeight = 44;

  NavigationBar();
  explicit NavigationBar(Rect frame);

  std::string className() const override { return "NavigationBar"; }
  void describe(ViewDescription& description) const override;

  // The appearance proxy's background image: every bar without one of its own shows it.
  static void setAppearanceBackgroundImage(ImagePtr image, BarMetrics metrics = BarMetrics::Default);
  static ImagePtr appearanceBackgroundImage(BarMetrics metrics = BarMetrics::Default);
  // The drawing hook for every bar whose class does not draw itself; empty: none.
  using DrawHook = std::function<void(NavigationBar&, Rect)>;
  static void setDrawHook(DrawHook hook);
  static bool hasDrawHook();
  // Tests: forget the appearance and the hook.
  static void resetAppearance();

  ImagePtr backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
  void setBackgroundImage(ImagePtr image, BarMetrics metrics = BarMetrics::Default);
  // The image shown: the bar's own, else the appearance's.
  ImagePtr effectiveBackgroundImage() const;
  // The image drawn by the drawing hook, if it drew one.
  const ImagePtr& drawnImage() const { return drawnImage_; }
  void drawImage(ImagePtr image) { drawnImage_ = std::move(image); }

  const std::optional<Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color) { tintColor_ = color; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent) { translucent_ = translucent; }

  // Classes that draw themselves are left alone by the hook.
  virtual bool drawsItself() const { return false; }
  // Draws the bar: runs the hook (when this class does not draw itself). Called when the
  // bar comes into a window or its items change, and by whoever renders it.
  virtual void drawRect(Rect rect);
  int drawCount() const { return drawCount_; }

  // The items of the stack, the top one last.
  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
  std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
  std::shared_ptr<NavigationItem> backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

 protected:
  void didMoveToWindow() override;

 private:
  std::map<BarMetrics, ImagePtr> backgroundImages_;
  ImagePtr drawnImage_;
  std::optional<Color> tintColor_;
  bool translucent_ = false;
  std::vector<std::shared_ptr<NavigationItem>> items_;
  int drawCount_ = 0;
};

}  // namespace platform
