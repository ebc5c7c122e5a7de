/*
 * Lays out a sectioned list in two stages. reloadNow asks the data source and delegate for counts
 * and heights and stores each section's header height, row tops and row heights as running
 * offsets. tile then gives cells only to the rows that meet the bounds, recycling the rest into
 * per-identifier pools that dequeueReusableCellWithIdentifier draws from. A reload is deferred:
 * reloadData only sets a flag and posts one layout to the main run loop. layoutIfNeeded, reached
 * from that post, layoutSubviews, a bounds change or a hit test, does any pending reload before
 * tiling. Geometry queries answer from the stored sections.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/ViewDescription.h"

namespace platform {
namespace {

// Turns a missing, NaN, infinite, zero or negative height into the fallback or 0, so a bad answer
// hides the row instead of breaking the running offsets; e.g. nullopt with fallback 44 gives 44,
// and -5 gives 0.
Float sanitizedHeight(std::optional<Float> height, Float fallback) {
  const Float value = height.value_or(fallback);
  return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace

TableView::TableView() : TableView(Rect{}) {}

TableView::TableView(Rect frame) : ScrollView(frame) {
  // A list can always be pulled, however few its rows.
  setAlwaysBounceVertical(true);
  setShowsHorizontalScrollIndicator(false);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // Changing the source, the delegate or a default height only marks a reload; the rows are
  // measured again at the next layout.
  reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
  tableDelegate_ = delegate;
  // The same object serves as the scroll view's delegate; the pointer is rebuilt from a lock, so a
  // delegate already gone leaves the scroll view with none.
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
  reloadData();
}

void TableView::setRowHeight(Float height) {
  rowHeight_ = height;
  reloadData();
}

void TableView::setSectionHeaderHeight(Float height) {
  sectionHeaderHeight_ = height;
  reloadData();
}

void TableView::reloadData() {
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::setNeedsLayout() {
  // However often the table is marked, one layout waits for the next turn. The posted task
  // holds the ticket, so a run loop that drops its tasks lets the next mark post again.
  if (!pendingLayout_.expired()) return;
  auto ticket = std::make_shared<bool>(true);
  pendingLayout_ = ticket;
  // The task holds only a weak pointer, so a posted layout never keeps the table alive; a table
  // destroyed first makes the task do nothing.
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().post([weak, ticket] {
    auto view = std::static_pointer_cast<TableView>(weak.lock());
    if (!view) return;
    // Cleared before laying out, so a reloadData made during this layout can post again.
    view->pendingLayout_.reset();
    view->layoutIfNeeded();
  });
}

// Entering a window schedules a layout, so cells appear without anyone forcing one.
void TableView::didMoveToWindow() { setNeedsLayout(); }

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  layoutIfNeeded();
}

void TableView::setBounds(Rect bounds) {
  const Rect old = this->bounds();
  ScrollView::setBounds(bounds);
  // The visible rows are picked from the bounds, so any change to them, origin included, re-tiles
  // at once.
  if (old != bounds) layoutIfNeeded();
}

void TableView::layoutIfNeeded() {
  if (laying_) return;  // a data source reloading from inside a layout waits for the next one
  // Keeps the table alive through the data source and delegate callbacks even if one of them drops
  // the last outside owner.
  auto self = shared_from_this();
  laying_ = true;
  if (needsReload_) reloadNow();
  tile();
  laying_ = false;
}

// Detaches and deselects the cell; a cell with no identifier is simply dropped. A pool holds at
// most reusePoolLimit cells and never the same cell twice, so a 33rd cell with one identifier is
// let go.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setSelected(false);
  const std::string& identifier = cell->reuseIdentifier();
  if (identifier.empty()) return;
  auto& pool = reusePool_[identifier];
  if (pool.size() < reusePoolLimit && std::find(pool.begin(), pool.end(), cell) == pool.end()) pool.push_back(cell);
}

void TableView::reloadNow() {
  needsReload_ = false;
  // The old index paths may name other rows after the reload, so every shown cell returns to the
  // pools and the headers and selection are dropped.
  for (auto& [indexPath, cell] : visibleCells_) recycle(cell);
  visibleCells_.clear();
  for (auto& [section, header] : headerViews_) header->removeFromSuperview();
  headerViews_.clear();
  selected_.reset();
  sections_.clear();

  auto source = dataSource();
  auto delegate = tableDelegate();
  Float y = 0;
  // No data source means zero sections, so the loop below dereferences the source only when it
  // exists; negative counts become 0.
  const int sectionCount = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
  for (int s = 0; s < sectionCount; ++s) {
    Section section;
    // E.g. a 22-high header over two 44-high rows: top 0, row tops 22 and 66, bottom 110, and the
    // next section starts at 110.
    section.top = y;
    Float headerHeight = 0;
    if (delegate) {
      // A given height wins even when the delegate also has a view; that view is fetched by tile
      // once the header is on screen.
      if (const auto given = delegate->heightForHeaderInSection(*this, s)) {
        headerHeight = *given;
      } else if (auto header = delegate->viewForHeaderInSection(*this, s)) {
        // No height given: a header the delegate has a view for takes the default height,
        // and that view is the one shown.
        headerHeight = sectionHeaderHeight_;
        headerViews_[s] = header;
      }
    }
    section.headerHeight = sanitizedHeight(headerHeight, 0);
    y += section.headerHeight;
    const int rows = std::max(0, source->numberOfRowsInSection(*this, s));
    section.rowTops.reserve(static_cast<std::size_t>(rows));
    section.rowHeights.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      // The delegate's height, else the table's row height, both sanitized.
      const Float height =
          sanitizedHeight(delegate ? delegate->heightForRowAtIndexPath(*this, IndexPath{s, r}) : std::nullopt, rowHeight_);
      section.rowTops.push_back(y);
      section.rowHeights.push_back(height);
      y += height;
    }
    section.bottom = y;
    sections_.push_back(std::move(section));
  }
  // The content is as wide as the table and as tall as all sections together.
  setContentSize(Size{bounds().size.width, y});
}

Rect TableView::visibleRect() const { return bounds(); }

// Picks the rows that meet the bounds, recycles the cells of all others, then places or fetches
// cells for the wanted rows, and finally does the same for headers.
void TableView::tile() {
  const Rect visible = visibleRect();
  const Float width = bounds().size.width;
  auto source = dataSource();
  auto delegate = tableDelegate();

  std::set<IndexPath> wanted;
  const auto [firstSection, endSection] = sectionsWithin(visible.minY(), visible.maxY());
  for (int s = firstSection; s < endSection; ++s) {
    const Section& section = sections_[static_cast<std::size_t>(s)];
    // The scan starts at the row holding the top edge and stops at the first row starting at or
    // below the bottom edge. E.g. visible 100 to 300 with rows at 22, 66 and 110, each 44 high: it
    // starts at the row at 66, which ends at 110, so that row is wanted.
    for (std::size_t r = rowAtOrBefore(section, visible.minY()); r < section.rowTops.size(); ++r) {
      const Float top = section.rowTops[r];
      const Float height = section.rowHeights[r];
      if (top >= visible.maxY()) break;
      // Rows of zero height get no cell.
      if (height <= 0 || top + height <= visible.minY()) continue;
      wanted.insert(IndexPath{s, static_cast<int>(r)});
    }
  }

  // Recycling before fetching lets the data source dequeue the cells that just went off screen.
  for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
    if (wanted.count(it->first) == 0) {
      recycle(it->second);
      it = visibleCells_.erase(it);
    } else {
      ++it;
    }
  }

  for (const IndexPath& indexPath : wanted) {
    const Rect frame(0, sections_[static_cast<std::size_t>(indexPath.section)].rowTops[static_cast<std::size_t>(indexPath.row)],
                     width, sections_[static_cast<std::size_t>(indexPath.section)].rowHeights[static_cast<std::size_t>(indexPath.row)]);
    auto found = visibleCells_.find(indexPath);
    if (found != visibleCells_.end()) {
      found->second->setFrame(frame);
      continue;
    }
    // A missing source or a null answer gets a plain cell instead, so every wanted row has one.
    std::shared_ptr<TableViewCell> cell = source ? source->cellForRowAtIndexPath(*this, indexPath) : nullptr;
    if (!cell) {
      SystemLog::log("TableView", "the data source gave no cell for row " + indexPath.description() + "; showing an empty one");
      cell = TableViewCell::make();
    }
    // A cell the data source took from another shown row moves here.
    for (auto other = visibleCells_.begin(); other != visibleCells_.end(); ++other) {
      if (other->second == cell) {
        visibleCells_.erase(other);
        break;
      }
    }
    cell->setFrame(frame);
    // Recycled cells come back deselected, so the state is restored from the table's selection.
    cell->setSelected(selected_ == indexPath);
    visibleCells_[indexPath] = cell;
  }
  // Rows lie at the back, in their order, under headers and whatever else the table holds.
  std::size_t position = 0;
  // The map is ordered by index path, so positions 0 to n-1 hold the cells in section and row
  // order; a cell is inserted only where the child at its position differs.
  for (const auto& [indexPath, cell] : visibleCells_) {
    const auto& children = subviews();
    if (position >= children.size() || children[position] != cell) insertSubview(cell, position);
    ++position;
  }

  // Headers: those of the sections on screen; the others go.
  const auto headerFrame = [&](int s) {
    const Section& section = sections_[static_cast<std::size_t>(s)];
    return Rect(0, section.top, width, section.headerHeight);
  };
  // A header shows only for a section in range, with a positive height, whose frame meets the
  // bounds.
  const auto headerShown = [&](int s) {
    return s >= 0 && s < numberOfSections() && sections_[static_cast<std::size_t>(s)].headerHeight > 0 &&
           headerFrame(s).intersects(visible);
  };
  // Also drops any view stored by reloadNow for a section that is off screen.
  for (auto it = headerViews_.begin(); it != headerViews_.end();) {
    if (headerShown(it->first)) {
      ++it;
      continue;
    }
    it->second->removeFromSuperview();
    it = headerViews_.erase(it);
  }
  for (int s = firstSection; s < endSection; ++s) {
    if (!headerShown(s)) continue;
    const Rect frame = headerFrame(s);
    std::shared_ptr<View> header;
    if (auto found = headerViews_.find(s); found != headerViews_.end()) {
      header = found->second;
    } else if (delegate) {
      // A header not yet held is asked of the delegate only when it comes on screen.
      header = delegate->viewForHeaderInSection(*this, s);
      if (header) headerViews_[s] = header;
    }
    if (!header) continue;
    header->setFrame(frame);
    // Added only when it is not already this table's subview.
    if (header->superview().get() != this) addSubview(header);
  }
}

std::pair<int, int> TableView::sectionsWithin(Float top, Float bottom) const {
  // Sections follow one another without gaps, so their bottoms only grow.
  const auto first = std::partition_point(sections_.begin(), sections_.end(),
                                          [top](const Section& section) { return section.bottom <= top; });
  // E.g. sections 0 to 110 and 110 to 200 with top 100 and bottom 150: the first is 0 (its bottom
  // 110 lies past 100) and the end is 2 (110 lies above 150).
  const auto end = std::partition_point(first, sections_.end(), [bottom](const Section& section) { return section.top < bottom; });
  return {static_cast<int>(first - sections_.begin()), static_cast<int>(end - sections_.begin())};
}

std::size_t TableView::rowAtOrBefore(const Section& section, Float y) {
  // Rows follow one another without gaps: the last row starting at or above `y` is the one
  // holding it, when any does.
  const auto after = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), y);
  // E.g. row tops 22 and 66: y = 10 gives 0, and y = 70 gives 1.
  return after == section.rowTops.begin() ? 0 : static_cast<std::size_t>(after - section.rowTops.begin()) - 1;
}

// Hands out the most recently pooled cell after prepareForReuse; with none pooled, the data source
// must make its own.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto found = reusePool_.find(identifier);
  if (found == reusePool_.end() || found->second.empty()) return nullptr;
  auto cell = found->second.back();
  found->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

std::size_t TableView::reusableCellCount() const {
  std::size_t count = 0;
  for (const auto& [identifier, pool] : reusePool_) count += pool.size();
  return count;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
  auto found = visibleCells_.find(indexPath);
  return found == visibleCells_.end() ? nullptr : found->second;
}

// Compares identity against the shown cells only, so a pooled cell has no index path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [indexPath, shown] : visibleCells_) {
    if (shown.get() == &cell) return indexPath;
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& [indexPath, cell] : visibleCells_) cells.push_back(cell);
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> paths;
  for (const auto& [indexPath, cell] : visibleCells_) paths.push_back(indexPath);
  return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
  auto found = headerViews_.find(section);
  return found == headerViews_.end() ? nullptr : found->second;
}

// Out-of-range sections answer 0.
int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowTops.size());
}

// Out-of-range paths give an empty rect; the width is the current bounds width, not the width at
// the last load.
Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
  if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return Rect{};
  const Section& section = sections_[static_cast<std::size_t>(indexPath.section)];
  return Rect(0, section.rowTops[static_cast<std::size_t>(indexPath.row)], bounds().size.width,
              section.rowHeights[static_cast<std::size_t>(indexPath.row)]);
}

Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return Rect{};
  const Section& s = sections_[static_cast<std::size_t>(section)];
  return Rect(0, s.top, bounds().size.width, s.headerHeight);
}

// E.g. a 22-high header at 0 and y = 10: section 0 is found, but 10 lies above the first row top
// at 22, so a point in a header, above the content or past every row answers none.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
  const int s = sectionsWithin(point.y, point.y).first;
  if (s >= numberOfSections()) return std::nullopt;
  const Section& section = sections_[static_cast<std::size_t>(s)];
  if (point.y < section.top) return std::nullopt;
  const std::size_t r = rowAtOrBefore(section, point.y);
  if (r >= section.rowTops.size() || point.y < section.rowTops[r] || point.y >= section.rowTops[r] + section.rowHeights[r]) {
    return std::nullopt;
  }
  return IndexPath{s, static_cast<int>(r)};
}

// The change is immediate whatever the flag. Only a shown cell changes now; an off-screen row
// takes the state when tile gives it a cell.
void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool) {
  if (selected_) {
    if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false);
  }
  selected_ = indexPath;
  if (selected_) {
    if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(true);
  }
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
  if (selected_ == indexPath) selectRowAtIndexPath(std::nullopt, animated);
}

void TableView::userSelectedRow(const IndexPath& indexPath) {
  // Keeps the table alive while the delegate is told.
  auto self = shared_from_this();
  selectRowAtIndexPath(indexPath, false);
  if (auto delegate = tableDelegate()) delegate->didSelectRowAtIndexPath(*this, indexPath);
}

std::shared_ptr<View> TableView::hitTest(Point point) {
  // Lays out first, so a tap finds cells for the current data and not for a pending reload.
  layoutIfNeeded();
  return ScrollView::hitTest(point);
}

void TableView::touchesEnded(const Touch& touch) {
  // The touch landed in one of this table's rows (or in the table between them).
  for (View* view = touch.view; view != nullptr && view != this; view = view->superview().get()) {
    auto* cell = dynamic_cast<TableViewCell*>(view);
    if (cell == nullptr || cell->superview().get() != this) continue;
    if (auto indexPath = indexPathForCell(*cell)) {
      userSelectedRow(*indexPath);
      return;
    }
  }
  ScrollView::touchesEnded(touch);
}

void TableView::describe(ViewDescription& description) const {
  // E.g. three sections with 3, 0 and 5 rows give rows=3,0,5; the top inset appears only when it
  // is nonzero.
  description.addWord("offset=" + ViewDescription::point(contentOffset()));
  std::string rows = "rows=";
  for (int s = 0; s < numberOfSections(); ++s) {
    if (s > 0) rows += ',';
    rows += std::to_string(numberOfRowsInSection(s));
  }
  description.addWord(rows);
  if (contentInset().top != 0) description.addWord("top-inset=" + ViewDescription::number(contentInset().top));
  describeTouchesOff(description);
}

}  // namespace platform
