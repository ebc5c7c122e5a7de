/*
 * Checks what registerWidgetClasses puts into the shared InterfaceRegistry and what follows from
 * it. Each widget name is checked for its superclass and, where a file can make it, for the
 * concrete type that make returns. A BasicCell loaded from a JSON document is checked for where
 * its children go. The NavigationBar draw hook is checked for being installed by the same
 * registration.
 */
#include "screens/WidgetClasses.h"

#include <gtest/gtest.h>

#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/InterfaceRegistry.h"
#include "platform/ui/NavigationBar.h"
#include "screens/BasicCell.h"
#include "screens/CheckBoxButton.h"
#include "screens/MaskView.h"
#include "screens/PullRefreshViewController.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::InterfaceRegistry;
using platform::Json;

class WidgetClassesTest : public platform::test::UiTest {};

TEST_F(WidgetClassesTest, RegistersTheWidgetsUnderTheirBases) {
  // Registering twice in a row must leave the registry just as one call would, so the function can
  // be called from more than one place.
  registerWidgetClasses();
  registerWidgetClasses();
  auto& registry = InterfaceRegistry::shared();
  EXPECT_EQ(registry.superclassOf("CheckBoxButton"), "Button");
  EXPECT_EQ(registry.superclassOf("MaskView"), "View");
  EXPECT_EQ(registry.superclassOf("BasicCell"), "TableViewCell");
  EXPECT_EQ(registry.superclassOf("PullRefreshViewController"), "ViewController");
  EXPECT_TRUE(std::dynamic_pointer_cast<CheckBoxButton>(registry.make("CheckBoxButton")));
  EXPECT_TRUE(std::dynamic_pointer_cast<MaskView>(registry.make("MaskView")));
  EXPECT_TRUE(std::dynamic_pointer_cast<BasicCell>(registry.make("BasicCell")));
  // A screen base is no object a file makes.
  EXPECT_FALSE(registry.make("PullRefreshViewController"));
}

TEST_F(WidgetClassesTest, ACellsChildrenGoInItsContentView) {
  registerWidgetClasses();
  Json document = Json::array(
      {{{"class", "BasicCell"}, {"frame", {0, 0, 320, 50}}, {"children", Json::array({{{"class", "Label"}}})}}});
  // The document is one top-level array holding a single cell, so front() is that cell. A nullptr
  // owner means the loader is given no owner object.
  auto objects = platform::InterfaceLoader::loadDocument(document, nullptr, InterfaceRegistry::shared());
  ASSERT_TRUE(objects);
  auto cell = std::dynamic_pointer_cast<BasicCell>(objects->front());
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->contentView()->subviews().size(), 1u);
}

TEST_F(WidgetClassesTest, InstallsTheNavigationBarDrawing) {
  // This holds only if the fixture starts each test without a draw hook, even though earlier tests
  // have already registered the widgets.
  ASSERT_FALSE(platform::NavigationBar::hasDrawHook());
  registerWidgetClasses();
  EXPECT_TRUE(platform::NavigationBar::hasDrawHook());
}

}  // namespace
}  // namespace ombrix
