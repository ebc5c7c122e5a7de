#pragma once
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "screens/BasicCell.h"

namespace ombrix {

// One record of the exchange history: its three display texts.
class HistoryCell : public BasicCell {
 public:
  using BasicCell::BasicCell;

  std::string className() const override { return "HistoryCell"; }

  // Shows the record's "label1", "label2" and "label3" as "%@" shows them, so a missing
  // text reads "(null)". A record that is not a dictionary has none of the three.
  void setContentData(const platform::Json& data) override;

  const std::shared_ptr<platform::Label>& label1() const { return label1_; }
  void setLabel1(std::shared_ptr<platform::Label> label) { label1_ = std::move(label); }
  const std::shared_ptr<platform::Label>& label2() const { return label2_; }
  void setLabel2(std::shared_ptr<platform::Label> label) { label2_ = std::move(label); }
  const std::shared_ptr<platform::Label>& label3() const { return label3_; }
  void setLabel3(std::shared_ptr<platform::Label> label) { label3_ = std::move(label); }

 private:
  std::shared_ptr<platform::Label> label1_;
  std::shared_ptr<platform::Label> label2_;
  std::shared_ptr<platform::Label> label3_;
};

}  // namespace ombrix
