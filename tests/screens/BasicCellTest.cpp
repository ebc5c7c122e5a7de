/*
 * Tests how BasicCell builds a cell from a named interface file and reads a cell height from one.
 * SetUp registers the widget classes and two test cell classes with the shared InterfaceRegistry.
 * It then writes one file per test class, each with a cell of that class as its first object and a
 * title Label wired to the titleLabel outlet. The tests check four things: the file's class
 * decides the object's dynamic type, the static createFromNib that is called decides the extra
 * steps, heights come from a new load on each call, and files without a leading cell give null and
 * zero height.
 */
#include "screens/BasicCell.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/InterfaceRegistry.h"
#include "platform/ui/Label.h"
#include "screens/WidgetClasses.h"
#include "tests/screens/WidgetResources.h"

namespace ombrix {
namespace {

using platform::Json;

// A cell class that adds a step of its own to the making of a cell.
class ProbeCell : public BasicCell {
 public:
  // Counts every construction, so a test can tell how many cells a call built.
  ProbeCell() { ++made; }
  std::string className() const override { return "ProbeCell"; }

  // Hides BasicCell::createFromNib rather than overriding it. The extra step runs only when the
  // call is spelled ProbeCell::createFromNib, whatever class the file names.
  static std::shared_ptr<BasicCell> createFromNib(const std::string& nibName) {
    auto cell = BasicCell::createFromNib(nibName);
    // Runs only when a cell was made; a null result passes through untouched.
    if (cell) cell->setAccessibilityLabel("made by ProbeCell");
    return cell;
  }

  std::shared_ptr<platform::Label> titleLabel;
  // Shared by all tests and never reset, so read it only as a difference between two points in one
  // test.
  static inline int made = 0;
};

// A cell class that shows one data record.
class RecordCell : public BasicCell {
 public:
  std::string className() const override { return "RecordCell"; }
  void setContentData(const Json& data) override {
    // Only a string under "title" reaches the label; a missing key or another JSON type leaves the
    // text as it is.
    if (auto title = data.find("title"); title != data.end() && title->is_string()) {
      titleLabel->setText(title->get<std::string>());
    }
  }
  std::shared_ptr<platform::Label> titleLabel;
};

void registerTestCells() {
  auto& registry = platform::InterfaceRegistry::shared();
  // The registry is process-wide, so registration runs once; the ProbeCell check also stands guard
  // for RecordCell.
  if (registry.hasClass("ProbeCell")) return;
  registry.registerClass<ProbeCell>("ProbeCell", "BasicCell");
  registry.registerOutlet<ProbeCell, platform::Label>(
      "ProbeCell", "titleLabel", [](ProbeCell& cell, std::shared_ptr<platform::Label> label) { cell.titleLabel = label; });
  registry.registerClass<RecordCell>("RecordCell", "BasicCell");
  registry.registerOutlet<RecordCell, platform::Label>(
      "RecordCell", "titleLabel", [](RecordCell& cell, std::shared_ptr<platform::Label> label) { cell.titleLabel = label; });
}

Json cellFile(const std::string& cellClass, double height) {
  // One object: a cell of cellClass, 320 wide and height tall, whose reuse identifier is the class
  // name, with one Label child (id "title") bound to the titleLabel outlet. The frame height is
  // what heightOfCell is expected to return.
  return Json::array({{{"class", cellClass},
                       {"frame", {0, 0, 320, height}},
                       {"properties", {{"reuseIdentifier", cellClass}}},
                       {"outlets", {{"titleLabel", "title"}}},
                       {"children",
                        Json::array({{{"class", "Label"},
                                      {"id", "title"},
                                      {"frame", {10, 10, 200, 20}},
                                      {"properties", {{"text", "标题"}}}}})}}});
}

class BasicCellTest : public testing::Test {
 protected:
  void SetUp() override {
    registerWidgetClasses();
    registerTestCells();
    resources.writeInterface("ProbeCell", cellFile("ProbeCell", 62));
    resources.writeInterface("RecordCell", cellFile("RecordCell", 44));
  }

  ombrix::test::WidgetResources resources;
};

TEST_F(BasicCellTest, MakesTheFirstObjectOfTheFileWithItsViewsAndOutlets) {
  // The cast succeeding shows the object is a ProbeCell even though the base-class function was
  // called.
  auto cell = std::dynamic_pointer_cast<ProbeCell>(BasicCell::createFromNib("ProbeCell"));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "ProbeCell");
  EXPECT_FLOAT_EQ(cell->frame().size.height, 62);
  ASSERT_TRUE(cell->titleLabel);
  EXPECT_EQ(cell->titleLabel->text(), "标题");
  // The child Label is expected under contentView, not directly on the cell.
  EXPECT_EQ(cell->titleLabel->superview(), cell->contentView());
  // Each call makes a new cell.
  EXPECT_NE(BasicCell::createFromNib("ProbeCell"), cell);
}

TEST_F(BasicCellTest, TheFileDecidesTheKindTheClassCalledDecidesTheSteps) {
  // The file names RecordCell, so a RecordCell is made, yet the ProbeCell step still sets the
  // accessibility label. The BasicCell call below leaves the label empty.
  auto cell = ProbeCell::createFromNib("RecordCell");
  ASSERT_TRUE(std::dynamic_pointer_cast<RecordCell>(cell));
  EXPECT_EQ(cell->accessibilityLabel(), "made by ProbeCell");

  auto plain = BasicCell::createFromNib("RecordCell");
  ASSERT_TRUE(std::dynamic_pointer_cast<RecordCell>(plain));
  EXPECT_EQ(plain->accessibilityLabel(), "");
}

TEST_F(BasicCellTest, TheHeightComesFromAFreshLoadEachTime) {
  const int before = ProbeCell::made;
  EXPECT_FLOAT_EQ(BasicCell::heightOfCell("ProbeCell"), 62);
  EXPECT_FLOAT_EQ(BasicCell::heightOfCell("ProbeCell"), 62);
  // Two calls made two cells, so no height is cached.
  EXPECT_EQ(ProbeCell::made - before, 2);
  EXPECT_FLOAT_EQ(BasicCell::heightOfCell("RecordCell"), 44);
}

TEST_F(BasicCellTest, TheBaseFillsNothing) {
  auto cell = std::dynamic_pointer_cast<ProbeCell>(BasicCell::createFromNib("ProbeCell"));
  ASSERT_TRUE(cell);
  const auto frame = cell->frame();
  const auto children = cell->contentView()->subviews().size();
  // An object, an array, null and a string: the base setContentData changes none of the frame, the
  // subview count or the label text.
  for (const Json& record : {Json{{"title", "新标题"}}, Json::array({1, 2}), Json(), Json("text")}) {
    cell->setContentData(record);
    EXPECT_EQ(cell->frame(), frame);
    EXPECT_EQ(cell->contentView()->subviews().size(), children);
    EXPECT_EQ(cell->titleLabel->text(), "标题");
  }
}

TEST_F(BasicCellTest, AnOverrideFillsTheCell) {
  auto cell = std::dynamic_pointer_cast<RecordCell>(BasicCell::createFromNib("RecordCell"));
  ASSERT_TRUE(cell);
  cell->setContentData({{"title", "新标题"}});
  EXPECT_EQ(cell->titleLabel->text(), "新标题");
}

TEST_F(BasicCellTest, FilesThatMakeNoCellGiveNoCellAndNoHeight) {
  resources.writeInterface("PlainView", Json::array({{{"class", "View"}, {"frame", {0, 0, 320, 80}}}}));
  // The first object is not a cell, and the ProbeCell after it does not count.
  resources.writeInterface("ItemFirst", Json::array({{{"class", "BarButtonItem"}}, {{"class", "ProbeCell"}}}));
  resources.writeInterface("Empty", Json::array());
  resources.writeInterfaceText("Broken", "[{\"class\": ");

  // A plain view is no cell of the app, though it has a height.
  EXPECT_EQ(BasicCell::createFromNib("PlainView"), nullptr);
  // heightOfCell takes the first object's frame height whatever its class, while createFromNib
  // also requires a cell.
  EXPECT_FLOAT_EQ(BasicCell::heightOfCell("PlainView"), 80);

  struct Case {
    const char* name;
  };
  // An item first, an empty array, unparsable text, an absent file and a name with a
  // parent-directory step all give null and 0.
  for (const Case c : {Case{"ItemFirst"}, Case{"Empty"}, Case{"Broken"}, Case{"Missing"}, Case{"../ProbeCell"}}) {
    EXPECT_EQ(BasicCell::createFromNib(c.name), nullptr) << c.name;
    EXPECT_FLOAT_EQ(BasicCell::heightOfCell(c.name), 0) << c.name;
  }
}

}  // namespace
}  // namespace ombrix
