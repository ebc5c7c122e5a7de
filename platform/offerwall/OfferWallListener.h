#pragma once
#include <memory>

namespace platform {

class ViewController;

// Answers the controller over which the walls are presented.
class OfferWallListener {
 public:
  virtual ~OfferWallListener() = default;
  // nullptr when there is none to offer (a stopped client answers so).
  virtual std::shared_ptr<ViewController> wallPresentingController() = 0;
};

}  // namespace platform
