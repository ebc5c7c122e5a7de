#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

namespace platform {

// The main run loop: every line of app code runs on it. Work reaches it from any thread
// through `post`; delayed calls and timers run on it, timed by its clock.
class RunLoop {
 public:
  // The process's main run loop, bound to the thread that first asks for it.
  static RunLoop& main();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Safe from any thread: runs `task` on the loop's thread at its next turn, in posting order.
  void post(std::function<void()> task);

  // A one-shot delayed call (performSelector:afterDelay:, dispatch_after).
  std::shared_ptr<Timer> after(Duration delay, std::function<void()> task,
                               std::optional<std::weak_ptr<void>> target = std::nullopt);
  // A timer firing after `interval`, and every `interval` after that when it repeats.
  std::shared_ptr<Timer> scheduleTimer(Duration interval, bool repeats, Timer::Callback callback,
                                       std::optional<std::weak_ptr<void>> target = std::nullopt);

  // The posted work one turn of `run` or `runUntil` starts before it lets due timers (and
  // so input) have their turn; what is left runs at the next turn, in posting order.
  static constexpr Duration kTurnBudget = std::chrono::milliseconds(5);

  // Runs until `quit`, turn by turn.
  void run();
  // Runs until `done` answers true (true) or `timeout` of real time has passed (false).
  // A quit asked for meanwhile, from any thread, is left for the enclosing `run`; it wakes
  // the wait, so that a `done` that watches `isQuitRequested` ends it at once.
  bool runUntil(const std::function<bool()>& done, Duration timeout);
  // Runs what is ready now (every posted task, due timers) without waiting.
  void pump();
  // Makes the innermost `run` return; safe from any thread.
  void quit();
  // Whether a quit waits for the innermost `run` to take it, so that a long wait nested in a
  // turn (a `runUntil` of its own) can end early for it. Safe from any thread.
  bool isQuitRequested() const;

  // Time.
  TimePoint now() const;
  const Clock& clock() const { return *clock_; }
  bool isManualClock() const { return clock_->isManual(); }
  // Tests: time moves only through `advance` from now on. Pending timers are dropped.
  void useManualClock();
  // Back to the steady clock. Pending timers are dropped.
  void useSteadyClock();
  // Manual clock only: moves time by `by`, firing every timer that falls due on the way in
  // time order (equal times in scheduling order), also timers scheduled while advancing.
  void advance(Duration by);

  // Tests: forgets every pending timer and posted task.
  void reset();
  std::size_t pendingTimerCount() const;

 private:
  struct Entry {
    TimePoint fireDate;
    std::uint64_t sequence;
    std::shared_ptr<Timer> timer;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.fireDate != b.fireDate ? a.fireDate > b.fireDate : a.sequence > b.sequence;
    }
  };

  void schedule(const std::shared_ptr<Timer>& timer, TimePoint fireDate);
  // Posted tasks, then the timers due, then the tasks those posted. With a deadline, posted
  // tasks stop once it has passed (at least one runs).
  void turn(std::optional<std::chrono::steady_clock::time_point> deadline);
  // Runs the tasks posted so far, each taken from the queue only as it starts, so that a task
  // that turns the loop itself runs those behind it; with a deadline, stops once it has
  // passed (after the first task when `atLeastOne`), leaving the rest at the queue's front.
  bool runPostedTasks(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt,
                      bool atLeastOne = true);
  // Fires the earliest valid timer due at or before `limit`; false when there is none.
  bool fireNextTimer(TimePoint limit);
  std::optional<TimePoint> nextFireDate();
  // Sleeps until work is posted, the next timer is due (steady clock), `realDeadline` passes
  // or a quit wakes it: for `run` a pending one, for `runUntil` (given `quitsSeen`, the count
  // it saw) one asked for since.
  void waitForWork(std::optional<TimePoint> realDeadline, std::optional<std::uint64_t> quitsSeen);

  std::shared_ptr<Clock> clock_;
  std::priority_queue<Entry, std::vector<Entry>, Later> timers_;
  std::uint64_t nextSequence_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  struct Posted {
    std::uint64_t sequence;
    std::function<void()> task;
  };
  std::deque<Posted> posted_;
  std::uint64_t nextPostSequence_ = 0;
  bool quitRequested_ = false;
  // Every quit asked for, taken or not: how a wait tells a new quit from one it has seen.
  std::uint64_t quitCount_ = 0;
};

}  // namespace platform
