// Reading a page whose end tags match none of its many open elements, beside reading a
// well-formed page of the same size: the reader runs on the main thread, so a hostile page
// must cost it no more than a few times an ordinary one.
#include <benchmark/benchmark.h>

#include <string>

#include "GoalReport.h"
#include "platform/html/HtmlPage.h"

namespace {

using platform::HtmlPage;

// Every page is this long: the size of 100,000 <div> then 100,000 </span>.
constexpr std::size_t kPageBytes = 1'200'000;

// `open` as many times as it fits in half the page, then `close` until the page is full.
std::string openThenClose(const std::string& open, const std::string& close) {
  std::string page;
  page.reserve(kPageBytes);
  while (page.size() + open.size() + close.size() <= kPageBytes / 2) page += open;
  while (page.size() + close.size() <= kPageBytes) page += close;
  return page;
}

// An ordinary page: paragraphs of words and links, nested a few deep and closed in order.
std::string wellFormedPage() {
  std::string page = "<!DOCTYPE html><html><head><title>活动说明</title></head><body>\n";
  const std::string tail = "</body></html>\n";
  for (int row = 0;; ++row) {
    const std::string number = std::to_string(row);
    const std::string line = "  <div class=\"row\"><p>第" + number + "段 some words of the page, <a href=\"/page/" +
                             number + "\">a link</a> and <b>bold</b> text.</p></div>\n";
    if (page.size() + line.size() + tail.size() > kPageBytes) break;
    page += line;
  }
  page += tail;
  page.append(kPageBytes - page.size(), ' ');
  return page;
}

void readPage(benchmark::State& state, const std::string& page) {
  for (auto _ : state) {
    auto read = HtmlPage::parse(page);
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * page.size()));
}

void wellFormed(benchmark::State& state) { readPage(state, wellFormedPage()); }
BENCHMARK(wellFormed)->Unit(benchmark::kMillisecond);

void divsThenSpanEnds(benchmark::State& state) { readPage(state, openThenClose("<div>", "</span>")); }
BENCHMARK(divsThenSpanEnds)->Unit(benchmark::kMillisecond);

void boldsThenUnknownEnds(benchmark::State& state) { readPage(state, openThenClose("<b>", "</x>")); }
BENCHMARK(boldsThenUnknownEnds)->Unit(benchmark::kMillisecond);

ombrix::bench::Goal ratioGoal(std::string title, std::string subject) {
  ombrix::bench::Goal goal;
  goal.title = std::move(title);
  goal.subject = std::move(subject);
  goal.baseline = "wellFormed";
  goal.limit = 5.0;
  return goal;
}

const bool goals =
    ombrix::bench::addGoal(ratioGoal("1.2 MB page: <div>s then </span>s vs a well-formed page", "divsThenSpanEnds")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB page: <b>s then </x>s vs a well-formed page", "boldsThenUnknownEnds"));

}  // namespace
