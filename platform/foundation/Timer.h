#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Clock.h"

namespace platform {

class RunLoop;

// A one-shot or repeating timer on a run loop (NSTimer, a delayed call). Made by
// RunLoop::scheduleTimer / RunLoop::after; fires on the run loop's thread only.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Callback = std::function<void(Timer&)>;

  Timer(Duration interval, bool repeats, Callback callback, std::optional<std::weak_ptr<void>> target);

  // Stops the timer; a timer may invalidate itself from its own callback.
  void invalidate();
  bool isValid() const { return valid_; }
  bool repeats() const { return repeats_; }
  Duration interval() const { return interval_; }
  TimePoint fireDate() const { return fireDate_; }

 private:
  friend class RunLoop;
  void fire();

  Duration interval_;
  bool repeats_;
  Callback callback_;
  // A timer with a target fires only while the target lives, and keeps it alive for the call.
  std::optional<std::weak_ptr<void>> target_;
  bool valid_ = true;
  TimePoint fireDate_{};
  std::uint64_t sequence_ = 0;
};

}  // namespace platform
