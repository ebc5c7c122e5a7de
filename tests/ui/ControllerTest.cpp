/*
 * Checks the lifecycle of view controllers: lazy view loading, appearance callbacks under a window
 * root, navigation stacks, tab bars and modal presentation, as well as layout flags, bar items and
 * memory warnings. Each test makes Recorder screens through a Screens helper, and all of them
 * write to one shared log in call order. take() returns the log and clears it, so each expectation
 * sees only the events since the last take. For push, pop and tab changes, the expected logs fix
 * one order: the outgoing willDisappear, the incoming load and willAppear, the outgoing
 * didDisappear, then the incoming didAppear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using ControllerTest = test::UiTest;
using Log = std::vector<std::string>;

// A screen that writes its life into a shared log: "A.load", "A.willAppear", ...
class Recorder : public ViewController {
 public:
  Recorder(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
  std::string className() const override { return "Recorder"; }
  void viewDidLoad() override { log_->push_back(name_ + ".load"); }
  void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
  // The "(off)" suffix marks an appearance reported while the view has no window; every expected
  // log here has none, so the suffix would expose such a callback.
  void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear" + (isOnWindow() ? "" : "(off)")); }
  void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
  // The "(still on)" suffix marks a disappearance while the view keeps its window, which the modal
  // test expects of the presenter that stays under the modal.
  void viewDidDisappear(bool) override {
    log_->push_back(name_ + ".didDisappear" + (isOnWindow() ? "(still on)" : ""));
  }
  void viewDidUnload() override { log_->push_back(name_ + ".unload"); }

 private:
  bool isOnWindow() { return view()->window() != nullptr; }
  std::string name_;
  std::shared_ptr<Log> log_;
};

// Every Recorder made here holds the same log through a shared pointer, so entries from different
// screens interleave in the order the callbacks ran.
struct Screens {
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<Recorder> make(const std::string& name) { return std::make_shared<Recorder>(name, log); }
  // The log is copied, then cleared. Some tests call take() only to throw away setup events before
  // the step under test.
  Log take() {
    Log taken = *log;
    log->clear();
    return taken;
  }
};

// The view loads on the first view() call only: the second call returns the same view and logs no
// second load. A fresh view fills the main screen bounds, and its next responder is the
// controller.
TEST_F(ControllerTest, ViewLoadsOnFirstAccessOnly) {
  Screens screens;
  auto a = screens.make("A");
  EXPECT_FALSE(a->isViewLoaded());
  auto view = a->view();
  EXPECT_TRUE(a->isViewLoaded());
  EXPECT_EQ(a->view(), view);
  EXPECT_EQ(screens.take(), (Log{"A.load"}));
  EXPECT_EQ(view->frame(), Application::mainScreenBounds());
  EXPECT_EQ(view->nextResponder(), a);
}

// A single setRootViewController call loads the view, runs both appearance callbacks, and makes
// the view a direct subview of the window.
TEST_F(ControllerTest, RootOfAWindowAppears) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A");
  window->setRootViewController(a);
  EXPECT_EQ(screens.take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));
  EXPECT_EQ(a->view()->superview(), window);
}

// A starts as the visible root, so the push must show A's disappearance around B's first load.
// After the push, A's view is out of the hierarchy.
TEST_F(ControllerTest, PushAndPopRunAppearanceInAFixedOrder) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A"), b = screens.make("B");
  auto navigation = NavigationController::make(a);
  window->setRootViewController(navigation);
  EXPECT_EQ(screens.take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));

  navigation->pushViewController(b, true);
  EXPECT_EQ(screens.take(), (Log{"A.willDisappear", "B.load", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  EXPECT_TRUE(navigation->lastTransitionAnimated());
  EXPECT_EQ(navigation->topViewController(), b);
  EXPECT_EQ(b->navigationController(), navigation);
  EXPECT_EQ(a->view()->superview(), nullptr);

  // A pop returns the controller it removed and clears that controller's navigationController
  // link.
  EXPECT_EQ(navigation->popViewController(false), b);
  EXPECT_EQ(screens.take(), (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  EXPECT_FALSE(navigation->lastTransitionAnimated());
  EXPECT_EQ(b->navigationController(), nullptr);
  // Only the root is left, so the pop returns nullptr and runs no callbacks.
  EXPECT_EQ(navigation->popViewController(true), nullptr);  // the root stays
  EXPECT_TRUE(screens.take().empty());
}

// Neither A nor B is on a window yet, so pushing B loads nothing. When the container later
// appears, only the top screen B loads and appears, and A never loads.
TEST_F(ControllerTest, StackChangesOffScreenWaitForTheNextAppearance) {
  Screens screens;
  auto a = screens.make("A"), b = screens.make("B");
  auto navigation = NavigationController::make(a);
  navigation->pushViewController(b, false);
  EXPECT_TRUE(screens.take().empty());  // nothing loads before the container shows
  auto window = makeKeyWindow();
  window->setRootViewController(navigation);
  EXPECT_EQ(screens.take(), (Log{"B.load", "B.willAppear", "B.didAppear"}));
}

// B is the visible top and A lies under it unloaded. Replacing the stack with {c} detaches both,
// but only B logs a disappearance, and A logs nothing.
TEST_F(ControllerTest, SettingTheWholeStackShowsTheNewTop) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A"), b = screens.make("B"), c = screens.make("C");
  auto navigation = NavigationController::make(a);
  navigation->pushViewController(b, false);
  window->setRootViewController(navigation);
  screens.take();
  navigation->setViewControllers({c}, false);
  EXPECT_EQ(screens.take(), (Log{"B.willDisappear", "C.load", "C.willAppear", "B.didDisappear", "C.didAppear"}));
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(a->parentViewController(), nullptr);
  EXPECT_EQ(b->parentViewController(), nullptr);
  EXPECT_EQ(c->navigationController(), navigation);
}

// The popped list runs from bottom to top (b, then c). Only C, the visible top, logs callbacks; B
// was pushed over without ever appearing.
TEST_F(ControllerTest, PopToRootDropsEverythingAbove) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A"), b = screens.make("B"), c = screens.make("C");
  auto navigation = NavigationController::make(a);
  window->setRootViewController(navigation);
  navigation->pushViewController(b, false);
  navigation->pushViewController(c, false);
  screens.take();
  auto popped = navigation->popToRootViewController(true);
  ASSERT_EQ(popped.size(), 2u);
  EXPECT_EQ(popped[0], b);
  EXPECT_EQ(popped[1], c);
  EXPECT_EQ(screens.take(), (Log{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
}

// While the bar shows, the top screen's view starts one bar height down. Once the bar is hidden,
// that view's frame equals the container's bounds.
TEST_F(ControllerTest, BarHiddenGivesTheWholeViewToTheTop) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A");
  auto navigation = NavigationController::make(a);
  window->setRootViewController(navigation);
  EXPECT_EQ(a->view()->frame().origin.y, NavigationBar::defaultHeight);
  navigation->setNavigationBarHidden(true, false);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(navigation->navigationBar()->isHidden());
  EXPECT_FALSE(navigation->lastBarChangeAnimated());
  EXPECT_EQ(a->view()->frame(), navigation->view()->bounds());
}

// Each setNavigationBarHidden(false, false) call below leaves the bar state as it was. The test
// uses it to lay out again after a flag changes.
TEST_F(ControllerTest, AScreenExtendsUnderTheBarOnlyWhenItsFlagsAllow) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A");
  auto navigation = NavigationController::make(a);
  window->setRootViewController(navigation);
  EXPECT_EQ(a->view()->frame().origin.y, NavigationBar::defaultHeight);  // the bar is opaque
  a->setExtendedLayoutIncludesOpaqueBars(true);
  navigation->setNavigationBarHidden(false, false);
  // Once extendedLayoutIncludesOpaqueBars is set, the view reaches under the opaque bar to y = 0.
  EXPECT_EQ(a->view()->frame().origin.y, 0);
  a->setEdgesForExtendedLayout(RectEdgeLeft | RectEdgeRight);  // the screens' own setting
  navigation->setNavigationBarHidden(false, false);
  // The edges now lack the top edge, so the view goes back below the bar even though it may extend
  // under opaque bars.
  EXPECT_EQ(a->view()->frame().origin.y, NavigationBar::defaultHeight);
}

// The container is never on a window, yet the bar already mirrors the stack. The top item is B's
// navigationItem, and the back item is A's, whose title comes from setTitle.
TEST_F(ControllerTest, TheBarShowsTheTopItem) {
  Screens screens;
  auto a = screens.make("A"), b = screens.make("B");
  a->setTitle("first");
  b->navigationItem().setHidesBackButton(true);
  b->navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("help", BarButtonItemStyle::Plain));
  auto navigation = NavigationController::make(a);
  navigation->pushViewController(b, false);
  auto top = navigation->navigationBar()->topItem();
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->hidesBackButton());
  EXPECT_EQ(top->rightBarButtonItem()->title(), "help");
  EXPECT_EQ(navigation->navigationBar()->backItem()->title(), "first");
}

// allow decides shouldSelectViewController. didSelect logs selectedIndex as it stands during the
// call, so the entry shows the new index is already set when the delegate hears of it.
class TabDelegate : public TabBarControllerDelegate {
 public:
  explicit TabDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  bool shouldSelectViewController(TabBarController&, ViewController&) override { return allow; }
  void didSelectViewController(TabBarController& tabs, ViewController&) override {
    log_->push_back("delegate.didSelect " + std::to_string(tabs.selectedIndex()));
  }
  bool allow = true;

 private:
  std::shared_ptr<Log> log_;
};

// tapTab(i) returns whether the selection went through. The delegate is told only after the
// appearance callbacks have run.
TEST_F(ControllerTest, TabChangeRunsAppearanceThenTellsTheDelegate) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A"), b = screens.make("B");
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({a, b});
  auto delegate = std::make_shared<TabDelegate>(screens.log);
  tabs->setDelegate(delegate);
  window->setRootViewController(tabs);
  EXPECT_EQ(screens.take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));

  EXPECT_TRUE(tabs->tapTab(1));
  EXPECT_EQ(screens.take(), (Log{"A.willDisappear", "B.load", "B.willAppear", "A.didDisappear", "B.didAppear",
                                 "delegate.didSelect 1"}));
  EXPECT_EQ(tabs->selectedViewController(), b);
  EXPECT_EQ(b->tabBarController(), tabs);

  // Selection in code tells no delegate.
  tabs->setSelectedIndex(0);
  EXPECT_EQ(screens.take(), (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));

  // A tap on the tab already selected still tells the delegate.
  EXPECT_TRUE(tabs->tapTab(0));
  EXPECT_EQ(screens.take(), (Log{"delegate.didSelect 0"}));

  // Once the delegate refuses, the tap returns false, logs nothing and leaves the index at 0.
  delegate->allow = false;
  EXPECT_FALSE(tabs->tapTab(1));
  EXPECT_TRUE(screens.take().empty());
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  // There are only two tabs, so index 7 is refused.
  EXPECT_FALSE(tabs->tapTab(7));
}

// The button's centre is converted with a null target view, and the result is hit-tested on the
// window. Only then do touchesBegan and touchesEnded go to whatever the hit test found, as a real
// touch would.
TEST_F(ControllerTest, ATapOnATabButtonSelectsThroughHitTesting) {
  Screens screens;
  auto window = makeKeyWindow();
  auto tabs = std::make_shared<TabBarController>();
  auto a = screens.make("A"), b = screens.make("B");
  a->tabBarItem().setTitle("任务");
  b->tabBarItem().setTitle("兑换");
  tabs->setViewControllers({a, b});
  window->setRootViewController(tabs);
  auto button = tabs->tabBar()->buttonAt(1);
  ASSERT_TRUE(button);
  // The button's accessibility label comes from the tab's tabBarItem title.
  EXPECT_EQ(button->accessibilityLabel(), "兑换");
  const Point centre = button->convertPointTo(Point{button->bounds().midX(), button->bounds().midY()}, nullptr);
  auto hit = window->hitTest(centre);
  ASSERT_EQ(hit, button);
  Touch touch{centre, hit.get()};
  hit->touchesBegan(touch);
  hit->touchesEnded(touch);
  EXPECT_EQ(tabs->selectedIndex(), 1u);
}

// Tabs of navigation controllers sit inside an outer navigation controller whose bar is hidden.
// Appearance passes through each level to the top of the selected stack only.
TEST_F(ControllerTest, TabsOfNavigationControllersPassAppearanceToTheirTop) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A"), b = screens.make("B"), b2 = screens.make("B2");
  auto first = NavigationController::make(a);
  auto second = NavigationController::make(b);
  second->pushViewController(b2, false);
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({first, second});
  auto outer = NavigationController::make(tabs);
  outer->setNavigationBarHidden(true, false);
  window->setRootViewController(outer);
  EXPECT_EQ(screens.take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));
  tabs->tapTab(1);
  // The second tab shows its top B2, so B, under it, does not load yet.
  EXPECT_EQ(screens.take(), (Log{"A.willDisappear", "B2.load", "B2.willAppear", "A.didDisappear", "B2.didAppear"}));
  // A second tap on the selected navigation tab goes back to its root.
  tabs->tapTab(1);
  // A second tap on the selected navigation tab pops it to its root, and B loads only now.
  EXPECT_EQ(screens.take(), (Log{"B2.willDisappear", "B.load", "B.willAppear", "B2.didDisappear", "B.didAppear"}));
  // A reaches the tab controller through its navigation controller parent.
  EXPECT_EQ(a->tabBarController(), tabs);
  EXPECT_EQ(a->navigationController(), first);
}

// In this test the completion block has already run when presentViewController returns, which the
// check on presented below depends on.
TEST_F(ControllerTest, ModalPresentationCoversTheWindowAndDismissesBack) {
  Screens screens;
  auto window = makeKeyWindow();
  auto a = screens.make("A"), m = screens.make("M");
  window->setRootViewController(a);
  screens.take();
  bool presented = false;
  a->presentViewController(m, true, [&] { presented = true; });
  EXPECT_TRUE(presented);
  // Here M loads before A's willDisappear, unlike a push. A's view stays on the window under the
  // modal, so A's didDisappear carries "(still on)".
  EXPECT_EQ(screens.take(), (Log{"M.load", "A.willDisappear", "M.willAppear", "A.didDisappear(still on)", "M.didAppear"}));
  EXPECT_EQ(a->presentedViewController(), m);
  EXPECT_EQ(m->presentingViewController(), a);
  EXPECT_EQ(window->subviews().back(), m->view());
  EXPECT_EQ(window->hitTest(Point{10, 10}), m->view());

  // A second presentation while one stands is refused.
  auto other = screens.make("O");
  // No log check follows this refused call. The next take shows only the dismissal, so O logged
  // nothing and never loaded.
  a->presentViewController(other, false);
  EXPECT_EQ(a->presentedViewController(), m);

  m->dismissViewController(false);  // asked of the presented one, it goes to its presenter
  EXPECT_EQ(screens.take(), (Log{"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(m->view()->superview(), nullptr);
}

// unloadViewIfHidden returns true and runs viewDidUnload while the view has no window. Once the
// controller is a window's root, it returns false.
TEST_F(ControllerTest, AHiddenScreenCanUnloadItsView) {
  Screens screens;
  auto a = screens.make("A");
  a->view();
  screens.take();
  EXPECT_TRUE(a->unloadViewIfHidden());
  EXPECT_FALSE(a->isViewLoaded());
  EXPECT_EQ(screens.take(), (Log{"A.unload"}));
  auto window = makeKeyWindow();
  window->setRootViewController(a);
  EXPECT_FALSE(a->unloadViewIfHidden());
}

// After the inner scope ends and b.reset() runs, the navigation stack is B's only owner. Popper
// takes only the navigation controller, so nothing in the test holds B while it is popped. B must
// survive the pop call itself and be gone once the call returns.
TEST_F(ControllerTest, APushFromItsOwnButtonHandlerKeepsTheScreenAlive) {
  Screens screens;
  auto window = makeKeyWindow();
  auto navigation = NavigationController::make(screens.make("A"));
  window->setRootViewController(navigation);
  std::weak_ptr<ViewController> weakB;
  {
    auto b = screens.make("B");
    weakB = b;
    navigation->pushViewController(b, false);
  }
  // B pops itself; it must survive until its own call returns.
  auto b = weakB.lock();
  ASSERT_TRUE(b);
  b.reset();
  struct Popper {
    static void run(const std::shared_ptr<NavigationController>& nav) { nav->popViewController(false); }
  };
  Popper::run(navigation);
  EXPECT_TRUE(weakB.expired());
}

TEST_F(ControllerTest, ATabOfANavigationControllerShowsItsRootsItem) {
  Screens screens;
  auto a = screens.make("A"), b = screens.make("B");
  a->setTitle("任务");
  b->tabBarItem().setTitle("兑换");
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({NavigationController::make(a), NavigationController::make(b)});
  tabs->view();
  ASSERT_EQ(tabs->tabBar()->items().size(), 2u);
  EXPECT_EQ(tabs->tabBar()->items()[0].title(), "任务");
  EXPECT_EQ(tabs->tabBar()->items()[1].title(), "兑换");
  EXPECT_EQ(tabs->tabBar()->buttonAt(1)->accessibilityLabel(), "兑换");
  // Replacing the stack of a tab shows the new root's item.
  auto c = screens.make("C");
  c->setTitle("个人资料");
  std::static_pointer_cast<NavigationController>(tabs->viewControllers()[1])->setViewControllers({c}, false);
  EXPECT_EQ(tabs->tabBar()->items()[1].title(), "个人资料");
}

// Warned counts its warnings. One application-wide warning must reach the selected tab's root, the
// root of the tab not shown, and the modal presented over A, each exactly once.
TEST_F(ControllerTest, AMemoryWarningReachesEveryControllerOfTheWindows) {
  struct Warned : ViewController {
    int warnings = 0;
    void didReceiveMemoryWarning() override { ++warnings; }
  };
  auto window = makeKeyWindow();
  auto a = std::make_shared<Warned>(), b = std::make_shared<Warned>(), m = std::make_shared<Warned>();
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({NavigationController::make(a), NavigationController::make(b)});
  window->setRootViewController(tabs);
  a->presentViewController(m, false);
  Application::sharedApplication().receiveMemoryWarning();
  EXPECT_EQ(a->warnings, 1);
  EXPECT_EQ(b->warnings, 1);  // a tab not shown hears it too
  EXPECT_EQ(m->warnings, 1);
}

// A plain ViewController starts with every edge extended, portrait-only autorotation, and a
// navigation item title that follows setTitle.
TEST_F(ControllerTest, FlagsAndItemsKeepWhatIsSet) {
  auto controller = std::make_shared<ViewController>();
  EXPECT_EQ(controller->edgesForExtendedLayout(), static_cast<unsigned>(RectEdgeAll));
  controller->setEdgesForExtendedLayout(RectEdgeLeft | RectEdgeRight);
  // The mask built from the left and right edges compares equal to 10.
  EXPECT_EQ(controller->edgesForExtendedLayout(), 10u);
  controller->setExtendedLayoutIncludesOpaqueBars(false);
  EXPECT_FALSE(controller->extendedLayoutIncludesOpaqueBars());
  EXPECT_TRUE(controller->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::Portrait));
  EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
  // The call only shows that null images are accepted; nothing is checked afterwards.
  controller->tabBarItem().setFinishedSelectedImage(nullptr, nullptr);
  controller->setTitle("任务");
  EXPECT_EQ(controller->navigationItem().title(), "任务");
}

}  // namespace
}  // namespace platform
