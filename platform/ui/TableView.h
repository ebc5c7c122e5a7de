#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

class TableView;

// Where a table's rows come from. The two row operations are required.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  // The cell for a row: take one from `dequeueReusableCellWithIdentifier`, or make one.
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
};

// What a table asks of and tells its delegate, besides the scroll events. Every operation
// is optional; an absent answer means the table's own default.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<Float> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<Float> heightForHeaderInSection(TableView&, int /*section*/) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
  virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
};

// A list of rows in sections, each section under an optional header. Only the rows on
// screen have cells: a row that scrolls off gives its cell to a reuse pool, from which
// the data source takes cells for the rows that scroll on. `reloadData` marks the table;
// the data source is asked again at the next layout (the next turn of the main run loop,
// a scroll, a size change, or `layoutIfNeeded`), once however often it was marked.
class TableView : public ScrollView {
 public:
  static constexpr Float defaultRowHeight = 44;
  // The height of a header that the delegate gives a view or no height for.
  static constexpr Float defaultSectionHeaderHeight = 22;
  // Cells kept per reuse identifier; more are let go.
  static constexpr std::size_t reusePoolLimit = 32;

  TableView();
  explicit TableView(Rect frame);
  static std::shared_ptr<TableView> make(Rect frame = {}) { return std::make_shared<TableView>(frame); }

  std::string className() const override { return "TableView"; }
  void describe(ViewDescription& description) const override;

  // Not owned.
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
  // Also the scroll view's delegate, as on the phone.
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

  Float rowHeight() const { return rowHeight_; }
  void setRowHeight(Float height);
  Float sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(Float height);

  void reloadData();
  bool needsReload() const { return needsReload_; }
  // Does a pending reload and puts cells on the rows now on screen.
  void layoutIfNeeded();

  // A cell that the table has handed back and no row shows now, or none.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

  // The cell shown at the row now, or none when the row is off screen (or not laid out yet).
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  // The header view shown for the section now, or none.
  std::shared_ptr<View> headerViewForSection(int section) const;

  // Counts and places as of the last load.
  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
  Rect rectForHeaderInSection(int section) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated);
  void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
  // What a tap on a row does: selects it and tells the delegate.
  void userSelectedRow(const IndexPath& indexPath);

  // Cells in the reuse pool, for tests.
  std::size_t reusableCellCount() const;

  void setBounds(Rect bounds) override;
  void layoutSubviews() override;
  std::shared_ptr<View> hitTest(Point point) override;
  void touchesEnded(const Touch& touch) override;

 protected:
  void didMoveToWindow() override;

 private:
  struct Section {
    Float headerHeight = 0;
    Float top = 0;  // where the header starts
    std::vector<Float> rowTops;
    std::vector<Float> rowHeights;
    Float bottom = 0;
  };

  void setNeedsLayout();
  void reloadNow();
  // The sections from the first whose bottom lies below `top` to the last whose top lies
  // above `bottom`, as [first, end).
  std::pair<int, int> sectionsWithin(Float top, Float bottom) const;
  // The row of the section holding `y`, or the one before it (the first row when `y` lies
  // above them all).
  static std::size_t rowAtOrBefore(const Section& section, Float y);
  void tile();
  void recycle(const std::shared_ptr<TableViewCell>& cell);
  Rect visibleRect() const;

  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  Float rowHeight_ = defaultRowHeight;
  Float sectionHeaderHeight_ = defaultSectionHeaderHeight;
  std::vector<Section> sections_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
  std::map<int, std::shared_ptr<View>> headerViews_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
  std::optional<IndexPath> selected_;
  bool needsReload_ = true;
  // Alive while a layout is posted for the next turn of the run loop.
  std::weak_ptr<void> pendingLayout_;
  bool laying_ = false;
};

}  // namespace platform
