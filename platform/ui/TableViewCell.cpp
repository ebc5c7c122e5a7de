/*
 * A table row whose content view is made on first use and then kept the cell's size whenever the
 * frame changes. Selection and highlight are plain flags, both cleared before reuse. Its
 * description names the row it shows when its superview is a table.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/TableView.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

TableViewCell::TableViewCell() : TableViewCell(TableViewCellStyle::Default, {}) {}

TableViewCell::TableViewCell(TableViewCellStyle, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), reuseIdentifier_(std::move(reuseIdentifier)) {}

const std::shared_ptr<View>& TableViewCell::contentView() {
  // Made on first use: the cell's own shared pointer exists only after construction.
  if (!contentView_) {
    contentView_ = View::make(Rect(Point{}, bounds().size));
    insertSubview(contentView_, 0);
  }
  return contentView_;
}

void TableViewCell::setFrame(Rect frame) {
  View::setFrame(frame);
  // Before the content view exists there is nothing to resize.
  if (contentView_) contentView_->setFrame(Rect(Point{}, frame.size));
}

void TableViewCell::setSelected(bool selected, bool) { selected_ = selected; }

void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void TableViewCell::prepareForReuse() {
  selected_ = false;
  highlighted_ = false;
}

void TableViewCell::describe(ViewDescription& description) const {
  // Only a cell that sits in a table and is shown there gets its index path.
  if (const auto* table = dynamic_cast<const TableView*>(superviewPointer())) {
    if (auto path = table->indexPathForCell(*this)) description.addWord(path->description());
  }
  if (showsSelection()) description.addWord("selected");
}

}  // namespace platform
