#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {

enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };

// One row of a table. Its children go in the content view; the table places the cell
// and hands it back for reuse under its reuse identifier once it leaves the screen.
class TableViewCell : public View {
 public:
  TableViewCell();
  TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
  static std::shared_ptr<TableViewCell> make(TableViewCellStyle style = TableViewCellStyle::Default,
                                             std::string reuseIdentifier = {}) {
    return std::make_shared<TableViewCell>(style, std::move(reuseIdentifier));
  }

  std::string className() const override { return "TableViewCell"; }
  void describe(ViewDescription& description) const override;

  // The view the cell's content goes in, as large as the cell.
  const std::shared_ptr<View>& contentView();

  // Empty: the cell is never reused.
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  // Whether the row shows as selected: selected with a selection style other than none.
  bool showsSelection() const { return (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None; }

  // Called by the table before it hands the cell out again; resets the selection.
  virtual void prepareForReuse();

  void setFrame(Rect frame) override;

 private:
  std::shared_ptr<View> contentView_;
  std::string reuseIdentifier_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform
