#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace platform {

class ViewController;

// A window: the root of a view tree. The application keeps the windows made visible and
// knows the key window, which takes the keyboard and the app's notices.
class Window : public View {
 public:
  Window();
  explicit Window(Rect frame);
  static std::shared_ptr<Window> make(Rect frame) { return std::make_shared<Window>(frame); }

  std::string className() const override { return "Window"; }
  void describe(ViewDescription& description) const override;

  // Setting a root controller puts its view in the window, filling it, in place of the old one.
  std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<ViewController> controller);

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;

  // Window levels: alerts stand above normal windows.
  double windowLevel() const { return windowLevel_; }
  void setWindowLevel(double level) { windowLevel_ = level; }

 private:
  std::shared_ptr<ViewController> rootViewController_;
  double windowLevel_ = 0;
};

}  // namespace platform
