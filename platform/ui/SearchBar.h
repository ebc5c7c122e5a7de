#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace platform {

// A search field on a background. Its direct children, in order: the background (an image
// view), the text field, and the cancel button (hidden unless shown).
class SearchBar : public View {
 public:
  SearchBar();
  explicit SearchBar(Rect frame);
  static std::shared_ptr<SearchBar> make(Rect frame = {}) { return std::make_shared<SearchBar>(frame); }

  std::string className() const override { return "SearchBar"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  std::optional<std::string> text() const { return field_->text(); }
  void setText(std::optional<std::string> text) { field_->setText(std::move(text)); }
  std::optional<std::string> placeholder() const { return field_->placeholder(); }
  void setPlaceholder(std::optional<std::string> placeholder) { field_->setPlaceholder(std::move(placeholder)); }
  bool showsCancelButton() const { return !cancel_->isHidden(); }
  void setShowsCancelButton(bool shows) { cancel_->setHidden(!shows); }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ImageView> background_;
  std::shared_ptr<TextField> field_;
  std::shared_ptr<Button> cancel_;
};

}  // namespace platform
