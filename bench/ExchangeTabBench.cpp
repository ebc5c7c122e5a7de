// The exchange tab with a long history: decoding a history reply and the tab's reload and
// layout, beside nlohmann-json's parse of the same text; one scroll step near the bottom of
// the history, beside the same step in a short one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GoalReport.h"
#include "TemporaryHome.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/net/JsonReplyDecoder.h"
#include "platform/ui/Application.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "screens/ExchangeClasses.h"
#include "screens/SecondViewController.h"

namespace {

using ombrix::SecondViewController;
using platform::Json;

// A history reply as the server sends it, with `count` records.
std::string historyReplyText(int count) {
  Json records = Json::array();
  for (int i = 0; i < count; ++i) {
    records.push_back({{"label1", "2024-05-" + std::to_string(10 + i % 20) + " 12:" + std::to_string(10 + i % 50) + ":00"},
                       {"label2", "Q币 " + std::to_string(1 + i % 20) + "个 (" + std::to_string(100 * (1 + i % 20)) + "钻石)"},
                       {"label3", i % 3 == 0 ? "处理中" : "已完成"}});
  }
  const Json reply{{"status", 0},
                   {"points", 1500},
                   {"totalPoints", 1800},
                   {"level", "见习矿工"},
                   {"announcement", "兑换申请一般在24小时内处理完毕"},
                   {"records", std::move(records)}};
  return reply.dump();
}

// The app's ground for one benchmark: a fresh home, the exchange tab on a key window with
// its view loaded, and the main run loop on its manual clock (no timer fires by itself).
struct ExchangeTab {
  ExchangeTab() {
    static ombrix::bench::TemporaryHome home;
    platform::SystemLog::setEchoToStandardError(false);
    platform::RunLoop::main().useManualClock();
    ombrix::registerExchangeClasses();
    window = platform::Window::make(platform::Application::mainScreenBounds());
    window->makeKeyAndVisible();
    tab = std::make_shared<SecondViewController>();
    window->setRootViewController(tab);
    tab->view();
    platform::RunLoop::main().pump();
  }
  ~ExchangeTab() {
    tab.reset();
    window.reset();
    platform::Application::sharedApplication().reset();
    platform::RunLoop::main().reset();
  }

  // What the history reply's callback does with its records: keeps them and reloads; the
  // table reloads at the next turn of the run loop.
  void show(Json records) {
    tab->setHistoryLists(std::move(records));
    tab->tableView()->reloadData();
    platform::RunLoop::main().pump();
  }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<SecondViewController> tab;
};

void historyParse(benchmark::State& state) {
  const std::string text = historyReplyText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto parsed = Json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(historyParse)->Arg(10000)->Unit(benchmark::kMillisecond);

void historyReload(benchmark::State& state) {
  const std::string text = historyReplyText(static_cast<int>(state.range(0)));
  ExchangeTab ground;
  for (auto _ : state) {
    auto decoded = platform::JsonReplyDecoder::decode(text);
    if (!decoded.value) {
      state.SkipWithError("the reply does not decode");
      break;
    }
    ground.show(std::move((*decoded.value)["records"]));
  }
  if (ground.tab->tableView()->visibleCells().empty()) state.SkipWithError("no rows shown");
}
BENCHMARK(historyReload)->Arg(10000)->Unit(benchmark::kMillisecond);

// A finger moving 10 points (the driver's drag step) one way, then back, while the table
// shows the last screenful of the history.
void historyScrollStep(benchmark::State& state) {
  ExchangeTab ground;
  ground.show(Json::parse(historyReplyText(static_cast<int>(state.range(0))))["records"]);
  auto table = ground.tab->tableView();
  const platform::Point bottom = table->maximumContentOffset();
  table->setContentOffset(platform::Point{bottom.x, bottom.y - 100});
  table->beginDragging();
  platform::Float direction = 10;
  for (auto _ : state) {
    table->dragBy(platform::Point{0, direction});
    direction = -direction;
  }
  table->endDragging(false);
  if (table->visibleCells().empty()) state.SkipWithError("no rows shown");
}
BENCHMARK(historyScrollStep)->Arg(100)->Arg(10000);

ombrix::bench::Goal ratioGoal(std::string title, std::string subject, std::string baseline, double limit) {
  ombrix::bench::Goal goal;
  goal.title = std::move(title);
  goal.subject = std::move(subject);
  goal.baseline = std::move(baseline);
  goal.limit = limit;
  return goal;
}

const bool goals =
    ombrix::bench::addGoal(ratioGoal("history of 10,000 records: decode + reload and layout", "historyReload/10000",
                                     "historyParse/10000", 3.0)) &&
    ombrix::bench::addGoal(ratioGoal("one scroll step near the bottom: 10,000 rows vs 100", "historyScrollStep/10000",
                                     "historyScrollStep/100", 1.2));

}  // namespace
