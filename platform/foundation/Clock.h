#pragma once
#include <atomic>
#include <chrono>

namespace platform {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

// A duration from a number of seconds, as the app's documents give them (2.0, 0.3, 300).
Duration seconds(double value);
double toSeconds(Duration value);

// Where the run loop reads the time: the steady clock in the app, a manual clock in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  virtual bool isManual() const { return false; }
};

class SteadyClock final : public Clock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

// Time that moves only when told to. The run loop's `advance` moves it and fires the
// timers that fall due on the way.
class ManualClock final : public Clock {
 public:
  TimePoint now() const override { return TimePoint(Duration(ticks_.load())); }
  bool isManual() const override { return true; }
  void set(TimePoint value) { ticks_.store(value.time_since_epoch().count()); }

 private:
  // Starts well away from zero so that "no time yet" never looks like a real instant.
  std::atomic<Duration::rep> ticks_{std::chrono::duration_cast<Duration>(std::chrono::hours(1)).count()};
};

}  // namespace platform
