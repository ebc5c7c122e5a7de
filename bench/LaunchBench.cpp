// The launch to the tasks tab's rows, beside a trivial program linked with the same
// libraries: each run is a child process whose CPU time and peak memory the kernel reports.
// The app launches in a home of its own that an untimed first launch has set up, as every
// launch but the very first finds it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GoalReport.h"
#include "TemporaryHome.h"

extern char** environ;

namespace {

struct ChildUsage {
  double cpuMilliseconds = 0;
  double peakMegabytes = 0;
  bool succeeded = false;
};

// Runs `program` to its end in the app home `home`. The app's server address points at a
// port where nothing listens, so that no server on this machine takes part in what is measured.
ChildUsage runChild(const std::string& program, const std::filesystem::path& home) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.rfind("OMBRIX_SERVER_URL=", 0) != 0 && variable.rfind("OMBRIX_HOME=", 0) != 0) {
      environment.push_back(variable);
    }
  }
  environment.emplace_back("OMBRIX_SERVER_URL=http://127.0.0.1:9");
  environment.emplace_back("OMBRIX_HOME=" + home.string());
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};

  ChildUsage usage;
  pid_t child = 0;
  if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return usage;
  int status = 0;
  rusage resources{};
  if (wait4(child, &status, 0, &resources) != child) return usage;
  const auto milliseconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  usage.cpuMilliseconds = milliseconds(resources.ru_utime) + milliseconds(resources.ru_stime);
  usage.peakMegabytes = static_cast<double>(resources.ru_maxrss) / 1024.0;  // reported in KiB
  usage.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return usage;
}

// Counters: the mean CPU time of one run and the largest peak memory of the runs.
void launch(benchmark::State& state, const std::string& program) {
  const ombrix::bench::TemporaryHome home;
  if (!runChild(program, home.path()).succeeded) {
    state.SkipWithError(("cannot run " + program).c_str());
    return;
  }
  double cpu = 0;
  double peak = 0;
  long long runs = 0;
  for (auto _ : state) {
    const ChildUsage usage = runChild(program, home.path());
    if (!usage.succeeded) {
      state.SkipWithError(("cannot run " + program).c_str());
      return;
    }
    cpu += usage.cpuMilliseconds;
    peak = std::max(peak, usage.peakMegabytes);
    ++runs;
  }
  state.counters["cpu_ms"] = cpu / static_cast<double>(std::max(runs, 1LL));
  state.counters["peak_MB"] = peak;
}

// Forty launches a run, three runs; the goals take the runs' median.
BENCHMARK_CAPTURE(launch, trivialProgram, std::string(OMBRIX_TRIVIAL_PROGRAM))->Iterations(40)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(launch, tasksTabRows, std::string(OMBRIX_LAUNCH_PROBE))->Iterations(40)->Repetitions(3)->Unit(benchmark::kMillisecond);
// The name of those runs in the report.
constexpr const char* runSuffix = "/iterations:40/repeats:3";

// A goal on one counter of the launch beside the same counter of the trivial program.
ombrix::bench::Goal launchGoal(std::string title, std::string counter, double limit) {
  ombrix::bench::Goal goal;
  goal.title = std::move(title);
  goal.subject = std::string("launch/tasksTabRows") + runSuffix;
  goal.baseline = std::string("launch/trivialProgram") + runSuffix;
  goal.limit = limit;
  goal.measure = ombrix::bench::Measure::counter;
  goal.counter = std::move(counter);
  return goal;
}

const bool goals = ombrix::bench::addGoal(launchGoal("launch to the tasks tab's rows: CPU", "cpu_ms", 1.3)) &&
                   ombrix::bench::addGoal(launchGoal("launch to the tasks tab's rows: peak memory", "peak_MB", 1.5));

}  // namespace
