#include "platform/foundation/Timer.h"

namespace platform {

Timer::Timer(Duration interval, bool repeats, Callback callback, std::optional<std::weak_ptr<void>> target)
    : interval_(interval), repeats_(repeats), callback_(std::move(callback)), target_(std::move(target)) {}

void Timer::invalidate() {
  valid_ = false;
  // Free what the callback captured now rather than whenever the loop drops its entry.
  // Not while it runs: fire() keeps a copy for that.
  callback_ = nullptr;
}

void Timer::fire() {
  if (!valid_) return;
  std::shared_ptr<void> keepTargetAlive;
  if (target_) {
    keepTargetAlive = target_->lock();
    if (!keepTargetAlive) {
      invalidate();
      return;
    }
  }
  auto self = shared_from_this();
  if (!repeats_) valid_ = false;
  auto callback = callback_;  // survives an invalidate() from inside the call
  if (callback) callback(*this);
  if (!repeats_) callback_ = nullptr;
}

}  // namespace platform
