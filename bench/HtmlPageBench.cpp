// Reading hostile pages beside reading a well-formed page of the same size: end tags that
// match none of many open elements, SVG and MathML nested without end, list items that end
// by implication past many open elements, scripts whose escapes never let them end, CDATA
// never closed, references that almost name a character.
// The reader runs on the main thread, so a hostile page must cost it no more than a few
// times an ordinary one.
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

// `start`, then `piece` until the page is full.
std::string startThenRepeat(const std::string& start, const std::string& piece) {
  std::string page = start;
  page.reserve(kPageBytes);
  while (page.size() + piece.size() <= kPageBytes) page += piece;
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

void svgsThenUnknownEnds(benchmark::State& state) { readPage(state, openThenClose("<svg>", "</g>")); }
BENCHMARK(svgsThenUnknownEnds)->Unit(benchmark::kMillisecond);

// MathML's text elements read their start tags by HTML's rules, so <math> nests in them.
void mathInTextThenUnknownEnds(benchmark::State& state) {
  readPage(state, openThenClose("<math><mi>", "</mo>"));
}
BENCHMARK(mathInTextThenUnknownEnds)->Unit(benchmark::kMillisecond);

// Each <p> leaves the SVG content that the tags before it opened, then ends the paragraph
// that held that content, as browsers end it: the page never nests deeper than a paragraph
// and its picture, and every picture is read as SVG.
void svgsLeftByParagraphs(benchmark::State& state) {
  readPage(state, startThenRepeat("", "<svg><g><title/><p>"));
}
BENCHMARK(svgsLeftByParagraphs)->Unit(benchmark::kMillisecond);

// Each <li> looks for a list item to end past every bold element open around it, and
// stops at the first special one, as browsers stop: none is, so the search must not walk
// down the open elements.
void boldsThenListItems(benchmark::State& state) { readPage(state, openThenClose("<b>", "<li></li>")); }
BENCHMARK(boldsThenListItems)->Unit(benchmark::kMillisecond);

// The densest tags a page can hold that each close an element and open one: every <a>
// closes the one before it.
void linksOpeningOverAndOver(benchmark::State& state) { readPage(state, startThenRepeat("", "<a>")); }
BENCHMARK(linksOpeningOverAndOver)->Unit(benchmark::kMillisecond);

// A script that a written-out script inside an escape keeps open to the end of the page.
void scriptEscapesNeverEnding(benchmark::State& state) {
  readPage(state, startThenRepeat("<script>", "<!--<script>"));
}
BENCHMARK(scriptEscapesNeverEnding)->Unit(benchmark::kMillisecond);

// The script's reading goes round its states over and over, and nothing ends it.
void scriptEscapesCycling(benchmark::State& state) {
  readPage(state, startThenRepeat("<script>", "<!--<script></script>--></scripx "));
}
BENCHMARK(scriptEscapesCycling)->Unit(benchmark::kMillisecond);

void cdataNeverClosed(benchmark::State& state) {
  readPage(state, startThenRepeat("<svg><text><![CDATA[", "]]x]>] "));
}
BENCHMARK(cdataNeverClosed)->Unit(benchmark::kMillisecond);

// References that name nothing, some as long as the longest name, or that name a legacy
// character by a part of them only.
void almostNamedReferences(benchmark::State& state) {
  readPage(state, startThenRepeat("<p>", "&CounterClockwiseContourIntegrax;&frac3x;&notit;&ampx "));
}
BENCHMARK(almostNamedReferences)->Unit(benchmark::kMillisecond);

// As many references as fit, naming nothing.
void denseAlmostNamedReferences(benchmark::State& state) { readPage(state, startThenRepeat("<p>", "&a;")); }
BENCHMARK(denseAlmostNamedReferences)->Unit(benchmark::kMillisecond);

void almostNamedReferencesInAddresses(benchmark::State& state) {
  readPage(state, startThenRepeat("", "<a href='&CounterClockwiseContourIntegrax;&frac34x;&notit;&ampx='>x</a>"));
}
BENCHMARK(almostNamedReferencesInAddresses)->Unit(benchmark::kMillisecond);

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
    ombrix::bench::addGoal(ratioGoal("1.2 MB page: <b>s then </x>s vs a well-formed page", "boldsThenUnknownEnds")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB page: <svg>s then </g>s vs a well-formed page", "svgsThenUnknownEnds")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: <math><mi>s then </mo>s vs a well-formed page", "mathInTextThenUnknownEnds")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: SVG that <p>s leave vs a well-formed page", "svgsLeftByParagraphs")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: <b>s then <li></li>s vs a well-formed page", "boldsThenListItems")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: <a> after <a> vs a well-formed page", "linksOpeningOverAndOver")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: <script><!--<script>... vs a well-formed page", "scriptEscapesNeverEnding")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: a script's escapes cycling vs a well-formed page", "scriptEscapesCycling")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: CDATA never closed vs a well-formed page", "cdataNeverClosed")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: almost named references vs a well-formed page", "almostNamedReferences")) &&
    ombrix::bench::addGoal(ratioGoal("1.2 MB: &a; after &a; vs a well-formed page", "denseAlmostNamedReferences")) &&
    ombrix::bench::addGoal(
        ratioGoal("1.2 MB: the same in links' addresses vs a well-formed page", "almostNamedReferencesInAddresses"));

}  // namespace
