/*
 * Runs shell scripts against real toolkit views to check how the shell drives a screen and reports
 * on it. ScriptScreen builds a window with a table under a pull header, a text field and a button
 * that raises an alert, and acts as the delegate of each. Each test resets the shared application,
 * the keyboard and the navigation bar appearance. The run helper feeds the script through
 * ShellOptions and captures everything printed. The checks cover the exit status: 0 when every
 * command succeeded, 1 when any failed, and 2 when a script file could not be used. They also
 * cover the printed screen, error lines starting "! ", range checks on numbers, escaping of
 * control characters, and the order of lines arriving on standard input.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/Shell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PullRefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// A small screen made in the test (the shell itself knows no screens): a list with a pull
// header, a field, and a button that raises an alert.
class ScriptScreen : public PullRefreshHeaderDelegate,
                     public TableViewDataSource,
                     public TableViewDelegate,
                     public AlertViewDelegate,
                     public std::enable_shared_from_this<ScriptScreen> {
 public:
  // A window the size of the main screen, made key and visible, which the shell then prints and
  // taps.
  std::shared_ptr<Window> window;
  std::shared_ptr<TableView> table;
  // Placed at y = -200, a full table height above the content, so it shows only when the list is
  // pulled down.
  std::shared_ptr<PullRefreshHeader> header;
  std::shared_ptr<TextField> field;
  // True from the moment a pull triggers a refresh until the delayed finish three seconds later.
  // The header reads it back through refreshHeaderDataSourceIsLoading.
  bool loading = false;
  int refreshes = 0;
  // The index of each alert button pressed, in the order pressed.
  std::vector<int> answers;

  // Must be called on a screen already owned by a shared_ptr, because shared_from_this hands that
  // owner to the header, the table and the button.
  void build() {
    window = std::make_shared<Window>(Application::mainScreenBounds());
    window->makeKeyAndVisible();
    table = TableView::make(Rect(0, 0, 320, 200));
    header = PullRefreshHeader::make(Rect(0, -200, 320, 200));
    header->setDelegate(shared_from_this());
    table->addSubview(header);
    table->setDataSource(shared_from_this());
    table->setDelegate(shared_from_this());
    window->addSubview(table);
    field = TextField::make(Rect(20, 210, 280, 30));
    field->setPlaceholder("请输入手机号");
    // The button's frame starts at y = 250, below the field, which ends at 240.
    window->addSubview(field);
    // Above the keyboard, which stays up after return.
    auto ask = Button::make(ButtonType::Custom, Rect(20, 250, 280, 40));
    ask->setTitle("兑换");
    // The closure holds the screen weakly, so once the screen is gone a tap raises no alert.
    std::weak_ptr<ScriptScreen> weak = shared_from_this();
    ask->addTarget(ControlEventTouchUpInside, [weak](Control&) {
      // The alert's delegate is this screen. "取消" is the cancel button and "确定" the other; in this
      // script, "alert 1" presses "确定".
      if (auto self = weak.lock()) AlertView::make("温馨提示", "确定兑换吗？", self, "取消", {"确定"})->show();
    });
    window->addSubview(ask);
  }

  // Each trigger starts a three-second load. The script's "wait 3" lets it finish, which the test
  // checks through the loading flag.
  void refreshHeaderDidTriggerRefresh(PullRefreshHeader&) override {
    ++refreshes;
    loading = true;
    // Holding the screen strongly in the timer keeps it alive until the finish runs.
    auto self = shared_from_this();
    RunLoop::main().after(seconds(3.0), [self] {
      self->loading = false;
      self->header->refreshScrollViewDataSourceDidFinishLoading(*self->table);
    });
  }
  bool refreshHeaderDataSourceIsLoading(PullRefreshHeader&) override { return loading; }
  int numberOfRowsInSection(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override {
    // A new cell gets its label, tagged 1, only once. A reused cell already has it, so the text is
    // set on every call, whether the cell is new or reused.
    auto cell = tableView.dequeueReusableCellWithIdentifier("Row");
    if (!cell) {
      cell = TableViewCell::make(TableViewCellStyle::Default, "Row");
      auto label = Label::make(Rect(10, 0, 300, 44));
      label->setTag(1);
      cell->contentView()->addSubview(label);
    }
    // Rows are numbered from 1 on screen, so row index 1 shows "钻石开采区 2", which the first test
    // looks for.
    std::static_pointer_cast<Label>(cell->viewWithTag(1))->setText("钻石开采区 " + std::to_string(indexPath.row + 1));
    return cell;
  }
  // Forwarding scroll and end-of-drag to the header is what lets a "pull" command reach
  // refreshHeaderDidTriggerRefresh.
  void scrollViewDidScroll(ScrollView& view) override { header->refreshScrollViewDidScroll(view); }
  void scrollViewDidEndDragging(ScrollView& view, bool) override { header->refreshScrollViewDidEndDragging(view); }
  void clickedButtonAtIndex(AlertView&, int index) override { answers.push_back(index); }
};

class ShellScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    Application::sharedApplication().reset();
    NavigationBar::resetAppearance();
    Keyboard::reset();
  }
  void TearDown() override {
    Keyboard::reset();
    Application::sharedApplication().reset();
  }
  // Gives the shell the script as its input and an in-memory stream as its output. It returns the
  // exit status and hands back everything printed.
  int run(const std::string& script, std::string& output) {
    std::istringstream input(script);
    std::ostringstream out;
    ShellOptions options;
    options.input = &input;
    options.output = &out;
    const int status = runShell(options);
    output = out.str();
    return status;
  }
};

TEST_F(ShellScriptTest, AScriptDrivesTheScreenAndPrintsItAfterEachCommand) {
  auto screen = std::make_shared<ScriptScreen>();
  screen->build();
  std::string output;
  const int status = run(
      "# a session\n"
      "screen\n"
      "type \"请输入手机号\" 13800138000\n"
      "return\n"
      "pull\n"
      "wait 3\n"
      "tap 兑换\n"
      "tap 兑换\n"
      "alert 1\n"
      "quit\n"
      "screen\n",
      output);
  // The first tap raises the alert. The second finds it standing in front and fails, which alone
  // makes the status 1, while the script carries on to "alert 1".
  EXPECT_EQ(status, 1) << "the second tap met the alert: " << output;
  EXPECT_EQ(screen->field->text(), "13800138000");
  EXPECT_EQ(screen->refreshes, 1);
  EXPECT_FALSE(screen->loading) << "the 3 seconds passed on the clock";
  EXPECT_EQ(screen->answers, (std::vector<int>{1}));
  EXPECT_TRUE(Application::sharedApplication().standingAlerts().empty());

  EXPECT_NE(output.find("> type \"请输入手机号\" 13800138000"), std::string::npos) << output;
  EXPECT_NE(output.find("TextField \"13800138000\""), std::string::npos) << output;
  EXPECT_NE(output.find("PullRefreshHeader \"加载中...\""), std::string::npos) << output;
  EXPECT_NE(output.find("Alert \"温馨提示\" \"确定兑换吗？\""), std::string::npos) << output;
  EXPECT_NE(output.find("! an alert stands in front"), std::string::npos) << output;
  EXPECT_NE(output.find("pressed [1] \"确定\""), std::string::npos) << output;
  EXPECT_NE(output.find("Label \"钻石开采区 2\""), std::string::npos) << output;
  // The search for "> screen" starts after the "> quit" echo, so the earlier screen command does
  // not count. Nothing may be echoed after quit.
  EXPECT_EQ(output.find("> screen\n", output.find("> quit")), std::string::npos) << "nothing runs after quit";
}

TEST_F(ShellScriptTest, WithoutScreensTheShellShowsAnEmptyWindow) {
  std::string output;
  // An empty script still prints the screen once. With no window of the test's own, the shell
  // makes one, so exactly one window exists afterwards.
  EXPECT_EQ(run("", output), 0);
  EXPECT_EQ(output.rfind("Window (key)", 0), 0u) << output;
  EXPECT_EQ(Application::sharedApplication().windows().size(), 1u);
}

// The launch posts work (a list read from a file, then its reload); a person's first
// screen shows what that work made, not the empty list before it. Nothing is waited for.
TEST_F(ShellScriptTest, TheFirstScreenShowsTheWorkTheLaunchPosted) {
  auto window = std::make_shared<Window>(Application::mainScreenBounds());
  window->makeKeyAndVisible();
  auto status = Label::make(Rect(0, 0, 320, 44));
  status->setText("加载中");
  window->addSubview(status);
  auto later = Label::make(Rect(0, 44, 320, 44));
  later->setText("稍后");
  window->addSubview(later);
  // The nested post must also have run before the first screen is printed. The label ends as
  // "钻石开采区 1", and the very first text "加载中" never appears.
  RunLoop::main().post([status] {
    status->setText("读取中");
    RunLoop::main().post([status] { status->setText("钻石开采区 1"); });
  });
  // Timed work one second away is not waited for, so "稍后" is what gets printed.
  RunLoop::main().after(seconds(1.0), [later] { later->setText("一秒后"); });

  std::string output;
  EXPECT_EQ(run("", output), 0);
  EXPECT_NE(output.find("Label \"钻石开采区 1\""), std::string::npos) << output;
  EXPECT_EQ(output.find("加载中"), std::string::npos) << output;
  EXPECT_NE(output.find("Label \"稍后\""), std::string::npos) << "what comes later is not waited for: " << output;
}

TEST_F(ShellScriptTest, MistakesAreReportedAndTheScriptGoesOn) {
  std::string output;
  const int status = run(
      "fly away\n"
      "tap\n"
      "wait -1\n"
      "wait 99999\n"
      "wait soon\n"
      "tab\n"
      "alert x\n"
      "type \"open\n"
      "drag 1 2 3 4\n"
      "help\n",
      output);
  // Each faulty line prints its own error and the script goes on to the end. That "help" still
  // prints its command list shows this; any failure makes the status 1.
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("! unknown command \"fly\""), std::string::npos) << output;
  EXPECT_NE(output.find("! usage: tap WHAT | tap X Y"), std::string::npos) << output;
  EXPECT_NE(output.find("! SECONDS must be from 0 to 3600"), std::string::npos) << output;
  // Searching from the echo of "wait 99999" ties this message to that line, not to the one for
  // "wait -1" before it.
  EXPECT_NE(output.find("! SECONDS must be from 0 to 3600", output.find("> wait 99999")), std::string::npos) << output;
  EXPECT_NE(output.find("! usage: wait SECONDS | wait replies\n", output.find("> wait soon")), std::string::npos) << output;
  EXPECT_NE(output.find("! usage: tab N | tab TITLE"), std::string::npos) << output;
  EXPECT_NE(output.find("! usage: alert N"), std::string::npos) << output;
  EXPECT_NE(output.find("! usage: drag DX DY | drag WHAT DX DY"), std::string::npos) << output;
  EXPECT_NE(output.find("! a quote is not closed"), std::string::npos) << output;
  EXPECT_NE(output.find("commands:"), std::string::npos) << output;
}

// A mistyped code is mended with the delete key, as on the phone: `delete` takes back one
// character, `delete N` as many. A backspace the terminal sent inside `type` is no character
// of the field: the line is refused, saying so.
TEST_F(ShellScriptTest, DeleteTakesBackWhatWasTypedAndTypeRefusesControlCharacters) {
  auto screen = std::make_shared<ScriptScreen>();
  screen->build();
  std::string output;
  // Trace: six ones are typed and "delete 6" removes them. "431372" is typed, then "delete" takes
  // off the 2. The line holding a backspace is refused, leaving "43137" and setting status 1.
  // "delete 99" removes only the 5 characters present.
  const int status = run(
      "type \"请输入手机号\" 111111\n"
      "delete 6\n"
      "type 431372\n"
      "delete\n"
      "type \"2\x08" "3\"\n"
      "delete 99\n",
      output);
  EXPECT_EQ(status, 1) << output;
  EXPECT_EQ(screen->field->text(), "");
  EXPECT_NE(output.find("deleted 6 characters in TextField \"\""), std::string::npos) << output;
  EXPECT_NE(output.find("TextField \"431372\""), std::string::npos) << output;
  EXPECT_NE(output.find("deleted 1 character in TextField \"43137\""), std::string::npos) << output;
  EXPECT_NE(output.find("! the text holds the control character \\x08, which no key types"), std::string::npos)
      << output;
  EXPECT_NE(output.find("deleted 5 characters in TextField \"\""), std::string::npos) << output;
}

TEST_F(ShellScriptTest, AScriptFileRunsLikeTypedCommands) {
  // A script file in the app's temporary folder, removed at the end of its own check.
  const auto file = AppFolders::tmp() / "session.ombrix";
  {
    std::ofstream out(file);
    out << "screen\nwait 0.5\n";
  }
  std::ostringstream out;
  ShellOptions options;
  options.scriptFile = file;
  options.output = &out;
  EXPECT_EQ(runShell(options), 0);
  EXPECT_NE(out.str().find("> wait 0.5"), std::string::npos) << out.str();
  std::filesystem::remove(file);

  // A script that cannot be read, or is too large to be one, runs nothing.
  const auto large = AppFolders::tmp() / "large.ombrix";
  // The file holds largestScript '#' characters plus a newline and "quit", so it is larger than
  // largestScript. It is refused before any line runs, so even its quit never runs.
  std::ofstream(large) << std::string(Shell::largestScript, '#') << "\nquit\n";
  // A missing file, a directory and an oversized file each give status 2 with nothing printed at
  // all.
  for (const auto& unreadable : {AppFolders::tmp() / "missing.ombrix", AppFolders::tmp(), large}) {
    SCOPED_TRACE(unreadable.string());
    std::ostringstream nothing;
    options.scriptFile = unreadable;
    options.output = &nothing;
    EXPECT_EQ(runShell(options), 2);
    EXPECT_EQ(nothing.str(), "");
  }
  std::filesystem::remove(large);
}

TEST_F(ShellScriptTest, ControlCharactersOfAScriptAreNotEchoedRaw) {
  std::string output;
  // The echo must not pass the escape byte through raw. The status is not checked here, only what
  // is printed.
  run("tap \"\x1b[2Jclear\"\n", output);
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
  EXPECT_NE(output.find("\\x1b[2Jclear"), std::string::npos) << output;
}

// Every number a command takes is checked against its range before it becomes a point, a
// distance or a position: out of range, the command is refused and the script ends with 1.
struct OutOfRangeCase {
  // A whole script line, and the range message expected after "! " for it.
  std::string line;
  std::string message;
  friend void PrintTo(const OutOfRangeCase& c, std::ostream* out) { *out << c.line; }
};

// A parameterized test that keeps ShellScriptTest's reset and its run helper.
class ShellNumberRangeTest : public ShellScriptTest, public testing::WithParamInterface<OutOfRangeCase> {};

// The checks below show that nothing acted: the list did not scroll and the tab bar did not change
// selection.
TEST_P(ShellNumberRangeTest, IsRefusedBeforeAnyUse) {
  // A list under the middle of the screen, a tab bar and an alert: each command would act
  // on something if its number were taken.
  auto window = std::make_shared<Window>(Application::mainScreenBounds());
  window->makeKeyAndVisible();
  auto list = ScrollView::make(Application::mainScreenBounds());
  // Content 5000 points tall, so any drag or pull that went through would move the offset.
  list->setContentSize(Size{320, 5000});
  list->setAccessibilityLabel("list");
  window->addSubview(list);
  auto tabs = std::make_shared<TabBar>();
  tabs->setItems({TabBarItem(std::string("任务"), nullptr, 0), TabBarItem(std::string("兑换"), nullptr, 1)});
  window->addSubview(tabs);
  std::string output;
  EXPECT_EQ(run(GetParam().line + "\n", output), 1) << output;
  EXPECT_NE(output.find("! " + GetParam().message + "\n"), std::string::npos) << output;
  EXPECT_EQ(list->contentOffset(), (Point{0, 0})) << output;
  EXPECT_EQ(tabs->selectedIndex(), 0u) << output;
}

// 10^47: a well-formed number far past every bound, which must give a range message rather than a
// usage error.
const std::string oneAndFortySevenZeros = "1" + std::string(47, '0');

INSTANTIATE_TEST_SUITE_P(
    Lines, ShellNumberRangeTest,
    testing::Values(OutOfRangeCase{"drag 0 -12013850831420", "DY must be from -100000 to 100000"},
                    OutOfRangeCase{"swipe -12013850831420 0", "DX must be from -100000 to 100000"},
                    OutOfRangeCase{"drag list 0 " + oneAndFortySevenZeros, "DY must be from -100000 to 100000"},
                    OutOfRangeCase{"drag list 0 1" + std::string(400, '0'), "DY must be from -100000 to 100000"},
                    OutOfRangeCase{"tap " + oneAndFortySevenZeros + " 10", "X must be from -100000 to 100000"},
                    OutOfRangeCase{"tap 10 -" + oneAndFortySevenZeros, "Y must be from -100000 to 100000"},
                    OutOfRangeCase{"pull list 10000.5", "POINTS must be from 0 to 10000"},
                    OutOfRangeCase{"pull list -" + oneAndFortySevenZeros, "POINTS must be from 0 to 10000"},
                    OutOfRangeCase{"tab " + oneAndFortySevenZeros, "N must be from 0 to 1000000000"},
                    OutOfRangeCase{"tab -1", "N must be from 0 to 1000000000"},
                    OutOfRangeCase{"alert " + oneAndFortySevenZeros, "N must be from 0 to 1000000000"},
                    OutOfRangeCase{"alert -" + oneAndFortySevenZeros, "N must be from 0 to 1000000000"},
                    OutOfRangeCase{"wait " + oneAndFortySevenZeros, "SECONDS must be from 0 to 3600"},
                    OutOfRangeCase{"wait -1", "SECONDS must be from 0 to 3600"},
                    OutOfRangeCase{"delete 0", "N must be from 1 to 65536"},
                    OutOfRangeCase{"delete 65537", "N must be from 1 to 65536"}));

// Builds the list of command names from the help text and runs each with five number arguments. A
// usage error is acceptable, but "unknown command" never is. "quit" runs bare.
TEST_F(ShellScriptTest, EveryCommandTheHelpListsIsKnown) {
  std::istringstream help(Shell::helpText());
  std::vector<std::string> names;
  for (std::string line; std::getline(help, line);) {
    // A command line in the help starts with exactly two spaces, then a name. Lines that are
    // deeper indented, shorter, or not indented at all are skipped.
    if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') continue;
    // When the name is the last word on the line, find returns npos and substr takes the rest of
    // the line.
    names.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"tap", "tap", "type", "type", "delete", "return", "drag", "drag", "pull",
                                             "tab", "alert", "wait", "wait", "screen", "help", "quit"}));
  for (const auto& name : names) {
    std::ostringstream out;
    Shell shell(out);
    shell.execute(name == "quit" ? name : name + " 1 2 3 4 5");
    EXPECT_EQ(out.str().find("unknown command"), std::string::npos) << name << ": " << out.str();
  }
}

// Commands typed at a terminal (or piped in) arrive while an earlier one may still be
// turning the run loop; each must still run whole and in the order typed.
TEST_F(ShellScriptTest, LinesFromStandardInputWaitForTheCommandInProgress) {
  auto window = std::make_shared<Window>(Application::mainScreenBounds());
  window->makeKeyAndVisible();
  std::vector<std::string> events;
  auto slow = Button::make(ButtonType::Custom, Rect(0, 0, 160, 40));
  slow->setTitle("慢");
  // A pipe stands in for a terminal: its read end becomes standard input for the shell.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The next lines are typed while the first command is still turning the run loop.
  slow->addTarget(ControlEventTouchUpInside, [&events, &pipeEnds](Control&) {
    events.push_back("slow-begins");
    const std::string more = "tap 快\nquit\n";
    EXPECT_EQ(::write(pipeEnds[1], more.data(), more.size()), static_cast<ssize_t>(more.size()));
    ::close(pipeEnds[1]);
    // The condition is never true, so this runs the loop for the full 300 ms before returning.
    RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(300));
    events.push_back("slow-ends");
  });
  auto quick = Button::make(ButtonType::Custom, Rect(160, 0, 160, 40));
  quick->setTitle("快");
  quick->addTarget(ControlEventTouchUpInside, [&events](Control&) { events.push_back("quick"); });
  window->addSubview(slow);
  window->addSubview(quick);

  const std::string typed = "tap 慢\n";
  ASSERT_EQ(::write(pipeEnds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  // Standard input is saved so it can be restored after runShell, whatever the shell read.
  const int savedInput = ::dup(STDIN_FILENO);
  ::dup2(pipeEnds[0], STDIN_FILENO);
  ::close(pipeEnds[0]);

  std::ostringstream out;
  ShellOptions options;
  options.output = &out;
  const int status = runShell(options);
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);

  EXPECT_EQ(status, 0);
  // "quick" must come after "slow-ends": the tap on 快 waited for the tap on 慢 to finish, though it
  // arrived while that tap was still running.
  EXPECT_EQ(events, (std::vector<std::string>{"slow-begins", "slow-ends", "quick"})) << out.str();
}

}  // namespace
}  // namespace platform
