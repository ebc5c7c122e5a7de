#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableViewCell.h"

namespace ombrix {

// The base of the app's table cells. Each cell is laid out in an interface file named
// after its class, whose first top-level object is the cell itself.
class BasicCell : public platform::TableViewCell {
 public:
  using TableViewCell::TableViewCell;

  std::string className() const override { return "BasicCell"; }

  // The first top-level object of the interface file `nibName`, a cell of whatever kind
  // the file makes; null when the file cannot be loaded or does not start with a cell of
  // the app. A subclass that adds steps of its own calls this first.
  static std::shared_ptr<BasicCell> createFromNib(const std::string& nibName);
  // The height of the first top-level object of the file, loaded anew at every call; 0
  // when the file cannot be loaded or does not start with a view.
  static platform::Float heightOfCell(const std::string& nibName);

  // Fills the cell from one data record; nothing in the base.
  virtual void setContentData(const platform::Json& data);
};

}  // namespace ombrix
