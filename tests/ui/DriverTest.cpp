/*
 * Tests Driver, which finds views on screen by query and works them as a user would. It taps
 * through hit testing, types and deletes in the field being edited, drags scroll views, pulls to
 * refresh, selects tabs, presses alert buttons, writes a text dump of the screen and moves the
 * manual run-loop clock. The DriverTest fixture makes a key window before each test. Afterwards it
 * clears the shared OutletDirectory, so recorded outlets do not carry over into the next test.
 * Driver results convert to bool and carry a message, which tests check for wording. Many tests
 * check that whatever lies on top (an overlay, an alert, a covering view, a parent without user
 * interaction) takes or blocks the touch.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/OutletDirectory.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PullRefreshHeader.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using test::UiTest;

// Makes a custom button that counts touch-up-inside events into *taps. The lambda captures the
// pointer, so the counter must outlive the button.
std::shared_ptr<Button> button(const std::string& title, Rect frame, int* taps) {
  auto b = Button::make(ButtonType::Custom, frame);
  b->setTitle(title);
  b->addTarget(ControlEventTouchUpInside, [taps](Control&) { ++*taps; });
  return b;
}

class DriverTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeKeyWindow();
  }
  void TearDown() override {
    OutletDirectory::shared().clear();
    UiTest::TearDown();
  }
  std::shared_ptr<Window> window;
  Driver driver;
};

// A text query first wants a whole match and falls back to part of a text. name matches the
// accessibility label, ofClass the class name, and outlet either the bare outlet or one prefixed
// with the owner's class. parse treats a bare word like a name and "class=" as a class query.
TEST_F(DriverTest, FindsByTextNameClassAndOutlet) {
  auto title = Label::make(Rect(0, 0, 320, 20));
  title->setText("钻石开采区 1");
  auto help = Button::make(ButtonType::Custom, Rect(280, 0, 40, 40));
  help->setAccessibilityLabel("help");
  window->addSubview(title);
  window->addSubview(help);
  OutletDirectory::shared().record(window, "titleLabel", title);

  EXPECT_EQ(driver.find(ViewQuery::text("钻石开采区 1")), title);
  EXPECT_EQ(driver.find(ViewQuery::text("开采区")), title) << "a part of a text when nothing matches whole";
  EXPECT_EQ(driver.find(ViewQuery::name("help")), help);
  EXPECT_EQ(driver.find(ViewQuery::ofClass("Button")), help);
  EXPECT_EQ(driver.find(ViewQuery::outlet("titleLabel")), title);
  EXPECT_EQ(driver.find(ViewQuery::outlet("Window.titleLabel")), title);
  EXPECT_EQ(driver.find(ViewQuery::parse("help")), help);
  EXPECT_EQ(driver.find(ViewQuery::parse("class=Label")), title);
  EXPECT_EQ(driver.find(ViewQuery::parse("nothing like it")), nullptr);

  title->setHidden(true);
  EXPECT_EQ(driver.find(ViewQuery::text("钻石开采区 1")), nullptr) << "hidden views are not on screen";
  title->setHidden(false);
  // A y of 900 puts the label below the screen, so it no longer counts as shown.
  title->setFrame(Rect(0, 900, 320, 20));
  EXPECT_EQ(driver.find(ViewQuery::text("钻石开采区 1")), nullptr) << "nor views off the screen";
}

TEST_F(DriverTest, TapsReachWhatHitTestingFinds) {
  int taps = 0;
  auto ok = button("确定", Rect(10, 100, 100, 40), &taps);
  window->addSubview(ok);
  ASSERT_TRUE(driver.tap(ViewQuery::text("确定")));
  EXPECT_EQ(taps, 1);

  ok->setEnabled(false);
  driver.tap(ViewQuery::text("确定"));
  EXPECT_EQ(taps, 1) << "a disabled control takes no touch";
  ok->setEnabled(true);

  // The overlay is added on top of the button and takes the touch; result.message explains where
  // the tap went.
  auto overlay = NoticeOverlay::showAddedTo(window, false);
  auto result = driver.tap(ViewQuery::text("确定"));
  EXPECT_EQ(taps, 1) << "the overlay takes the touch: " << result.message;
  overlay->setUserInteractionEnabled(false);
  EXPECT_TRUE(driver.tap(ViewQuery::text("确定")));
  EXPECT_EQ(taps, 2) << "an overlay that lets touches through";
  overlay->removeFromSuperview();

  // The parent has user interaction off and covers the window, so its child button gets no touch.
  auto parent = View::make(Rect(0, 0, 320, 480));
  parent->setUserInteractionEnabled(false);
  int inner = 0;
  parent->addSubview(button("inner", Rect(10, 300, 100, 40), &inner));
  window->addSubview(parent);
  driver.tap(ViewQuery::text("inner"));
  EXPECT_EQ(inner, 0) << "nothing inside a view without user interaction takes touches";

  EXPECT_FALSE(driver.tap(ViewQuery::text("absent")));
  // A point off the screen hits nothing, so tapAt fails.
  EXPECT_FALSE(driver.tapAt(Point{-10, -10}));
}

TEST_F(DriverTest, NothingUnderAStandingAlertCanBeTouchedAndAlertsAnswerFrontFirst) {
  // Each answer is logged as "title:index", so the log shows which alert answered and which button
  // was pressed.
  struct Answers : AlertViewDelegate {
    std::vector<std::string> log;
    void clickedButtonAtIndex(AlertView& alert, int index) override {
      log.push_back(alert.title().value_or("") + ":" + std::to_string(index));
    }
  };
  auto answers = std::make_shared<Answers>();
  int taps = 0;
  window->addSubview(button("确定", Rect(10, 100, 100, 40), &taps));
  // The second alert is shown last and stands in front. Both alerts carry a button with the same
  // text as the window's button, yet the tap below must fail.
  AlertView::make("first", "m", answers, "取消", {"确定"})->show();
  AlertView::make("second", "m", answers, "确定")->show();

  EXPECT_FALSE(driver.tap(ViewQuery::text("确定")));
  EXPECT_EQ(taps, 0);
  // The front alert has only its cancel button, at index 0, so index 1 is refused. After it
  // closes, index 1 on the first alert is its one other button.
  EXPECT_FALSE(driver.pressAlertButton(1)) << "the front alert has one button";
  EXPECT_TRUE(driver.pressAlertButton(0));
  EXPECT_TRUE(driver.pressAlertButton(1));
  EXPECT_EQ(answers->log, (std::vector<std::string>{"second:0", "first:1"}));
  // With no alert left, pressing fails, and the window's button can be tapped again.
  EXPECT_FALSE(driver.pressAlertButton(0));
  EXPECT_TRUE(driver.tap(ViewQuery::text("确定")));
  EXPECT_EQ(taps, 1);
}

TEST_F(DriverTest, TypingAndReturnGoToTheFieldBeingEdited) {
  struct Returns : TextFieldDelegate {
    int returns = 0;
    bool textFieldShouldReturn(TextField&) override {
      ++returns;
      return true;
    }
  };
  auto delegate = std::make_shared<Returns>();
  auto phone = TextField::make(Rect(20, 100, 280, 30));
  phone->setPlaceholder("请输入手机号");
  phone->setDelegate(delegate);
  window->addSubview(phone);

  // type(text) without a query needs a field already being edited. type(query, text) first taps
  // the field to make it first responder and shows the keyboard.
  EXPECT_FALSE(driver.type("138")) << "no field is being edited";
  ASSERT_TRUE(driver.type(ViewQuery::text("请输入手机号"), "13800138000"));
  EXPECT_EQ(phone->text(), "13800138000");
  EXPECT_TRUE(phone->isFirstResponder());
  EXPECT_TRUE(Keyboard::isVisible());
  EXPECT_TRUE(driver.type("9"));
  EXPECT_EQ(phone->text(), "138001380009");
  EXPECT_TRUE(driver.pressReturn());
  EXPECT_EQ(delegate->returns, 1);
}

// The delete key takes back what was typed, one character a press, through the delegate as
// a keystroke goes: the phone number typed twice is mended, not locked in.
TEST_F(DriverTest, TheDeleteKeyTakesBackTypedCharactersThroughTheDelegate) {
  // Each request is logged as location+length=replacement. The delegate allows requests up to
  // refuseAfter and refuses every later one.
  struct Changes : TextFieldDelegate {
    std::vector<std::string> asked;
    std::size_t refuseAfter = 1000;
    bool shouldChangeCharacters(TextField&, std::size_t location, std::size_t length,
                                const std::string& replacement) override {
      asked.push_back(std::to_string(location) + "+" + std::to_string(length) + "=" + replacement);
      return asked.size() <= refuseAfter;
    }
  };
  auto delegate = std::make_shared<Changes>();
  auto code = TextField::make(Rect(20, 100, 280, 30));
  code->setPlaceholder("请输入验证码");
  code->setDelegate(delegate);
  window->addSubview(code);
  int edits = 0;
  code->addTarget(ControlEventEditingChanged, [&](Control&) { ++edits; });

  EXPECT_FALSE(driver.deleteBackward()) << "no field is being edited";
  ASSERT_TRUE(driver.type(ViewQuery::text("请输入验证码"), "111111"));
  // Six presses on "111111" ask 5+1, then 4+1, down to 0+1, each with an empty replacement. The
  // later type asks 0+0 with the whole text.
  const auto deleted = driver.deleteBackward(6);
  ASSERT_TRUE(deleted) << deleted.message;
  EXPECT_EQ(deleted.message.rfind("deleted 6 characters in TextField", 0), 0u) << deleted.message;
  ASSERT_TRUE(driver.type("431372"));
  EXPECT_EQ(code->text(), "431372");
  EXPECT_EQ(delegate->asked, (std::vector<std::string>{"0+0=111111", "5+1=", "4+1=", "3+1=", "2+1=", "1+1=", "0+1=",
                                                       "0+0=431372"}));
  // Eight edits: one for each type call and one for each of the six presses.
  EXPECT_EQ(edits, 8) << "each press is an edit, as each keystroke";

  // One press unless told; a Chinese character is one character, not three bytes.
  ASSERT_TRUE(driver.type("张"));
  ASSERT_TRUE(driver.deleteBackward());
  EXPECT_EQ(code->text(), "431372");

  // More presses than characters empty the field; more on an empty one do nothing.
  const auto emptied = driver.deleteBackward(10);
  EXPECT_TRUE(emptied);
  EXPECT_NE(emptied.message.find("6 characters"), std::string::npos) << emptied.message;
  EXPECT_NE(emptied.message.find("now empty"), std::string::npos) << emptied.message;
  EXPECT_EQ(code->text(), "");
  const std::size_t askedBefore = delegate->asked.size();
  const auto nothing = driver.deleteBackward();
  EXPECT_TRUE(nothing);
  EXPECT_NE(nothing.message.find("nothing to delete"), std::string::npos) << nothing.message;
  EXPECT_EQ(delegate->asked.size(), askedBefore);

  // A delegate that refuses a press keeps the text.
  ASSERT_TRUE(driver.type("12"));
  // The limit is one above the asks so far. The first press makes asked.size() equal to
  // refuseAfter and is allowed; the second goes past it and is refused, so "12" becomes "1" and
  // the result fails.
  delegate->refuseAfter = delegate->asked.size() + 1;
  const auto refused = driver.deleteBackward(2);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.message.find("deleted 1 character"), std::string::npos) << refused.message;
  EXPECT_EQ(code->text(), "1");

  // Nothing under a standing alert can be pressed.
  AlertView::make("温馨提示", "?", {}, "确定")->show();
  EXPECT_FALSE(driver.deleteBackward());
  EXPECT_EQ(code->text(), "1");
}

// No key types a control character (a terminal's backspace or escape, a tab, a line end):
// the text is refused as a whole, and a field named is not even tapped.
TEST_F(DriverTest, ATextWithAControlCharacterIsNotTyped) {
  auto field = TextField::make(Rect(20, 100, 280, 30));
  field->setPlaceholder("请输入QQ号");
  window->addSubview(field);
  // The list covers NUL, other C0 controls, DEL and C1 controls (U+0080, U+0085, U+009F), written
  // as UTF-8.
  const std::vector<std::string> controls = {
      std::string(1, '\0'), "\x08", "\t", "\n", "\r", "\x1b", "\x1f", "\x7f", "\u0080", "\u0085", "\u009f",
  };
  for (const auto& control : controls) {
    SCOPED_TRACE(printableText(control));
    // With a query, the text is refused before any tap, so the field never becomes first
    // responder.
    const auto named = driver.type(ViewQuery::text("请输入QQ号"), "12" + control + "3");
    EXPECT_FALSE(named);
    EXPECT_NE(named.message.find("control character " + printableText(control)), std::string::npos) << named.message;
    EXPECT_FALSE(field->isFirstResponder()) << "the field was tapped";
  }
  ASSERT_TRUE(driver.tap(field));
  for (const auto& control : controls) {
    EXPECT_FALSE(driver.type(control + "9")) << printableText(control);
  }
  EXPECT_EQ(field->text(), "");
  // Given DEL alone, the message points to the delete key instead.
  EXPECT_NE(driver.type("\x7f").message.find("delete takes back"), std::string::npos);
  // What lies just outside the controls is typed.
  ASSERT_TRUE(driver.type(" ~\u00a0é"));
  EXPECT_EQ(field->text(), " ~\u00a0é");
}

// The toolbar rides on the keyboard as the field's input accessory view, and its button takes
// taps. A point ten points above the screen bottom lands on the keys themselves, and tapAt refuses
// it.
TEST_F(DriverTest, WhatRidesOnTheKeyboardCanBeTapped) {
  auto field = TextField::make(Rect(20, 100, 280, 30));
  int done = 0;
  auto bar = Toolbar::make(Rect(0, 0, 320, 30));
  auto doneButton = button("完成", Rect(250, 0, 60, 30), &done);
  bar->addSubview(doneButton);
  field->setInputAccessoryView(bar);
  window->addSubview(field);
  ASSERT_TRUE(driver.tap(field));
  ASSERT_TRUE(Keyboard::isVisible());
  EXPECT_TRUE(driver.tap(ViewQuery::text("完成")));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(driver.tapAt(Point{160, Application::mainScreenBounds().size.height - 10})) << "the keys themselves";
  EXPECT_NE(driver.dumpScreen().find("Keyboard for TextField"), std::string::npos);
}

// Writes down a scroll view's delegate calls.
class ScrollLog : public ScrollViewDelegate {
 public:
  std::vector<std::string> events;
  void scrollViewDidScroll(ScrollView&) override {
    if (events.empty() || events.back() != "scroll") events.push_back("scroll");
  }
  void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin"); }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    events.push_back(decelerate ? "end+decelerate" : "end");
  }
  void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("rest"); }
};

// The page is the frame width, 320, and the content is three pages wide. Dragging 100 to the left
// pages forward to offset 320, and dragging 500 goes from 320 to 640. 640 is the last page (960 -
// 320), so a further drag stays there.
TEST_F(DriverTest, ADragReportsItsStepsAndPagingSettlesOnAPage) {
  auto banner = ScrollView::make(Rect(0, 0, 320, 125));
  banner->setPagingEnabled(true);
  banner->setContentSize(Size{960, 125});
  auto log = std::make_shared<ScrollLog>();
  banner->setDelegate(log);
  window->addSubview(banner);

  ASSERT_TRUE(driver.drag(ViewQuery::ofClass("ScrollView"), Point{-100, 0}));
  EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "scroll", "end+decelerate", "scroll", "rest"}));
  EXPECT_EQ(banner->contentOffset(), (Point{320, 0}));
  ASSERT_TRUE(driver.drag(banner, Point{-500, 0}));
  EXPECT_EQ(banner->contentOffset(), (Point{640, 0}));
  ASSERT_TRUE(driver.drag(banner, Point{-500, 0}));
  EXPECT_EQ(banner->contentOffset(), (Point{640, 0})) << "no page after the last";

  // The full-size cover is added last and takes the finger, so the drag fails.
  auto cover = View::make(Rect(0, 0, 320, 480));
  window->addSubview(cover);
  EXPECT_FALSE(driver.drag(banner, Point{300, 0})) << "a view over it takes the finger";
}

// The largest offset is 2000 - 480 = 1520. A huge upward drag rests there, and a drag by the
// largest Float value comes back to rest at 0, with the same five events.
TEST_F(DriverTest, ADragFarBeyondTheContentComesToRestAtItsEdge) {
  auto list = ScrollView::make(Rect(0, 0, 320, 480));
  list->setContentSize(Size{320, 2000});
  auto log = std::make_shared<ScrollLog>();
  list->setDelegate(log);
  window->addSubview(list);

  ASSERT_TRUE(driver.drag(list, Point{0, -12013850831420.0f}));
  EXPECT_EQ(list->contentOffset(), (Point{0, 1520}));
  EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "scroll", "end+decelerate", "scroll", "rest"}));
  ASSERT_TRUE(driver.drag(list, Point{0, std::numeric_limits<Float>::max()}));
  EXPECT_EQ(list->contentOffset(), (Point{0, 0}));
}

TEST_F(DriverTest, APullGoesPastTheRefreshThreshold) {
  // Serves as data source, table delegate and header delegate at once. It forwards scroll and
  // end-drag calls to the header, which triggers a refresh and reports loading once triggers is
  // above zero.
  struct Screen : PullRefreshHeaderDelegate, TableViewDataSource, TableViewDelegate {
    std::shared_ptr<PullRefreshHeader> header;
    int triggers = 0;
    void refreshHeaderDidTriggerRefresh(PullRefreshHeader&) override { ++triggers; }
    bool refreshHeaderDataSourceIsLoading(PullRefreshHeader&) override { return triggers > 0; }
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override {
      return TableViewCell::make();
    }
    void scrollViewDidScroll(ScrollView& view) override { header->refreshScrollViewDidScroll(view); }
    void scrollViewDidEndDragging(ScrollView& view, bool) override { header->refreshScrollViewDidEndDragging(view); }
  };
  auto screen = std::make_shared<Screen>();
  auto table = TableView::make(Rect(0, 64, 320, 367));
  // The header sits above the content, at minus its own height.
  screen->header = PullRefreshHeader::make(Rect(0, -367, 320, 367));
  screen->header->setDelegate(screen);
  table->addSubview(screen->header);
  table->setDataSource(screen);
  table->setDelegate(screen);
  window->addSubview(table);

  // A 64-point pull stays short of the refresh threshold. The default pull goes past it, triggers
  // once, and leaves the table held open at y = -60, with the header's loading text in the dump.
  ASSERT_TRUE(driver.pull(std::nullopt, 64));
  EXPECT_EQ(screen->triggers, 0);
  ASSERT_TRUE(driver.pull());
  EXPECT_EQ(screen->triggers, 1);
  EXPECT_EQ(table->contentOffset().y, -60);
  EXPECT_NE(driver.dumpScreen().find("加载中..."), std::string::npos) << driver.dumpScreen();
}

TEST_F(DriverTest, TabsAreSelectedByPositionOrTitle) {
  struct Tabs : TabBarControllerDelegate {
    std::vector<std::size_t> selected;
    void didSelectViewController(TabBarController& tabs, ViewController&) override {
      selected.push_back(tabs.selectedIndex());
    }
  };
  auto tabs = std::make_shared<TabBarController>();
  std::vector<std::shared_ptr<ViewController>> screens;
  for (const char* title : {"任务", "兑换", "个人资料"}) {
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(std::string(title));
    screen->tabBarItem().setTitle(std::string(title));
    screens.push_back(screen);
  }
  tabs->setViewControllers(screens);
  auto delegate = std::make_shared<Tabs>();
  tabs->setDelegate(delegate);
  window->setRootViewController(tabs);

  // Tabs can be selected by index or by tab title, and the delegate hears both. An index out of
  // range or an unknown title fails, and the dump marks the selected tab as [*title].
  ASSERT_TRUE(driver.selectTab(1));
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  ASSERT_TRUE(driver.selectTab("个人资料"));
  EXPECT_EQ(tabs->selectedIndex(), 2u);
  EXPECT_EQ(delegate->selected, (std::vector<std::size_t>{1, 2}));
  EXPECT_FALSE(driver.selectTab(7));
  EXPECT_FALSE(driver.selectTab("nope"));
  EXPECT_NE(driver.dumpScreen().find("[*个人资料]"), std::string::npos) << driver.dumpScreen();
}

// The help button is the right item's custom view and is found by its accessibility label. The
// titled left item is found by its text, and its action runs. The dump names the bar with the
// screen's title.
TEST_F(DriverTest, NavigationBarItemsAnswerTouchesAtTheirPlace) {
  auto screen = std::make_shared<ViewController>();
  int help = 0;
  int done = 0;
  auto helpButton = button("", Rect(0, 0, 30, 30), &help);
  helpButton->setAccessibilityLabel("help");
  screen->navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(helpButton));
  screen->navigationItem().setLeftBarButtonItem(
      BarButtonItem::withTitle("完成", BarButtonItemStyle::Done, [&done](BarButtonItem&) { ++done; }));
  screen->setTitle(std::string("任务"));
  auto navigation = NavigationController::make(screen);
  window->setRootViewController(navigation);

  EXPECT_TRUE(driver.tap(ViewQuery::name("help")));
  EXPECT_EQ(help, 1);
  EXPECT_TRUE(driver.tap(ViewQuery::text("完成")));
  EXPECT_EQ(done, 1);
  const std::string screenText = driver.dumpScreen();
  EXPECT_NE(screenText.find("NavigationBar \"任务\""), std::string::npos) << screenText;
}

// The dump starts with the key window and indents two spaces for each level. Labels are quoted,
// with control characters escaped, so no raw escape byte reaches the terminal. Frames print as
// "(x,y wxh)", and a page control prints a dot for each page, marking the current one.
TEST_F(DriverTest, TheScreenDumpIndentsAndAlignsFramesWhateverTheScript) {
  auto list = View::make(Rect(0, 0, 320, 200));
  list->setAccessibilityLabel("list");
  auto chinese = Label::make(Rect(0, 0, 320, 20));
  chinese->setText("注意：单个采矿区每日限量开采5个");
  auto latin = Label::make(Rect(0, 20, 320, 20));
  latin->setText("plain text");
  auto escape = Label::make(Rect(0, 40, 320, 20));
  escape->setText("bad\x1b[31m\nline");
  list->addSubview(chinese);
  list->addSubview(latin);
  list->addSubview(escape);
  window->addSubview(list);
  auto dots = PageControl::make(Rect(0, 160, 320, 40));
  dots->setNumberOfPages(3);
  dots->setCurrentPage(1);
  window->addSubview(dots);

  const std::string text = driver.dumpScreen();
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 5u) << text;
  EXPECT_EQ(lines[0].rfind("Window (key)", 0), 0u) << text;
  EXPECT_EQ(lines[1].rfind("  View name=\"list\"", 0), 0u) << text;
  EXPECT_EQ(lines[2].rfind("    Label \"注意：单个采矿区每日限量开采5个\"", 0), 0u) << text;
  EXPECT_EQ(lines[3].rfind("    Label \"plain text\"", 0), 0u) << text;
  EXPECT_NE(lines[4].find("\"bad\\x1b[31m\\nline\""), std::string::npos) << "control characters escaped: " << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  // The frame column starts at the same terminal column on every line.
  for (std::size_t i = 2; i <= 4; ++i) {
    const auto open = lines[i].rfind(" (");
    ASSERT_NE(open, std::string::npos) << lines[i];
    EXPECT_EQ(displayWidth(lines[i].substr(0, open + 1)), ScreenText::frameColumn) << lines[i];
  }
  EXPECT_NE(text.find("(0,20 320x20)"), std::string::npos);
  EXPECT_NE(text.find("PageControl ○●○"), std::string::npos) << text;
}

// A callback scheduled three seconds ahead does not fire at 2.9 seconds but does once 0.1 more is
// added. The negative and NaN advances carry no expectation.
TEST_F(DriverTest, AdvanceMovesTheManualClock) {
  int fired = 0;
  RunLoop::main().after(seconds(3.0), [&fired] { ++fired; });
  driver.advance(2.9);
  EXPECT_EQ(fired, 0);
  driver.advance(0.1);
  EXPECT_EQ(fired, 1);
  driver.advance(-5);
  driver.advance(std::nan(""));
}

}  // namespace
}  // namespace platform
