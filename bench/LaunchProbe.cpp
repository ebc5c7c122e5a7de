// The app's launch as the entry makes it, up to the moment the tasks tab shows its rows;
// the process then ends at once. The launch benchmark runs it as a child process, in an
// app home it names with OMBRIX_HOME, and reads its CPU time and peak memory. Exits with 1
// when no row showed within ten seconds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "screens/AppDelegate.h"
#include "screens/FirstViewController.h"

namespace {

bool tasksTabShowsRows(const ombrix::AppDelegate& app) {
  const auto tabs = app.tabBarController();
  if (!tabs || tabs->viewControllers().empty()) return false;
  const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().front());
  const auto tasks = std::dynamic_pointer_cast<ombrix::FirstViewController>(
      navigation ? navigation->topViewController() : tabs->viewControllers().front());
  return tasks && tasks->tableView() && !tasks->tableView()->visibleCells().empty();
}

}  // namespace

int main() {
  int status = 1;
  {
    platform::Settings::setCurrent(platform::Settings::load(std::nullopt));
    platform::SystemLog::setEchoToStandardError(false);
    platform::RunLoop::main();
    auto app = std::make_shared<ombrix::AppDelegate>();
    platform::Application::sharedApplication().launch(app);
    if (platform::RunLoop::main().runUntil([&] { return tasksTabShowsRows(*app); }, std::chrono::seconds(10))) {
      status = 0;
    } else {
      std::fputs("launch_probe: the tasks tab showed no rows\n", stderr);
    }
  }
  // What is measured ends with the rows: no teardown of the screens.
  std::fflush(nullptr);
  _exit(status);
}
