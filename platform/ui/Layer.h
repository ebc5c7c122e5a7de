#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Animation.h"

namespace platform {

// A view's layer, as far as animations go: animations are added under a key (a later one
// with the same key replaces the earlier), play for their duration on the main run loop's
// clock and are then removed. They change nothing of the view's own values.
class Layer {
 public:
  Layer();
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // `key` absent: the animation is added without a key and is never replaced.
  void addAnimation(std::shared_ptr<Animation> animation, std::optional<std::string> key);
  std::shared_ptr<Animation> animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  std::size_t animationCount() const;
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations();

 private:
  struct Running {
    std::optional<std::string> key;
    std::shared_ptr<Animation> animation;
    std::uint64_t identity;  // tells a re-added animation from its earlier run
  };
  using RunningList = std::vector<Running>;
  static void finish(const std::shared_ptr<RunningList>& running, std::uint64_t identity);
  void stop(const std::function<bool(const Running&)>& which);

  // Shared with the end timers, which hold it weakly: a layer gone takes its animations with it.
  std::shared_ptr<RunningList> running_;
  std::uint64_t nextIdentity_ = 1;
};

}  // namespace platform
