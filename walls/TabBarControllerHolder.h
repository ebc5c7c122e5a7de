#pragma once
#include <memory>

namespace platform {
class TabBarController;
}

namespace ombrix {

// What the wall manager needs of the application delegate: the tab bar controller every
// wall is presented over. The application delegate (in the screens) adopts it, so the
// walls reach it through the shared application without depending on the screens.
class TabBarControllerHolder {
 public:
  virtual ~TabBarControllerHolder() = default;
  virtual std::shared_ptr<platform::TabBarController> tabBarController() const = 0;
};

}  // namespace ombrix
