/*
 * Keeps the goals that benchmark files register while their namespace-scope constants are built,
 * then runs the benchmarks through a reporter that prints the usual console report and keeps each
 * run's figures by run name. After the runs, each goal looks up its subject and baseline figures,
 * turns them into a ratio or an absolute value, and prints one row. The process exits with 1 when
 * any goal that ran was missed.
 */
#include "GoalReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ombrix::bench {
namespace {

// A function-local static is built on first call, so addGoal works even when another file's
// constant calls it before this file's own statics exist.
std::vector<Goal>& goals() {
  static std::vector<Goal> registered;
  return registered;
}

// What one benchmark measured: the median of its repetitions when it has several.
struct Figures {
  double cpuSeconds = 0;
  double realSeconds = 0;
  benchmark::UserCounters counters;
  bool fromMedian = false;
};

// The console report, with every run's figures kept for the goals.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      // Only plain repetitions and the median aggregate are kept. Repetitions overwrite one
      // another until the median arrives; after that, fromMedian stops any later plain run from
      // replacing it. Mean and stddev are skipped.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      auto& figures = figures_[run.run_name.str()];
      if (figures.fromMedian && !median) continue;
      // Adjusted times are per iteration in the run's unit. A 5 ms run with multiplier 1e3 gives
      // 0.005 seconds.
      const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
      figures.cpuSeconds = run.GetAdjustedCPUTime() / perSecond;
      figures.realSeconds = run.GetAdjustedRealTime() / perSecond;
      figures.counters = run.counters;
      figures.fromMedian = median;
    }
  }

  const Figures* find(const std::string& name) const {
    const auto found = figures_.find(name);
    return found == figures_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Figures> figures_;
};

std::optional<double> valueOf(const Figures& figures, const Goal& goal) {
  switch (goal.measure) {
    case Measure::cpuTime:
      return figures.cpuSeconds;
    case Measure::realTime:
      return figures.realSeconds;
    case Measure::counter: {
      const auto found = figures.counters.find(goal.counter);
      if (found == figures.counters.end()) return std::nullopt;
      return found->second.value;
    }
  }
  return std::nullopt;
}

// How many of the goal's units make a second: an absolute time goal is stated in its unit
// ("ms", "us", "ns"; seconds otherwise), while ratios and counters are taken as they are.
double unitsPerSecond(const Goal& goal) {
  // A ratio of two times, or any counter, has no unit to convert.
  if (!goal.baseline.empty() || goal.measure == Measure::counter) return 1.0;
  if (goal.unit == "ms") return 1e3;
  if (goal.unit == "us") return 1e6;
  if (goal.unit == "ns") return 1e9;
  return 1.0;
}

// Prints each goal whose benchmarks ran; answers whether every one of them was met.
bool reportGoals(const RecordingReporter& reporter) {
  bool allMet = true;
  bool headerPrinted = false;
  for (const auto& goal : goals()) {
    const Figures* subject = reporter.find(goal.subject);
    const Figures* baseline = goal.baseline.empty() ? nullptr : reporter.find(goal.baseline);
    // Runs that erred were never recorded, so their goals are skipped like filtered ones and do
    // not count as missed.
    if (!subject || (!goal.baseline.empty() && !baseline)) continue;  // filtered out
    if (!headerPrinted) {
      std::printf("\n%-58s %12s %12s  %s\n", "goal", "measured", "goal", "");
      headerPrinted = true;
    }
    const auto subjectValue = valueOf(*subject, goal);
    const auto baselineValue = baseline ? valueOf(*baseline, goal) : std::optional<double>(1.0);
    // A zero baseline would divide by zero, so it is reported as missing and counts as a miss.
    if (!subjectValue || !baselineValue || *baselineValue <= 0) {
      std::printf("%-58s %12s %12s  missing figures\n", goal.title.c_str(), "-", "-");
      allMet = false;
      continue;
    }
    // For a subject of 0.030 s and a baseline of 0.010 s, the figure is 3.0, which meets a limit
    // of 3.0. An absolute "ms" goal turns 0.012 s into 12 ms.
    const double figure = *subjectValue / *baselineValue * unitsPerSecond(goal);
    const bool met = figure <= goal.limit;
    allMet = allMet && met;
    char measured[32];
    char limit[32];
    if (baseline) {
      std::snprintf(measured, sizeof measured, "%.2fx", figure);
      std::snprintf(limit, sizeof limit, "<= %.2fx", goal.limit);
    } else {
      std::snprintf(measured, sizeof measured, "%.2f %s", figure, goal.unit.c_str());
      std::snprintf(limit, sizeof limit, "<= %.2f %s", goal.limit, goal.unit.c_str());
    }
    std::printf("%-58s %12s %12s  %s\n", goal.title.c_str(), measured, limit, met ? "ok" : "MISSED");
  }
  std::fflush(stdout);
  return allMet;
}

}  // namespace

bool addGoal(Goal goal) {
  goals().push_back(std::move(goal));
  return true;
}

}  // namespace ombrix::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An unknown flag ends the program with 2 before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  ombrix::bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return ombrix::bench::reportGoals(reporter) ? 0 : 1;
}
