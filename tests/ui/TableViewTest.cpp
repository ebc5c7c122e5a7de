/*
 * Checks TableView: loading from its data source on the next turn of the main run loop, cells only
 * for rows on screen, reuse of cells scrolled off, lookups of rows and headers, and selection by
 * touch. ListSource serves as both data source and delegate. It keeps rows as strings per section
 * and counts how often each callback runs, so tests can prove whether cells were made, reused or
 * asked for. The fixture starts every test with one section of 20 rows of 44 points in a 320 by
 * 200 table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using test::UiTest;

// A list of sections of row titles; cells come from the reuse pool when it has one.
class ListSource : public TableViewDataSource, public TableViewDelegate {
 public:
  // One empty section until a test or the fixture sets its own.
  std::vector<std::vector<std::string>> sections{{}};
  std::map<int, Float> headerHeights;
  Float rowHeight = 44;
  // An entry here wins over rowHeight for that one row.
  std::map<IndexPath, Float> rowHeights;  // rows of another height than rowHeight
  // Counts calls to numberOfSectionsInTableView, which the tests read as the number of loads.
  int loadsAsked = 0;
  int cellsMade = 0;
  int cellsAsked = 0;
  int headerViewsAsked = 0;
  std::vector<IndexPath> selections;
  bool returnNoCell = false;

  int numberOfSectionsInTableView(TableView&) override {
    ++loadsAsked;
    return static_cast<int>(sections.size());
  }
  int numberOfRowsInSection(TableView&, int section) override {
    // The section index is not checked, so it must be below sections.size().
    return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
  }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
    ++cellsAsked;
    if (returnNoCell) return nullptr;
    // The pool is tried first, and a new cell is made only when it is empty. cellsMade counts only
    // those new cells.
    auto cell = table.dequeueReusableCellWithIdentifier("Row");
    if (!cell) {
      ++cellsMade;
      cell = TableViewCell::make(TableViewCellStyle::Default, "Row");
      auto label = Label::make(Rect(10, 0, 300, 44));
      // Tag 1 is how this method and textOf find the label again in a reused cell.
      label->setTag(1);
      cell->contentView()->addSubview(label);
    }
    std::static_pointer_cast<Label>(cell->viewWithTag(1))
        ->setText(sections[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
    return cell;
  }
  std::optional<Float> heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) override {
    auto found = rowHeights.find(indexPath);
    return found == rowHeights.end() ? rowHeight : found->second;
  }
  std::optional<Float> heightForHeaderInSection(TableView&, int section) override {
    auto found = headerHeights.find(section);
    // A section with no entry gets height 0, which the table takes as no header to ask a view for.
    return found == headerHeights.end() ? std::optional<Float>(0) : found->second;
  }
  std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) override {
    ++headerViewsAsked;
    // A new header each call, counted so the tests can see when the table keeps one.
    auto header = Label::make();
    header->setText("header " + std::to_string(section));
    return header;
  }
  void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override { selections.push_back(indexPath); }
};

// rows(3) gives "row 0", "row 1" and "row 2".
std::vector<std::string> rows(int count, const std::string& prefix = "row ") {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// "(none)" marks a missing cell, and "" a label with no text.
std::string textOf(const std::shared_ptr<TableViewCell>& cell) {
  if (!cell) return "(none)";
  return std::static_pointer_cast<Label>(cell->viewWithTag(1))->text().value_or("");
}

class TableViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    table = TableView::make(Rect(0, 0, 320, 200));
    source = std::make_shared<ListSource>();
    source->sections = {rows(20)};
  }
  void attach() {
    table->setDataSource(source);
    table->setDelegate(source);
  }
  // Keeps only row numbers, so it suits tables of one section.
  std::set<int> visibleRows() const {
    std::set<int> out;
    for (const auto& path : table->indexPathsForVisibleRows()) out.insert(path.row);
    return out;
  }

  std::shared_ptr<TableView> table;
  std::shared_ptr<ListSource> source;
};

TEST_F(TableViewTest, LoadsAtTheNextTurnOfTheRunLoop) {
  attach();
  // Right after attaching nothing is loaded yet, and no cell has been asked for.
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 0}), nullptr);
  EXPECT_EQ(source->cellsAsked, 0);
  RunLoop::main().pump();
  EXPECT_EQ(textOf(table->cellForRowAtIndexPath(IndexPath{0, 0})), "row 0");
  // 20 rows of 44 give 880.
  EXPECT_EQ(table->contentSize(), (Size{320, 20 * 44}));
}

TEST_F(TableViewTest, OnlyRowsOnScreenHaveCells) {
  attach();
  table->layoutIfNeeded();
  // 200 points show rows 0 to 4 (row 4 in part).
  EXPECT_EQ(visibleRows(), (std::set<int>{0, 1, 2, 3, 4}));
  // One new cell for each of the five rows on screen.
  EXPECT_EQ(source->cellsMade, 5);
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 5}), nullptr);
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 99}), nullptr);
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{3, 0}), nullptr);
  auto cell = table->cellForRowAtIndexPath(IndexPath{0, 2});
  ASSERT_NE(cell, nullptr);
  // Row 2 starts at 2 * 44 = 88.
  EXPECT_EQ(cell->frame(), Rect(0, 88, 320, 44));
  EXPECT_EQ(cell->superview(), table);
  EXPECT_EQ(table->indexPathForCell(*cell), (IndexPath{0, 2}));
}

TEST_F(TableViewTest, ScrolledOffCellsAreReusedForRowsScrollingOn) {
  attach();
  table->layoutIfNeeded();
  std::set<TableViewCell*> firstCells;
  for (const auto& cell : table->visibleCells()) firstCells.insert(cell.get());
  auto row0 = table->cellForRowAtIndexPath(IndexPath{0, 0});

  // 440 / 44 = 10 and the screen ends at 640, inside row 14. The five cells scrolled off go to the
  // pool and serve the five new rows.
  table->setContentOffset(Point{0, 440});  // rows 10 to 14
  EXPECT_EQ(visibleRows(), (std::set<int>{10, 11, 12, 13, 14}));
  EXPECT_EQ(source->cellsMade, 5) << "no new cell: the pool served every row";
  for (const auto& cell : table->visibleCells()) EXPECT_EQ(firstCells.count(cell.get()), 1u);
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 0}), nullptr) << "row 0 is off screen";
  EXPECT_EQ(row0->superview(), table) << "reused, so back in the table";
  EXPECT_EQ(textOf(table->cellForRowAtIndexPath(IndexPath{0, 12})), "row 12");

  // A step of half a row keeps the shared rows' cells and adds one.
  auto row11 = table->cellForRowAtIndexPath(IndexPath{0, 11});
  // From 462 the screen ends at 662, past row 15's top at 660, so six rows show. The sixth needs a
  // new cell because the pool is empty.
  table->setContentOffset(Point{0, 462});
  EXPECT_EQ(visibleRows(), (std::set<int>{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 11}), row11);
  EXPECT_EQ(source->cellsMade, 6);
}

TEST_F(TableViewTest, AReusedCellShowsOnlyItsNewRow) {
  attach();
  table->layoutIfNeeded();
  auto cell = table->cellForRowAtIndexPath(IndexPath{0, 1});
  // Selected before it scrolls off, so reuse has to clear the selection.
  cell->setSelected(true);
  table->setContentOffset(Point{0, 440});
  ASSERT_EQ(cell->superview(), table);
  const auto path = table->indexPathForCell(*cell);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(textOf(cell), "row " + std::to_string(path->row));
  EXPECT_FALSE(cell->isSelected()) << "prepared for reuse";
}

TEST_F(TableViewTest, ReloadIsDoneLazilyWithTheSameCells) {
  attach();
  table->layoutIfNeeded();
  auto before = table->cellForRowAtIndexPath(IndexPath{0, 0});
  // Three rows now where five were shown.
  source->sections = {rows(3, "new ")};
  table->reloadData();
  EXPECT_TRUE(table->needsReload());
  EXPECT_EQ(textOf(table->cellForRowAtIndexPath(IndexPath{0, 0})), "row 0") << "nothing asked yet";
  RunLoop::main().pump();
  EXPECT_FALSE(table->needsReload());
  EXPECT_EQ(visibleRows(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(textOf(table->cellForRowAtIndexPath(IndexPath{0, 0})), "new 0");
  EXPECT_EQ(source->cellsMade, 5) << "the reload took its cells from the pool";
  // Five cells were made and three are used again, so two stay in the pool.
  EXPECT_EQ(table->reusableCellCount(), 2u);
  EXPECT_EQ(table->contentSize().height, 3 * 44);
  (void)before;
}

TEST_F(TableViewTest, ReloadsMarkedBeforeTheNextTurnAreOneReload) {
  attach();
  RunLoop::main().pump();
  const int loads = source->loadsAsked;
  // Five reloads and a row height change only mark the table. One pump then does a single load.
  for (int i = 0; i < 5; ++i) table->reloadData();
  table->setRowHeight(30);
  EXPECT_TRUE(table->needsReload());
  EXPECT_EQ(source->loadsAsked, loads) << "marked only";
  RunLoop::main().pump();
  EXPECT_FALSE(table->needsReload());
  EXPECT_EQ(source->loadsAsked, loads + 1);
  // A further pump finds nothing marked and does not load again.
  RunLoop::main().pump();
  EXPECT_EQ(source->loadsAsked, loads + 1);

  // A run loop that dropped the posted layout does not leave the table waiting for it.
  table->reloadData();
  // Dropping the posted work must not leave the table thinking a load is already on its way. The
  // next reloadData posts again.
  RunLoop::main().reset();
  table->reloadData();
  RunLoop::main().pump();
  EXPECT_FALSE(table->needsReload());
  EXPECT_EQ(source->loadsAsked, loads + 2);
}

TEST_F(TableViewTest, ALongListShowsAndFindsItsRowsAnywhere) {
  // Rows of many heights, some of none, under a header, after a short first section.
  source->sections = {rows(3), rows(10000)};
  source->headerHeights = {{1, 25}};
  for (int r = 0; r < 10000; ++r) source->rowHeights[IndexPath{1, r}] = r % 7 == 3 ? 0 : static_cast<Float>(20 + r % 5 * 10);
  attach();
  table->layoutIfNeeded();
  const Float height = table->contentSize().height;
  // What a walk over every row finds, to compare with.
  const auto rowsWithin = [&](Float top, Float bottom) {
    std::set<IndexPath> found;
    for (int s = 0; s < 2; ++s) {
      for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
        const Rect rect = table->rectForRowAtIndexPath(IndexPath{s, r});
        if (rect.size.height > 0 && rect.minY() < bottom && rect.maxY() > top) found.insert(IndexPath{s, r});
      }
    }
    return found;
  };

  // Section 0 ends at 132, so 131 shows its last point of a row and then the header. The last two
  // offsets reach the end of the content.
  for (const Float offset : {Float{0}, Float{100}, Float{131}, height / 2, height - 260, height - 200}) {
    table->setContentOffset(Point{0, offset});
    const auto shown = table->indexPathsForVisibleRows();
    EXPECT_EQ(std::set<IndexPath>(shown.begin(), shown.end()), rowsWithin(offset, offset + 200)) << "offset " << offset;
    for (const Float y : {offset, offset + 0.5f, offset + 57, offset + 199}) {
      // A strip one float step high, so the expected set holds the row under y, if any. begin()
      // picks the lowest index path when there are several.
      const auto expected = rowsWithin(y, std::nextafter(y, y + 1));
      const auto found = table->indexPathForRowAtPoint(Point{10, y});
      if (expected.empty()) {
        EXPECT_FALSE(found.has_value()) << "y " << y;
      } else {
        EXPECT_EQ(found, *expected.begin()) << "y " << y;
      }
    }
  }
  // 3 * 44 + 10 = 142 falls inside the header, which spans 132 to 157.
  EXPECT_FALSE(table->indexPathForRowAtPoint(Point{10, 3 * 44 + 10}).has_value()) << "the header is no row";
  // The content's height is just past its last row, and -1 is above its first.
  EXPECT_FALSE(table->indexPathForRowAtPoint(Point{10, height}).has_value());
  EXPECT_FALSE(table->indexPathForRowAtPoint(Point{10, -1}).has_value());
}

TEST_F(TableViewTest, SectionsHeadersAndHeights) {
  source->sections = {rows(1), rows(3)};
  source->headerHeights = {{1, 25}};
  attach();
  table->layoutIfNeeded();
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 3);
  EXPECT_EQ(table->rectForHeaderInSection(0).size.height, 0);
  // Section 0's one row is 44 high, so the header sits at 44 with height 25 and the first row
  // below it at 69.
  EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 44, 320, 25));
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{1, 0}), Rect(0, 69, 320, 44));
  EXPECT_EQ(table->headerViewForSection(0), nullptr) << "a header of height 0 is not asked for";
  auto header = table->headerViewForSection(1);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->frame(), Rect(0, 44, 320, 25));
  EXPECT_EQ(source->headerViewsAsked, 1);
  table->layoutIfNeeded();
  // A second layout with the header still on screen does not ask for it again.
  EXPECT_EQ(source->headerViewsAsked, 1) << "a shown header is kept while it stays on screen";
  table->reloadData();
  table->layoutIfNeeded();
  EXPECT_EQ(source->headerViewsAsked, 2) << "each load asks again";
  // The header shown before the reload is taken out of the table.
  EXPECT_EQ(header->superview(), nullptr);
}

TEST_F(TableViewTest, RowHeightsComeFromTheDelegateOrTheDefault) {
  source->rowHeight = 30;
  attach();
  table->layoutIfNeeded();
  // Row 3 of 30-point rows starts at 90.
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 3}), Rect(0, 90, 320, 30));
  auto plain = TableView::make(Rect(0, 0, 320, 200));
  auto onlySource = std::make_shared<ListSource>();
  onlySource->sections = {rows(2)};
  // No delegate here, so rows take the default of 44.
  plain->setDataSource(onlySource);
  plain->layoutIfNeeded();
  EXPECT_EQ(plain->rectForRowAtIndexPath(IndexPath{0, 1}), Rect(0, 44, 320, 44));
}

TEST_F(TableViewTest, ADataSourceGivingNoCellGetsAnEmptyRowNotACrash) {
  source->returnNoCell = true;
  attach();
  table->layoutIfNeeded();
  // The table puts a cell of its own in place of the missing one.
  EXPECT_NE(table->cellForRowAtIndexPath(IndexPath{0, 0}), nullptr);
}

TEST_F(TableViewTest, NoDataSourceShowsNothing) {
  table->layoutIfNeeded();
  EXPECT_EQ(table->numberOfSections(), 0);
  EXPECT_TRUE(table->visibleCells().empty());
}

TEST_F(TableViewTest, ATapOnARowSelectsItAndTellsTheDelegate) {
  auto window = makeKeyWindow();
  window->addSubview(table);
  attach();
  table->layoutIfNeeded();
  // y 100 lies in row 2, which spans 88 to 132.
  auto hit = window->hitTest(Point{100, 100});  // row 2
  ASSERT_NE(hit, nullptr);
  Touch touch{Point{100, 100}, hit.get(), 1};
  hit->touchesBegan(touch);
  hit->touchesEnded(touch);
  EXPECT_EQ(source->selections, (std::vector<IndexPath>{IndexPath{0, 2}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
  EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 2})->isSelected());
  // Deselecting without animation clears the cell's state at once.
  table->deselectRowAtIndexPath(IndexPath{0, 2}, false);
  EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 2})->isSelected());
}

TEST_F(TableViewTest, ScrollEventsReachTheTableDelegate) {
  struct Scrolls : ListSource {
    int scrolls = 0;
    // Defined on the same object that is set as table delegate, so the table's scrolls must reach
    // it.
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
  };
  auto scrolls = std::make_shared<Scrolls>();
  scrolls->sections = {rows(3)};
  table->setDataSource(scrolls);
  table->setDelegate(scrolls);
  // One offset change, made before any layout, gives one report.
  table->setContentOffset(Point{0, 10});
  EXPECT_EQ(scrolls->scrolls, 1);
}

TEST_F(TableViewTest, AFewRowsCanStillBePulled) {
  source->sections = {rows(1)};
  attach();
  table->layoutIfNeeded();
  table->beginDragging();
  // One 44-point row fits in 200 with room to spare. Even so, the pull of 70 moves the offset to
  // -70 without alwaysBounceVertical.
  table->dragBy(Point{0, 70});
  EXPECT_EQ(table->contentOffset().y, -70);
}

}  // namespace
}  // namespace platform
