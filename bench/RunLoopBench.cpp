// Throughput of the main run loop: posted tasks and timers on the manual clock.
#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"

using namespace platform;

// Measures how fast the main run loop's class gets through batches of posted tasks, and how fast
// it fires timers on its manual clock. Each iteration posts a batch, then runs it all with one
// pump or one advance of the clock.
static void postedTasks(benchmark::State& state) {
  RunLoop loop;
  const auto batch = state.range(0);
  long long done = 0;
  for (auto _ : state) {
    for (long long i = 0; i < batch; ++i) loop.post([&] { ++done; });
    loop.pump();
  }
  benchmark::DoNotOptimize(done);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(postedTasks)->Arg(1)->Arg(1000);

static void timersOnManualClock(benchmark::State& state) {
  RunLoop loop;
  loop.useManualClock();
  const auto batch = state.range(0);
  long long fired = 0;
  for (auto _ : state) {
    // The delays go from 0 to 9.6 seconds (i % 97 reaches at most 96). All of them are shorter
    // than the 10-second advance, so every timer in the batch fires within that advance.
    for (long long i = 0; i < batch; ++i) loop.after(seconds(static_cast<double>(i % 97) / 10.0), [&] { ++fired; });
    loop.advance(seconds(10));
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(timersOnManualClock)->Arg(1000);
