#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class RunLoopTest : public testing::Test {
 protected:
  // The bound of a wait that ends once its condition holds: generous, as it costs nothing
  // when the test passes, and a busy machine may take long.
  static constexpr auto kLongWait = std::chrono::seconds(60);

  RunLoop& loop = RunLoop::main();
  std::vector<std::string> fired;
};

TEST_F(RunLoopTest, ManualClockFiresDueTimersInTimeOrderAndEqualTimesInSchedulingOrder) {
  loop.after(seconds(3), [&] { fired.push_back("c3"); });
  loop.after(seconds(1), [&] { fired.push_back("a1"); });
  loop.after(seconds(1), [&] { fired.push_back("b1"); });
  loop.after(seconds(5), [&] { fired.push_back("late"); });

  loop.advance(seconds(0.999));
  EXPECT_TRUE(fired.empty());
  loop.advance(seconds(2.001));
  EXPECT_EQ(fired, (std::vector<std::string>{"a1", "b1", "c3"}));
  EXPECT_EQ(loop.pendingTimerCount(), 1u);
}

TEST_F(RunLoopTest, TimersScheduledWhileAdvancingFireWithinTheSameAdvance) {
  const TimePoint start = loop.now();
  std::vector<double> times;
  loop.after(seconds(1), [&] {
    times.push_back(toSeconds(loop.now() - start));
    loop.after(seconds(1), [&] { times.push_back(toSeconds(loop.now() - start)); });
  });
  loop.advance(seconds(10));
  ASSERT_EQ(times.size(), 2u);
  EXPECT_DOUBLE_EQ(times[0], 1.0);
  EXPECT_DOUBLE_EQ(times[1], 2.0);
  EXPECT_DOUBLE_EQ(toSeconds(loop.now() - start), 10.0);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalUntilItInvalidatesItself) {
  int ticks = 0;
  loop.scheduleTimer(seconds(1), true, [&](Timer& timer) {
    if (++ticks == 300) timer.invalidate();
  });
  loop.advance(seconds(299.5));
  EXPECT_EQ(ticks, 299);
  loop.advance(seconds(1000));
  EXPECT_EQ(ticks, 300);
  EXPECT_EQ(loop.pendingTimerCount(), 0u);
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresAndAnotherTimerCanInvalidateIt) {
  auto victim = loop.after(seconds(2), [&] { fired.push_back("victim"); });
  loop.after(seconds(1), [&] { victim->invalidate(); });
  loop.advance(seconds(5));
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(victim->isValid());
}

TEST_F(RunLoopTest, TimerWithTargetKeepsItAliveForTheCallAndSkipsOnceItIsGone) {
  auto target = std::make_shared<int>(7);
  std::weak_ptr<int> watch = target;
  bool aliveDuringCall = false;
  loop.after(
      seconds(1), [&] { aliveDuringCall = !watch.expired(); }, std::weak_ptr<void>(target));
  auto gone = std::make_shared<int>(8);
  auto skipped = loop.after(
      seconds(1), [&] { fired.push_back("gone"); }, std::weak_ptr<void>(gone));
  gone.reset();
  loop.advance(seconds(1));
  EXPECT_TRUE(aliveDuringCall);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(skipped->isValid());
}

TEST_F(RunLoopTest, PostIsSafeFromOtherThreadsAndRunsInPostingOrder) {
  std::vector<int> order;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) loop.post([&] { ++done; });
    });
  }
  for (int i = 0; i < 5; ++i) loop.post([&order, i] { order.push_back(i); });
  for (auto& thread : threads) thread.join();
  // Both counts: the threads may finish posting before the five, which then stand last.
  EXPECT_TRUE(loop.runUntil([&] { return done == 1000 && order.size() == 5; }, kLongWait));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(RunLoopTest, RunReturnsOnQuitFromAnotherThreadAndRunUntilTimesOut) {
  std::thread stopper([&] { loop.post([&] { loop.quit(); }); });
  loop.run();
  stopper.join();
  EXPECT_FALSE(loop.runUntil([] { return false; }, std::chrono::milliseconds(20)));
}

TEST_F(RunLoopTest, AQuitAskedForInsideRunUntilEndsTheEnclosingRun) {
  loop.post([&] {
    loop.post([&] { loop.quit(); });
    EXPECT_FALSE(loop.runUntil([] { return false; }, std::chrono::milliseconds(50)));
    fired.push_back("inner ended");
  });
  loop.run();  // would never return if the inner wait took the quit
  EXPECT_EQ(fired, (std::vector<std::string>{"inner ended"}));
}

// A long wait nested in a turn sees the quit it leaves for the enclosing run, and ends for it.
TEST_F(RunLoopTest, AWaitInsideATurnSeesAQuitThatTheEnclosingRunTakes) {
  EXPECT_FALSE(loop.isQuitRequested());
  loop.post([&] {
    std::thread signal([&] { loop.post([&] { loop.quit(); }); });
    EXPECT_TRUE(loop.runUntil([&] { return loop.isQuitRequested(); }, kLongWait));
    signal.join();
    fired.push_back("inner ended");
  });
  loop.run();
  EXPECT_EQ(fired, (std::vector<std::string>{"inner ended"}));
  EXPECT_FALSE(loop.isQuitRequested()) << "taken by the run";
}

// A quit called straight from another thread (nothing posted with it) while a wait nested in a
// turn is asleep wakes that wait; the wait leaves the quit for the enclosing run, which takes it.
TEST_F(RunLoopTest, AQuitFromAnotherThreadWakesASleepingWaitInsideATurn) {
  std::mutex mutex;
  std::condition_variable changed;
  bool waitHasLooked = false;
  bool stopperSawTheWaitLook = false;
  std::thread stopper;
  bool ended = false;
  bool endedBeforeItsBound = false;
  bool quitLeftForTheRun = false;
  loop.post([&] {
    const auto began = std::chrono::steady_clock::now();
    // Started from inside the turn, so it cannot quit before the wait below runs the loop.
    stopper = std::thread([&] {
      std::unique_lock lock(mutex);
      stopperSawTheWaitLook = changed.wait_for(lock, kLongWait, [&] { return waitHasLooked; });
      lock.unlock();
      loop.quit();
    });
    ended = loop.runUntil(
        [&] {
          if (loop.isQuitRequested()) return true;
          // Not yet: from here on the wait has nothing to run and goes to sleep, so the
          // quit that follows finds it asleep or on its way there.
          {
            std::lock_guard lock(mutex);
            waitHasLooked = true;
          }
          changed.notify_all();
          return false;
        },
        kLongWait);
    endedBeforeItsBound = std::chrono::steady_clock::now() - began < kLongWait;
    quitLeftForTheRun = loop.isQuitRequested();
    fired.push_back("inner ended");
  });
  loop.run();  // would never return if the inner wait took the quit
  stopper.join();
  EXPECT_TRUE(stopperSawTheWaitLook);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(endedBeforeItsBound) << "the wait slept out its bound: the quit did not wake it";
  EXPECT_TRUE(quitLeftForTheRun);
  EXPECT_EQ(fired, (std::vector<std::string>{"inner ended"}));
  EXPECT_FALSE(loop.isQuitRequested()) << "taken by the run";
}

// A quit asked for from another thread while the wait's condition is looking, after it has
// found nothing yet, still wakes the wait: the quits are counted before the condition looks.
// The condition here makes that moment certain, as it quits through a thread it joins.
TEST_F(RunLoopTest, AQuitWhileTheConditionLooksWakesTheWait) {
  int looks = 0;
  const auto began = std::chrono::steady_clock::now();
  const bool ended = loop.runUntil(
      [&] {
        if (++looks > 1) return loop.isQuitRequested();
        std::thread([&] { loop.quit(); }).join();
        return false;
      },
      kLongWait);
  EXPECT_TRUE(ended);
  EXPECT_LT(std::chrono::steady_clock::now() - began, kLongWait) << "the wait slept out its bound";
  EXPECT_EQ(looks, 2);
  EXPECT_TRUE(loop.isQuitRequested()) << "left for a run";
}

// A quit the wait has seen once and does not end for (its condition does not watch for quits)
// lets it sleep again: it wakes for work, not over and over for the quit that is still pending.
TEST_F(RunLoopTest, AWaitThatIgnoresAPendingQuitSleepsUntilWorkArrives) {
  loop.quit();
  int looks = 0;
  bool posted = false;
  std::thread poster;
  const bool ended = loop.runUntil(
      [&] {
        ++looks;
        if (posted) return true;
        if (!poster.joinable()) {
          poster = std::thread([&] { loop.post([&] { posted = true; }); });
        }
        return false;
      },
      kLongWait);
  poster.join();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(loop.isQuitRequested()) << "left for a run";
  // Once after the first turn, once after the turn that ran the posted work: a wait woken by
  // the pending quit each time would look over and over until the post arrived.
  EXPECT_EQ(looks, 2);
}

// A task that runs the loop itself (a shell command waiting for replies) runs the tasks
// posted after it, those the same turn had already taken up included, each once and in order.
// The wait ends with the last of them, so where a turn ends (a slow machine spends its budget
// sooner) does not change the order.
TEST_F(RunLoopTest, ALoopRunInsideATaskRunsTheTasksPostedAfterIt) {
  bool lastHasRun = false;
  bool waited = false;
  loop.post([&] {
    fired.push_back("outer begins");
    waited = loop.runUntil([&] { return lastHasRun; }, kLongWait);
    fired.push_back("outer ends");
  });
  loop.post([&] { fired.push_back("first"); });
  loop.post([&] {
    fired.push_back("last");
    lastHasRun = true;
  });
  loop.pump();
  EXPECT_TRUE(waited);
  EXPECT_EQ(fired, (std::vector<std::string>{"outer begins", "first", "last", "outer ends"}));
}

// Posted tasks that each outlast a turn's budget, and a timer already due.
class RunLoopTurnTest : public RunLoopTest {
 protected:
  void SetUp() override {
    for (const char* name : {"task 1", "task 2"}) {
      loop.post([this, name] {
        std::this_thread::sleep_for(RunLoop::kTurnBudget + std::chrono::milliseconds(1));
        fired.push_back(name);
      });
    }
    loop.post([this] { fired.push_back("task 3"); });
    loop.after(Duration::zero(), [this] { fired.push_back("timer"); });
  }
};

TEST_F(RunLoopTurnTest, ATurnStopsStartingPostedTasksOnceItsBudgetIsSpentAndTimersGetTheirTurn) {
  EXPECT_TRUE(loop.runUntil([&] { return fired.size() == 4; }, kLongWait));
  EXPECT_EQ(fired, (std::vector<std::string>{"task 1", "timer", "task 2", "task 3"}));
}

TEST_F(RunLoopTurnTest, PumpRunsEveryPostedTask) {
  loop.pump();
  EXPECT_EQ(fired, (std::vector<std::string>{"task 1", "task 2", "task 3", "timer"}));
}

TEST_F(RunLoopTest, SteadyClockFiresTimersInRealTime) {
  loop.useSteadyClock();
  bool done = false;
  loop.after(std::chrono::milliseconds(10), [&] { done = true; });
  EXPECT_TRUE(loop.runUntil([&] { return done; }, kLongWait));
}

}  // namespace
