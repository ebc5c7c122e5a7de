#pragma once
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "screens/BasicCell.h"

namespace ombrix {

// The first row of the exchange tab: the user id with the level, the diamonds left and the
// diamonds earned. The tab fills the labels; the cell has no behaviour of its own.
class UserInfoCell : public BasicCell {
 public:
  using BasicCell::BasicCell;

  std::string className() const override { return "UserInfoCell"; }

  const std::shared_ptr<platform::Label>& title1Label() const { return title1Label_; }
  void setTitle1Label(std::shared_ptr<platform::Label> label) { title1Label_ = std::move(label); }
  const std::shared_ptr<platform::Label>& title2Label() const { return title2Label_; }
  void setTitle2Label(std::shared_ptr<platform::Label> label) { title2Label_ = std::move(label); }
  const std::shared_ptr<platform::Label>& title3Label() const { return title3Label_; }
  void setTitle3Label(std::shared_ptr<platform::Label> label) { title3Label_ = std::move(label); }

 private:
  std::shared_ptr<platform::Label> title1Label_;  // user id and level
  std::shared_ptr<platform::Label> title2Label_;  // diamonds left
  std::shared_ptr<platform::Label> title3Label_;  // diamonds earned
};

}  // namespace ombrix
