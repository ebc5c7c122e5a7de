/*
 * Checks where container controllers place their children's views on screens 480 and 568 points
 * tall. The layout copies the app's: a tab bar controller of navigation controllers, inside an
 * outer navigation controller whose bar is hidden. Each test sets the screen height through the
 * shared settings, builds that hierarchy with launch, and measures views in window coordinates
 * with onScreen. Every list should start 125 points below its screen's top and end exactly where
 * the tab bar begins, whatever height the screen had when it was loaded. TearDown puts the saved
 * settings back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

// Both flexible size flags, so a view follows its superview's width and height.
constexpr unsigned fillsItsSuperview = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
constexpr Float navigationBarHeight = NavigationBar::defaultHeight;
constexpr Float tabBarHeight = TabBar::defaultHeight;

// A screen built as the app's are: a 460-point view whose list fills it below a 125-point
// header, made 568 points tall on a tall screen, and under neither bar.
class ListScreen : public ViewController {
 public:
  std::string className() const override { return "ListScreen"; }
  // The root and the list both carry fillsItsSuperview, so any size a container gives the root
  // flows down to the list while its 125-point top stays the same.
  void loadView() override {
    auto root = View::make(Rect(0, 0, 320, 460));
    root->setAutoresizingMask(fillsItsSuperview);
    list = View::make(Rect(0, 125, 320, 335));
    list->setAutoresizingMask(fillsItsSuperview);
    root->addSubview(list);
    setView(root);
  }
  // On a screen taller than 480 the root is stretched to 568 here, after loading, and containers
  // are still expected to size it to the space between the bars. Only the side edges extend, so
  // the view stays clear of both bars.
  void viewDidLoad() override {
    if (Application::mainScreenBounds().size.height > 480) {
      Rect frame = view()->frame();
      frame.size.height = 568;
      view()->setFrame(frame);
    }
    setExtendedLayoutIncludesOpaqueBars(false);
    setEdgesForExtendedLayout(RectEdgeLeft | RectEdgeRight);
  }
  std::shared_ptr<View> list;
};

class ContainerLayoutTest : public test::UiTest {
 protected:
  // Settings are shared; restoring them before the base teardown keeps one test's screen height
  // from leaking into the next.
  void TearDown() override {
    Settings::setCurrent(saved_);
    UiTest::TearDown();
  }
  void useScreenHeight(int height) {
    auto settings = saved_;
    settings.screenHeight = height;
    Settings::setCurrent(settings);
  }
  // Converting the view's bounds to nullptr gives its rectangle in window coordinates.
  static Rect onScreen(const std::shared_ptr<View>& view) { return view->convertRectTo(view->bounds(), nullptr); }

  // The app's shape: tabs of navigation controllers inside an outer navigation controller
  // whose bar is hidden.
  struct App {
    std::shared_ptr<Window> window;
    std::shared_ptr<ListScreen> first = std::make_shared<ListScreen>();
    std::shared_ptr<ListScreen> second = std::make_shared<ListScreen>();
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::shared_ptr<NavigationController> outer;
  };
  // The tabs get their children before the outer controller wraps them, and the outer bar is
  // hidden without animation before the window shows the root.
  App launch() {
    App app;
    app.window = makeKeyWindow();
    app.tabs->setViewControllers({NavigationController::make(app.first), NavigationController::make(app.second)});
    app.outer = NavigationController::make(app.tabs);
    app.outer->setNavigationBarHidden(true, false);
    app.window->setRootViewController(app.outer);
    return app;
  }

 private:
  // Captured when the fixture is built, before any test changes the screen height.
  Settings saved_ = Settings::current();
};

TEST_F(ContainerLayoutTest, EachTabsScreenFillsTheSpaceBetweenTheBarsOnEitherScreen) {
  for (const int height : {568, 480}) {
    SCOPED_TRACE(height);
    useScreenHeight(height);
    const Float h = static_cast<Float>(height);
    auto app = launch();
    // The tab bar takes the last tabBarHeight points of the screen. The first screen sits below
    // its inner navigation bar and above the tab bar.
    EXPECT_EQ(onScreen(app.tabs->tabBar()), Rect(0, h - tabBarHeight, 320, tabBarHeight));
    EXPECT_EQ(onScreen(app.first->view()), Rect(0, navigationBarHeight, 320, h - tabBarHeight - navigationBarHeight));
    EXPECT_EQ(onScreen(app.first->list),
              Rect(0, navigationBarHeight + 125, 320, h - tabBarHeight - navigationBarHeight - 125))
        << "the list ends where the tab bar begins";
    // Switching tabs lays out the newly shown screen the same way, and switching back leaves the
    // first screen unchanged.
    app.tabs->setSelectedIndex(1);
    EXPECT_EQ(onScreen(app.second->list),
              Rect(0, navigationBarHeight + 125, 320, h - tabBarHeight - navigationBarHeight - 125));
    app.tabs->setSelectedIndex(0);
    EXPECT_EQ(onScreen(app.first->list),
              Rect(0, navigationBarHeight + 125, 320, h - tabBarHeight - navigationBarHeight - 125));
  }
}

TEST_F(ContainerLayoutTest, APageOnTheOuterStackFillsTheSpaceBelowItsBarUntilItIsPopped) {
  for (const int height : {568, 480}) {
    SCOPED_TRACE(height);
    useScreenHeight(height);
    const Float h = static_cast<Float>(height);
    auto app = launch();
    auto page = std::make_shared<ListScreen>();
    app.outer->pushViewController(page, true);
    // The page's root view fills the whole screen height here.
    EXPECT_EQ(onScreen(page->view()), Rect(0, 0, 320, h)) << "the outer bar is still hidden";
    app.outer->setNavigationBarHidden(false, false);
    EXPECT_EQ(onScreen(app.outer->navigationBar()), Rect(0, 0, 320, navigationBarHeight));
    EXPECT_EQ(onScreen(page->view()), Rect(0, navigationBarHeight, 320, h - navigationBarHeight));
    EXPECT_EQ(onScreen(page->list), Rect(0, navigationBarHeight + 125, 320, h - navigationBarHeight - 125));

    // Hiding the outer bar again before popping lets the tabs' view return to the full screen.
    app.outer->setNavigationBarHidden(true, false);
    app.outer->popViewController(true);
    EXPECT_EQ(onScreen(app.tabs->view()), Rect(0, 0, 320, h));
    EXPECT_EQ(onScreen(app.tabs->tabBar()), Rect(0, h - tabBarHeight, 320, tabBarHeight));
    EXPECT_EQ(onScreen(app.first->list),
              Rect(0, navigationBarHeight + 125, 320, h - tabBarHeight - navigationBarHeight - 125));
  }
}

TEST_F(ContainerLayoutTest, ContainersLayOutAgainWhenTheirOwnViewChangesSize) {
  useScreenHeight(568);
  auto app = launch();
  // The outer bar shown over the tabs shrinks the tab bar controller's view, and with it
  // everything it holds.
  app.outer->setNavigationBarHidden(false, false);
  // The shown outer bar pushes the tab controller's view down by one bar height, so the first
  // screen now sits below both bars, at 2 × navigationBarHeight.
  EXPECT_EQ(onScreen(app.tabs->view()), Rect(0, navigationBarHeight, 320, 568 - navigationBarHeight));
  EXPECT_EQ(onScreen(app.tabs->tabBar()), Rect(0, 568 - tabBarHeight, 320, tabBarHeight));
  EXPECT_EQ(onScreen(app.first->view()),
            Rect(0, 2 * navigationBarHeight, 320, 568 - tabBarHeight - 2 * navigationBarHeight));
  // Hiding the outer bar again restores the earlier layout.
  app.outer->setNavigationBarHidden(true, false);
  EXPECT_EQ(onScreen(app.first->list),
            Rect(0, navigationBarHeight + 125, 320, 568 - tabBarHeight - navigationBarHeight - 125));
}

TEST_F(ContainerLayoutTest, APushedScreenAndTheRootAfterAPopTakeTheSpaceBelowTheBar) {
  useScreenHeight(480);
  auto app = launch();
  auto inner = app.first->navigationController();
  auto pushed = std::make_shared<ListScreen>();
  // A screen pushed on the inner stack, and the root shown again after the pop, both get the space
  // between the inner bar and the tab bar.
  inner->pushViewController(pushed, true);
  EXPECT_EQ(onScreen(pushed->list),
            Rect(0, navigationBarHeight + 125, 320, 480 - tabBarHeight - navigationBarHeight - 125));
  inner->popViewController(true);
  EXPECT_EQ(onScreen(app.first->list),
            Rect(0, navigationBarHeight + 125, 320, 480 - tabBarHeight - navigationBarHeight - 125));
}

TEST_F(ContainerLayoutTest, TheNavigationStackIsTheControllersChildren) {
  auto a = std::make_shared<ListScreen>(), b = std::make_shared<ListScreen>(), c = std::make_shared<ListScreen>();
  auto navigation = NavigationController::make(a);
  navigation->pushViewController(b, false);
  EXPECT_EQ(navigation->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, b}));
  // A duplicate collapses to its first appearance, giving {c, a}; b is dropped from the stack and
  // loses its parent.
  navigation->setViewControllers({c, a, c}, false);
  EXPECT_EQ(navigation->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{c, a}));
  EXPECT_EQ(b->parentViewController(), nullptr);
  navigation->popViewController(false);
  EXPECT_EQ(navigation->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{c}));
  EXPECT_EQ(a->parentViewController(), nullptr);
  // A screen pushed on another stack leaves the first one.
  auto other = NavigationController::make(b);
  // Pushing c onto another stack removes it from the first stack, which is left empty.
  other->pushViewController(c, false);
  EXPECT_TRUE(navigation->viewControllers().empty());
  EXPECT_EQ(c->navigationController(), other);
}

}  // namespace
}  // namespace platform
