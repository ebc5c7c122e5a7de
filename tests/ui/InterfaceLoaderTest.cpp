/*
 * Tests InterfaceLoader, which builds objects from interface files found through the fixture
 * bundle. registerFixtureClasses registers two test classes with the shared InterfaceRegistry,
 * along with their outlets and actions. Loading a file with an owner creates its objects, sets
 * properties and wires outlets, actions and delegates onto that owner, and each load builds fresh
 * objects from cached file text. Bad properties, classes or outlets are skipped one by one, while
 * broken, missing or path-like files and documents nested too deep give nothing. The registry also
 * resolves unregistered subclasses to their nearest registered base.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/ui/FixtureBundle.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

// A screen laid out by the fixture file "FixtureScreen", which it owns.
class FixtureScreen : public ViewController, public TextFieldDelegate {
 public:
  // The registry looks objects up by this name, and it is also the name of the interface file.
  std::string className() const override { return "FixtureScreen"; }
  std::shared_ptr<Label> titleLabel;
  std::shared_ptr<TextField> nameField;
  std::shared_ptr<Button> confirmButton;
  // Counted by the registered actions and the text-field delegate hook, so the tests can see what
  // reached the owner.
  int confirms = 0;
  int resigns = 0;
  int returns = 0;
  // Returning true lets pressReturn report success.
  bool textFieldShouldReturn(TextField&) override {
    ++returns;
    return true;
  }
};

// A cell of the fixture file "FixtureCell"; it records the loader's hooks.
class FixtureCell : public TableViewCell {
 public:
  std::string className() const override { return "FixtureCell"; }
  // Records how many children the content view holds when this hook runs.
  void didLoadFromInterface() override { childrenAtLoad = contentView()->subviews().size(); }
  // True only if outlets are already wired when this hook runs.
  void awakeFromNib() override { awokeWithOutlet = title1Label != nullptr; }
  std::shared_ptr<Label> title1Label;
  std::shared_ptr<Label> title2Label;
  std::size_t childrenAtLoad = 0;
  bool awokeWithOutlet = false;
};

void registerFixtureClasses(InterfaceRegistry& registry) {
  // The screen is registered with registerAbstractClass; the cell below uses registerClass.
  registry.registerAbstractClass<FixtureScreen>("FixtureScreen", "ViewController");
  registry.registerOutlet<FixtureScreen, Label>("FixtureScreen", "titleLabel",
                                                [](FixtureScreen& s, std::shared_ptr<Label> v) { s.titleLabel = v; });
  registry.registerOutlet<FixtureScreen, TextField>(
      "FixtureScreen", "nameField", [](FixtureScreen& s, std::shared_ptr<TextField> v) { s.nameField = v; });
  registry.registerOutlet<FixtureScreen, Button>(
      "FixtureScreen", "confirmButton", [](FixtureScreen& s, std::shared_ptr<Button> v) { s.confirmButton = v; });
  // The action names are kept exactly as the file spells them; both handlers ignore the sender.
  registry.registerAction<FixtureScreen>("FixtureScreen", "clickConfirm:",
                                         [](FixtureScreen& s, Object&) { ++s.confirms; });
  registry.registerAction<FixtureScreen>("FixtureScreen", "resignTextField",
                                         [](FixtureScreen& s, Object&) { ++s.resigns; });

  registry.registerClass<FixtureCell>("FixtureCell", "TableViewCell");
  registry.registerOutlet<FixtureCell, Label>("FixtureCell", "title1Label",
                                              [](FixtureCell& c, std::shared_ptr<Label> v) { c.title1Label = v; });
  registry.registerOutlet<FixtureCell, Label>("FixtureCell", "title2Label",
                                              [](FixtureCell& c, std::shared_ptr<Label> v) { c.title2Label = v; });
}

class InterfaceLoaderTest : public test::UiTest {
 protected:
  // Registration runs again before every test, on the shared registry.
  void SetUp() override {
    UiTest::SetUp();
    registerFixtureClasses(InterfaceRegistry::shared());
  }
  // Clears the loader's file cache on construction and again on destruction.
  test::FixtureBundle bundle_;
};

void tap(const std::shared_ptr<Window>& window, const std::shared_ptr<View>& view) {
  // The view's centre is converted into window coordinates by passing nullptr as the target.
  const Point centre = view->convertPointTo(Point{view->bounds().midX(), view->bounds().midY()}, nullptr);
  auto hit = window->hitTest(centre);
  // The tap fails unless hit-testing lands on the view itself, so a covering view is caught here.
  ASSERT_EQ(hit, view);
  Touch touch{centre, hit.get()};
  hit->touchesBegan(touch);
  hit->touchesEnded(touch);
}

TEST_F(InterfaceLoaderTest, AControllerLoadsItsViewOutletsAndActionsFromItsFile) {
  auto screen = std::make_shared<FixtureScreen>();
  auto view = screen->view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->frame(), Rect(0, 0, 320, 460));
  EXPECT_EQ(view->backgroundColor(), Color::rgb255(0xF0, 0xF0, 0xF0));
  ASSERT_EQ(view->subviews().size(), 4u);

  ASSERT_TRUE(screen->titleLabel);
  EXPECT_EQ(screen->titleLabel->text(), "个人资料");
  EXPECT_EQ(screen->titleLabel->font(), Font::boldSystemFont(14));
  EXPECT_EQ(screen->titleLabel->textAlignment(), TextAlignment::Center);
  EXPECT_EQ(view->viewWithTag(7), screen->titleLabel);

  ASSERT_TRUE(screen->nameField);
  EXPECT_EQ(screen->nameField->placeholder(), "请输入QQ号");
  EXPECT_EQ(screen->nameField->keyboardType(), KeyboardType::NumberPad);
  EXPECT_FALSE(screen->nameField->text().has_value());  // null in the file: absent
  // static_cast moves to the TextFieldDelegate base inside FixtureScreen, whose address can differ
  // from the object's own because of multiple inheritance.
  EXPECT_EQ(screen->nameField->delegate().lock().get(), static_cast<TextFieldDelegate*>(screen.get()));

  ASSERT_TRUE(screen->confirmButton);
  ASSERT_TRUE(screen->confirmButton->backgroundImage(ControlStateHighlighted));
  EXPECT_EQ(screen->confirmButton->backgroundImage(ControlStateHighlighted)->name(), "check_on");
  EXPECT_EQ(screen->confirmButton->backgroundImage()->size(), (Size{30, 20}));
  EXPECT_EQ(screen->confirmButton->title(ControlStateDisabled), "等待");

  // Actions reach the owner through taps.
  auto window = makeKeyWindow();
  // Putting the screen in a key window makes hitTest reach its views.
  window->setRootViewController(screen);
  tap(window, screen->confirmButton);
  EXPECT_EQ(screen->confirms, 1);
  // The toolbar is the fourth subview in the file's order.
  auto toolbar = std::dynamic_pointer_cast<Toolbar>(view->subviews()[3]);
  ASSERT_TRUE(toolbar);
  EXPECT_EQ(toolbar->barStyle(), BarStyle::BlackTranslucent);
  ASSERT_EQ(toolbar->items().size(), 1u);
  EXPECT_EQ(toolbar->items()[0]->style(), BarButtonItemStyle::Done);
  // The bar item's action is resignTextField on the owner.
  toolbar->items()[0]->press();
  EXPECT_EQ(screen->resigns, 1);
  // The field's delegate is the screen.
  tap(window, screen->nameField);
  // Return on the field goes to the delegate that the file connected to the screen.
  EXPECT_TRUE(screen->nameField->pressReturn());
  EXPECT_EQ(screen->returns, 1);
}

TEST_F(InterfaceLoaderTest, ViewsTakeTheirAutoresizingMasksFromTheFile) {
  auto screen = std::make_shared<FixtureScreen>();
  auto view = screen->view();
  ASSERT_EQ(view->subviews().size(), 4u);
  EXPECT_EQ(view->autoresizingMask(), AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  EXPECT_TRUE(view->autoresizesSubviews());
  auto toolbar = view->subviews()[3];
  EXPECT_EQ(toolbar->autoresizingMask(), AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
  EXPECT_EQ(screen->confirmButton->autoresizingMask(),
            AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin);
  // The bar at the bottom of the file's 460 points stays at the bottom of a taller view.
  view->setFrame(Rect(0, 0, 320, 568));
  // The toolbar has a flexible top margin: it sat at 460 − 30 = 430, and growing the view by 568 −
  // 460 = 108 moves it to 538. The button's flexible right and bottom margins keep it at (10, 80).
  EXPECT_EQ(toolbar->frame(), Rect(0, 538, 320, 30));
  EXPECT_EQ(screen->confirmButton->frame(), Rect(10, 80, 30, 20));

  // The mask by its number, and a view that keeps its children in place.
  auto objects = InterfaceLoader::loadDocument(
      Json::array({Json{{"class", "View"}, {"properties", {{"autoresizingMask", 18}, {"autoresizesSubviews", false}}}}}),
      nullptr, InterfaceRegistry::shared());
  ASSERT_TRUE(objects);
  auto numbered = std::dynamic_pointer_cast<View>(objects->front());
  ASSERT_TRUE(numbered);
  EXPECT_EQ(numbered->autoresizingMask(), AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  EXPECT_FALSE(numbered->autoresizesSubviews());
}

TEST_F(InterfaceLoaderTest, TheDriverFindsLoadedViewsByTheirOutletPath) {
  auto screen = std::make_shared<FixtureScreen>();
  auto window = makeKeyWindow();
  window->setRootViewController(screen);
  Driver driver;
  EXPECT_EQ(driver.find(ViewQuery::outlet("FixtureScreen.titleLabel")), screen->titleLabel);
  // An outlet can be found by a path that starts with the class name or by its bare name.
  EXPECT_EQ(driver.find(ViewQuery::outlet("nameField")), screen->nameField);
}

TEST_F(InterfaceLoaderTest, PageControlsTakeTheirPagesFromTheFile) {
  // With no owner, only the file's top-level objects are returned.
  auto objects = InterfaceLoader::load("FixturePager");
  ASSERT_TRUE(objects);
  ASSERT_FALSE(objects->empty());
  auto pager = std::dynamic_pointer_cast<PageControl>(objects->front());
  ASSERT_TRUE(pager);
  EXPECT_EQ(pager->numberOfPages(), 3);
  EXPECT_EQ(pager->currentPage(), 2);
  EXPECT_TRUE(pager->hidesForSinglePage());
}

TEST_F(InterfaceLoaderTest, ActionsDoNotKeepTheirTargetAlive) {
  std::weak_ptr<FixtureScreen> weakScreen;
  std::shared_ptr<Button> button;
  {
    auto screen = std::make_shared<FixtureScreen>();
    weakScreen = screen;
    screen->view();
    button = screen->confirmButton;
  }
  // The objects built from the file do not keep the screen alive once the last outside reference
  // goes.
  EXPECT_TRUE(weakScreen.expired());
  button->sendActionsForControlEvents(ControlEventTouchUpInside);  // nothing to reach; no crash
}

TEST_F(InterfaceLoaderTest, TheFirstObjectOfACellFileIsTheCellWithItsOutlets) {
  // Loads the file and returns its first top-level object.
  auto cell = std::dynamic_pointer_cast<FixtureCell>(InterfaceLoader::firstObject("FixtureCell"));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->frame().size.height, 61);
  EXPECT_EQ(cell->reuseIdentifier(), "FixtureCell");
  EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
  ASSERT_TRUE(cell->title1Label);
  EXPECT_EQ(cell->title1Label->text(), "钻石开采区");
  // Children of a cell in the file go into its content view.
  EXPECT_EQ(cell->title1Label->superview(), cell->contentView());
  // Two children were already there when didLoadFromInterface ran.
  EXPECT_EQ(cell->childrenAtLoad, 2u);
  EXPECT_TRUE(cell->awokeWithOutlet);
}

TEST_F(InterfaceLoaderTest, EveryLoadMakesNewObjectsFromOneCachedText) {
  // Zero because FixtureBundle cleared the cache when the fixture was built.
  EXPECT_EQ(InterfaceLoader::cachedFileCount(), 0u);
  auto first = InterfaceLoader::load("FixtureCell");
  auto second = InterfaceLoader::load("FixtureCell");
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->size(), 1u);
  // Each load builds its own objects, even though the text was read only once.
  EXPECT_NE(first->front(), second->front());
  EXPECT_EQ(InterfaceLoader::cachedFileCount(), 1u);
  auto a = std::static_pointer_cast<FixtureCell>(first->front());
  auto b = std::static_pointer_cast<FixtureCell>(second->front());
  a->title1Label->setText("changed");
  // Changing one load's objects leaves the other's alone.
  EXPECT_EQ(b->title1Label->text(), "钻石开采区");
}

TEST_F(InterfaceLoaderTest, TopLevelObjectsComeInFileOrder) {
  auto owner = std::make_shared<FixtureScreen>();
  // The owner receives the outlets, but only the file's top-level objects are returned.
  auto objects = InterfaceLoader::load("FixtureScreen", owner.get());
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 2u);
  EXPECT_EQ((*objects)[0]->className(), "View");
  auto spare = std::dynamic_pointer_cast<Label>((*objects)[1]);
  ASSERT_TRUE(spare);
  EXPECT_EQ(spare->text(), "second top-level object");
}

TEST_F(InterfaceLoaderTest, MistakesInsideAFileAreSkippedOneByOne) {
  auto owner = std::make_shared<FixtureScreen>();
  // Each faulty property, class or outlet in this file is dropped on its own, and the rest of the
  // document still loads.
  auto objects = InterfaceLoader::load("FixtureMistakes", owner.get());
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 1u);
  auto root = std::dynamic_pointer_cast<View>(objects->front());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->frame(), Rect{});  // the bad frame is ignored
  EXPECT_FALSE(root->isHidden());    // "yes" is not a flag
  EXPECT_EQ(root->alpha(), 0.5f);
  EXPECT_EQ(root->autoresizingMask(), AutoresizingNone);  // no such flexible part
  // The unknown class and its children are skipped; the rest is there.
  ASSERT_EQ(root->subviews().size(), 3u);
  auto title = std::dynamic_pointer_cast<Label>(root->subviews()[0]);
  ASSERT_TRUE(title);
  EXPECT_FALSE(title->text().has_value());  // 12 is not a text
  EXPECT_EQ(title->autoresizingMask(), AutoresizingNone);  // 64 is past the last part
  // Outlets: a dangling id and a label for a text-field outlet leave them empty.
  EXPECT_EQ(owner->titleLabel, nullptr);
  EXPECT_EQ(owner->nameField, nullptr);
  auto button = std::dynamic_pointer_cast<Button>(root->subviews()[1]);
  ASSERT_TRUE(button);
  // No action was attached to the button.
  EXPECT_EQ(button->allControlEvents(), 0u);
}

TEST_F(InterfaceLoaderTest, FilesThatCannotBeLoadedGiveNothing) {
  // A broken file, a missing one, a name that climbs out of ui/ and an empty name all give no
  // result.
  EXPECT_FALSE(InterfaceLoader::load("FixtureBroken"));
  EXPECT_FALSE(InterfaceLoader::load("NoSuchFile"));
  EXPECT_FALSE(InterfaceLoader::load("../ui/FixtureCell"));
  EXPECT_FALSE(InterfaceLoader::load(""));
  EXPECT_EQ(InterfaceLoader::firstObject("NoSuchFile"), nullptr);
  // A controller whose file is missing gets an empty view as large as the screen.
  auto plain = std::make_shared<ViewController>(std::string("NoSuchFile"));
  EXPECT_EQ(plain->view()->frame(), Application::mainScreenBounds());
}

TEST_F(InterfaceLoaderTest, DocumentsNestedTooDeepAreRefused) {
  Json deepest = {{"class", "View"}};
  // Each pass wraps one more level around the last, so maximumDepth + 1 passes give maximumDepth +
  // 2 levels, and that is refused. The ten passes below give 11 levels, which load.
  for (int i = 0; i < InterfaceLoader::maximumDepth + 1; ++i) deepest = {{"class", "View"}, {"children", Json::array({deepest})}};
  EXPECT_FALSE(InterfaceLoader::loadDocument(Json::array({deepest}), nullptr, InterfaceRegistry::shared()));
  Json fine = {{"class", "View"}};
  for (int i = 0; i < 10; ++i) fine = {{"class", "View"}, {"children", Json::array({fine})}};
  EXPECT_TRUE(InterfaceLoader::loadDocument(Json::array({fine}), nullptr, InterfaceRegistry::shared()));
  // The top level must be an array of objects; a string or an object is refused.
  EXPECT_FALSE(InterfaceLoader::loadDocument(Json("text"), nullptr, InterfaceRegistry::shared()));
  EXPECT_FALSE(InterfaceLoader::loadDocument(Json{{"objects", 3}}, nullptr, InterfaceRegistry::shared()));
}

TEST_F(InterfaceLoaderTest, UnregisteredSubclassesUseTheirNearestRegisteredBase) {
  // A class local to the test that is never registered.
  class Unregistered : public FixtureCell {
   public:
    std::string className() const override { return "Unregistered"; }
  };
  auto object = std::make_shared<Unregistered>();
  auto& registry = InterfaceRegistry::shared();
  // The lookup walks up the bases to the first registered class.
  EXPECT_EQ(registry.registeredClassOf(*object), "FixtureCell");
  EXPECT_TRUE(registry.findOutlet(*object, "title1Label"));
  // Properties come from bases further up, not only from the nearest registered one.
  EXPECT_TRUE(registry.findProperty(*object, "tag"));  // from View, two bases up
  EXPECT_FALSE(registry.findOutlet(*object, "nothing"));
  EXPECT_EQ(registry.superclassOf("FixtureCell"), "TableViewCell");
}

}  // namespace
}  // namespace platform
