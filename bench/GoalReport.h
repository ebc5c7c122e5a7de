#pragma once
// Goals a benchmark program checks after its runs: each compares what was measured for a
// subject with its baseline measured in the same run (or with a fixed limit), and the report
// prints the figure beside its goal. Programs link `ombrix_bench_main`, whose main runs the
// benchmarks, prints the goals, and exits with 1 when one was missed.
#include <string>

namespace ombrix::bench {

enum class Measure {
  cpuTime,   // CPU time per iteration
  realTime,  // wall time per iteration
  counter,   // a user counter of the benchmark, named in `counter`
};

struct Goal {
  std::string title;     // what the goal is about, printed first
  std::string subject;   // benchmark name of what is measured
  std::string baseline;  // benchmark name of the baseline; empty: `limit` is absolute
  double limit = 1.0;    // the largest acceptable ratio (or value, without a baseline)
  Measure measure = Measure::cpuTime;
  std::string counter;   // the counter read for Measure::counter
  std::string unit;      // printed after an absolute value; an absolute time's unit ("ms", "us", "ns")
};

// Registers a goal; returns true so that it can initialise a namespace-scope constant.
bool addGoal(Goal goal);

}  // namespace ombrix::bench
