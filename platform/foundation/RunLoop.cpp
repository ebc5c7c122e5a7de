#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace platform {

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

RunLoop::RunLoop() : clock_(std::make_shared<SteadyClock>()) {}

RunLoop::~RunLoop() = default;

void RunLoop::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(Posted{nextPostSequence_++, std::move(task)});
  }
  wake_.notify_all();
}

std::shared_ptr<Timer> RunLoop::after(Duration delay, std::function<void()> task,
                                      std::optional<std::weak_ptr<void>> target) {
  return scheduleTimer(
      delay, false, [task = std::move(task)](Timer&) { task(); }, std::move(target));
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Duration interval, bool repeats, Timer::Callback callback,
                                              std::optional<std::weak_ptr<void>> target) {
  if (interval < Duration::zero()) interval = Duration::zero();
  // A repeating timer with no interval would fire forever within one instant.
  if (repeats && interval == Duration::zero()) interval = std::chrono::milliseconds(1);
  auto timer = std::make_shared<Timer>(interval, repeats, std::move(callback), std::move(target));
  schedule(timer, now() + interval);
  return timer;
}

void RunLoop::schedule(const std::shared_ptr<Timer>& timer, TimePoint fireDate) {
  timer->fireDate_ = fireDate;
  timer->sequence_ = nextSequence_++;
  timers_.push(Entry{fireDate, timer->sequence_, timer});
  wake_.notify_all();
}

TimePoint RunLoop::now() const { return clock_->now(); }

bool RunLoop::runPostedTasks(std::optional<std::chrono::steady_clock::time_point> deadline, bool atLeastOne) {
  std::uint64_t postedSoFar = 0;
  {
    std::lock_guard lock(mutex_);
    postedSoFar = nextPostSequence_;
  }
  std::size_t ran = 0;
  for (;;) {
    if (deadline && (ran > 0 || !atLeastOne) && std::chrono::steady_clock::now() >= *deadline) break;
    std::function<void()> task;
    {
      // One at a time: a task that runs the loop (a nested `runUntil`) takes the next ones
      // itself, in posting order, and what it took is not run again here.
      std::lock_guard lock(mutex_);
      if (posted_.empty() || posted_.front().sequence >= postedSoFar) break;
      task = std::move(posted_.front().task);
      posted_.pop_front();
    }
    ++ran;
    task();
  }
  return ran > 0;
}

std::optional<TimePoint> RunLoop::nextFireDate() {
  while (!timers_.empty()) {
    const Entry& top = timers_.top();
    // Entries of invalidated timers, and stale entries of rescheduled ones, are dropped lazily.
    if (top.timer->isValid() && top.sequence == top.timer->sequence_) return top.fireDate;
    timers_.pop();
  }
  return std::nullopt;
}

bool RunLoop::fireNextTimer(TimePoint limit) {
  const auto next = nextFireDate();
  if (!next || *next > limit) return false;
  auto timer = timers_.top().timer;
  timers_.pop();
  timer->fire();
  if (timer->isValid() && timer->repeats()) schedule(timer, timer->fireDate_ + timer->interval_);
  return true;
}

void RunLoop::pump() { turn(std::nullopt); }

void RunLoop::turn(std::optional<std::chrono::steady_clock::time_point> deadline) {
  runPostedTasks(deadline);
  // Fire only what was due when this turn began, so a timer that keeps rescheduling itself
  // into the past cannot starve posted work.
  const TimePoint limit = now();
  std::size_t budget = timers_.size();
  while (budget-- > 0 && fireNextTimer(limit)) {
  }
  runPostedTasks(deadline, false);
}

void RunLoop::waitForWork(std::optional<TimePoint> realDeadline, std::optional<std::uint64_t> quitsSeen) {
  std::unique_lock lock(mutex_);
  // Without `quitsSeen` (a `run`) a pending quit ends the sleep; with it (a `runUntil`) only a
  // quit asked for since, so that a wait whose condition ignores quits does not spin on one.
  auto ready = [this, quitsSeen] {
    return !posted_.empty() || (quitsSeen ? quitCount_ != *quitsSeen : quitRequested_);
  };
  if (ready()) return;
  std::optional<std::chrono::steady_clock::time_point> until = realDeadline;
  if (!clock_->isManual()) {
    if (auto next = nextFireDate()) until = until ? std::min(*until, *next) : *next;
  }
  if (until) {
    wake_.wait_until(lock, *until, ready);
  } else {
    wake_.wait(lock, ready);
  }
}

void RunLoop::run() {
  for (;;) {
    turn(std::chrono::steady_clock::now() + kTurnBudget);
    {
      std::lock_guard lock(mutex_);
      if (quitRequested_) {
        quitRequested_ = false;
        return;
      }
    }
    waitForWork(std::nullopt, std::nullopt);
  }
}

bool RunLoop::runUntil(const std::function<bool()>& done, Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Counted before `done` looks, so that a quit from another thread after it has looked
    // still wakes the wait below.
    std::uint64_t quitsSeen = 0;
    {
      std::lock_guard lock(mutex_);
      quitsSeen = quitCount_;
    }
    turn(std::chrono::steady_clock::now() + kTurnBudget);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A quit is meant for the innermost `run`; it stays pending for that run to take, and
    // only wakes this wait, so that a `done` watching `isQuitRequested` ends it at once.
    waitForWork(deadline, quitsSeen);
  }
}

void RunLoop::quit() {
  {
    std::lock_guard lock(mutex_);
    quitRequested_ = true;
    ++quitCount_;
  }
  wake_.notify_all();
}

bool RunLoop::isQuitRequested() const {
  std::lock_guard lock(mutex_);
  return quitRequested_;
}

void RunLoop::useManualClock() {
  reset();
  clock_ = std::make_shared<ManualClock>();
}

void RunLoop::useSteadyClock() {
  reset();
  clock_ = std::make_shared<SteadyClock>();
}

void RunLoop::advance(Duration by) {
  auto* manual = dynamic_cast<ManualClock*>(clock_.get());
  if (manual == nullptr) return;
  const TimePoint target = manual->now() + std::max(by, Duration::zero());
  runPostedTasks();
  for (;;) {
    const auto next = nextFireDate();
    if (!next || *next > target) break;
    manual->set(std::max(manual->now(), *next));
    fireNextTimer(target);
    runPostedTasks();
  }
  manual->set(target);
  runPostedTasks();
}

void RunLoop::reset() {
  decltype(timers_) dropped;
  timers_.swap(dropped);
  while (!dropped.empty()) {
    dropped.top().timer->invalidate();
    dropped.pop();
  }
  std::deque<Posted> droppedTasks;
  {
    std::lock_guard lock(mutex_);
    droppedTasks.swap(posted_);
    quitRequested_ = false;
  }
  // droppedTasks die here, outside the lock: their captures may post again.
}

std::size_t RunLoop::pendingTimerCount() const {
  auto copy = timers_;
  std::size_t count = 0;
  while (!copy.empty()) {
    const Entry& top = copy.top();
    if (top.timer->isValid() && top.sequence == top.timer->sequence_) ++count;
    copy.pop();
  }
  return count;
}

}  // namespace platform
