#pragma once
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "screens/BasicCell.h"

namespace ombrix {

// A row of the tasks tab: an activity or a mining area, with a title and a subtitle.
// Laid out in the interface file "FirstTableCell".
class FirstTableCell : public BasicCell {
 public:
  std::string className() const override { return "FirstTableCell"; }

  const std::shared_ptr<platform::Label>& title1Label() const { return title1Label_; }
  void setTitle1Label(std::shared_ptr<platform::Label> label) { title1Label_ = std::move(label); }
  const std::shared_ptr<platform::Label>& title2Label() const { return title2Label_; }
  void setTitle2Label(std::shared_ptr<platform::Label> label) { title2Label_ = std::move(label); }

 private:
  std::shared_ptr<platform::Label> title1Label_;
  std::shared_ptr<platform::Label> title2Label_;
};

}  // namespace ombrix
