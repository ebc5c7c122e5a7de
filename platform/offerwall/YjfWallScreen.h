#pragma once
#include <memory>

#include "platform/offerwall/NetworkWallScreen.h"

namespace platform {

// What the YJF wall screen tells its delegate, on the main run loop.
class YjfWallScreenDelegate {
 public:
  virtual ~YjfWallScreenDelegate() = default;
  // Status 1: the wall has its offers; any other: it could not get them.
  virtual void yjfWallDidOpen(int /*status*/) {}
  virtual void yjfWallDidClose() {}
};

// The YJF network's wall, a screen the app presents itself. Once on screen it tells its
// delegate whether it got its offers; closing it tells the delegate too.
class YjfWallScreen : public NetworkWallScreen {
 public:
  explicit YjfWallScreen(std::weak_ptr<YjfWallScreenDelegate> delegate);

  std::string className() const override { return "YjfWallScreen"; }
  void viewDidAppear(bool animated) override;

 private:
  std::weak_ptr<YjfWallScreenDelegate> delegate_;
  bool openReported_ = false;
};

}  // namespace platform
