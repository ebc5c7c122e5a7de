/*
 * Checks that a HistoryCell loaded from its interface file has three labels, the reuse identifier
 * "HistoryCell" and a height that is positive, the same on every call and equal to the loaded
 * cell's frame height. It then checks how setContentData fills the labels from the keys label1,
 * label2 and label3. Each value is shown the way a description formatter would show it, and a
 * missing value shows "(null)". Filling a cell again replaces all three texts, including those the
 * new record leaves out.
 */
#include "screens/HistoryCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/ExchangeClasses.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::Json;

class HistoryCellTest : public platform::test::UiTest {
 protected:
  // The exchange classes are registered after the base UI setup and before any test builds a cell
  // from its interface file.
  void SetUp() override {
    UiTest::SetUp();
    registerExchangeClasses();
  }

  static std::shared_ptr<HistoryCell> makeCell() {
    // The cast yields null if the loaded object is not a HistoryCell, which is why each test
    // asserts on the result.
    return std::dynamic_pointer_cast<HistoryCell>(HistoryCell::createFromNib("HistoryCell"));
  }
};

TEST_F(HistoryCellTest, MadeFromItsInterfaceFileWithThreeLabels) {
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->label1());
  EXPECT_TRUE(cell->label2());
  EXPECT_TRUE(cell->label3());
  EXPECT_EQ(cell->reuseIdentifier(), "HistoryCell");
  const platform::Float height = HistoryCell::heightOfCell("HistoryCell");
  EXPECT_GT(height, 0);
  // heightOfCell is asked twice to show that it gives the same answer each time.
  EXPECT_EQ(HistoryCell::heightOfCell("HistoryCell"), height);
  EXPECT_EQ(cell->frame().size.height, height);
}

TEST_F(HistoryCellTest, ShowsTheThreeTextsOfARecordAsFormatShowsThem) {
  struct Case {
    const char* name;
    Json record;
    std::string first, second, third;
  };
  // Missing key gives "(null)", JSON null gives "<null>", true gives "1", and a list is shown in
  // parentheses with four-space indents. A record that is not an object, or is an empty one,
  // leaves all three labels at "(null)".
  const Case cases[] = {
      {"texts", Json{{"label1", "兑换Q币"}, {"label2", "2013-12-14"}, {"label3", "成功"}}, "兑换Q币", "2013-12-14", "成功"},
      {"no label2", Json{{"label1", "a"}, {"label3", "c"}}, "a", "(null)", "c"},
      {"numbers", Json{{"label1", 12}, {"label2", 1.5}, {"label3", -3}}, "12", "1.5", "-3"},
      {"JSON null and a flag", Json{{"label1", nullptr}, {"label2", true}, {"label3", "x"}}, "<null>", "1", "x"},
      {"a list", Json{{"label1", Json::array({1, 2})}, {"label2", ""}, {"label3", "x"}}, "(\n    1,\n    2\n)", "", "x"},
      {"not a dictionary", Json("label1"), "(null)", "(null)", "(null)"},
      {"empty dictionary", Json::object(), "(null)", "(null)", "(null)"},
  };
  for (const Case& c : cases) {
    // A fresh cell for each case, so texts from an earlier case cannot leak into a later one.
    auto cell = makeCell();
    ASSERT_TRUE(cell);
    cell->setContentData(c.record);
    EXPECT_EQ(cell->label1()->text(), c.first) << c.name;
    EXPECT_EQ(cell->label2()->text(), c.second) << c.name;
    EXPECT_EQ(cell->label3()->text(), c.third) << c.name;
  }
}

TEST_F(HistoryCellTest, ARefilledCellShowsOnlyTheNewRecord) {
  auto cell = makeCell();
  ASSERT_TRUE(cell);
  cell->setContentData(Json{{"label1", "a"}, {"label2", "b"}, {"label3", "c"}});
  // The second record has no label2 or label3, so those labels must show "(null)" rather than keep
  // "b" and "c".
  cell->setContentData(Json{{"label1", "x"}});
  EXPECT_EQ(cell->label1()->text(), "x");
  EXPECT_EQ(cell->label2()->text(), "(null)");
  EXPECT_EQ(cell->label3()->text(), "(null)");
}

}  // namespace
}  // namespace ombrix
