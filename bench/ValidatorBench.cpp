// Time the text validators take on inputs of up to a megabyte: the texts that make a
// backtracking matcher run longest, and long texts of each pattern's language. Every one must
// be answered within 10 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "GoalReport.h"
#include "core/Addition.h"

namespace {

using Validator = bool (*)(const std::optional<std::string>&);

constexpr std::size_t kMegabyte = 1 << 20;

// A megabyte at most: `head`, then `piece` as often as it fits, then `tail`.
std::string megabyteOf(const std::string& head, const std::string& piece, const std::string& tail) {
  std::string text = head;
  while (text.size() + piece.size() + tail.size() <= kMegabyte) text += piece;
  return text + tail;
}

struct Input {
  const char* name;
  std::string text;
};

std::vector<Input> inputs() {
  return {
      {"shortLetterRunThenBang", "aaaaaaaaaaaaaaa!"},
      {"letterRunThenBang", megabyteOf("", "a", "!")},
      {"dashRunThenBang", megabyteOf("", "a-", "a!")},
      {"dotRunThenAt", megabyteOf("", "a.", "@")},
      {"longLocalPart", megabyteOf("", "ab.", "c@example.com")},
      {"manyDomainLabels", megabyteOf("user@", "mail-x1.", "com")},
      {"asciiDigits", megabyteOf("9", "0", "")},
      {"asciiDigitsThenLetter", megabyteOf("", "1", "x")},
      {"fullWidthDigits", megabyteOf("", "\xEF\xBC\x91", "")},
  };
}

struct NamedValidator {
  const char* name;
  Validator validator;
};

const bool registered = [] {
  static const std::vector<Input> texts = inputs();
  const std::vector<NamedValidator> validators = {
      {"validateNumeric", ombrix::validateNumeric},     {"validateMobileNumber", ombrix::validateMobileNumber},
      {"validateMobile", ombrix::validateMobile},       {"validateQQNumber", ombrix::validateQQNumber},
      {"validateEmail", ombrix::validateEmail},         {"validateAlipay", ombrix::validateAlipay},
  };
  for (const auto& named : validators) {
    for (const auto& input : texts) {
      const std::string name = std::string(named.name) + "/" + input.name;
      const Validator validator = named.validator;
      const std::optional<std::string> text = input.text;
      benchmark::RegisterBenchmark(name.c_str(), [validator, text](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(validator(text));
      })->Unit(benchmark::kMillisecond);
      ombrix::bench::Goal goal;
      goal.title = name + " under 10 ms";
      goal.subject = name;
      goal.limit = 10.0;
      goal.measure = ombrix::bench::Measure::cpuTime;
      goal.unit = "ms";
      ombrix::bench::addGoal(goal);
    }
  }
  return true;
}();

}  // namespace
