#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class Label;
class Window;

// The screen an advertising network's client shows as its wall: the network's name, the
// user id the network was given and a close button. Presented over a controller, or (the
// YouMi way) laid over the application's front window.
class NetworkWallScreen : public ViewController {
 public:
  NetworkWallScreen(std::string networkName, std::optional<std::string> userId);

  std::string className() const override { return "NetworkWallScreen"; }
  void loadView() override;

  const std::string& networkName() const { return networkName_; }
  const std::optional<std::string>& userId() const { return userId_; }
  std::shared_ptr<Label> titleLabel();
  std::shared_ptr<Label> userLabel();
  std::shared_ptr<Button> closeButton();

  // Presents the screen modally over `controller`; false when that cannot be done (no
  // controller, or it already presents another screen).
  bool presentOver(const std::shared_ptr<ViewController>& controller, bool animated);
  // Lays the screen over `window` as its topmost view; false without a window.
  bool showInWindow(const std::shared_ptr<Window>& window);
  // Presented, or laid over a window.
  bool isShowing() const;

  // Runs once, after the screen has gone.
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  // What the close button does: the screen goes away, then the close callback runs.
  void close();

 private:
  std::string networkName_;
  std::optional<std::string> userId_;
  std::weak_ptr<View> rootView_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> userLabel_;
  std::shared_ptr<Button> closeButton_;
  std::function<void()> onClose_;
};

}  // namespace platform
