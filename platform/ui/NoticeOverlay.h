#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {

// A notice laid over a view: a label (and, but in text mode, a spinner) on a box in the
// middle of the parent's bounds. It covers the whole parent, so while it takes touches
// nothing under it can be tapped; with user interaction off touches pass through.
class NoticeOverlay : public View {
 public:
  enum class Mode { Indeterminate, Text };

  NoticeOverlay();
  explicit NoticeOverlay(Rect frame);

  std::string className() const override { return "NoticeOverlay"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  // A new overlay covering `view`'s bounds, added as its last child and shown. `view` absent:
  // an overlay with no parent and no size, which nobody sees.
  static std::shared_ptr<NoticeOverlay> showAddedTo(const std::shared_ptr<View>& view, bool animated);
  // Hides every overlay that is a direct child of `view` and removes each from it, whatever
  // its removal flag. Answers how many there were.
  static std::size_t hideAllFor(const std::shared_ptr<View>& view, bool animated);
  // The topmost overlay that is a direct child of `view`.
  static std::shared_ptr<NoticeOverlay> overlayFor(const std::shared_ptr<View>& view);

  void show(bool animated);
  void hide(bool animated);
  // Schedules one more hide on the main run loop; hides scheduled earlier stay in force. The
  // overlay lives at least until its scheduled hides have run.
  void hide(bool animated, double afterDelaySeconds);
  bool isShowing() const { return showing_; }
  bool lastShowAnimated() const { return lastShowAnimated_; }
  bool lastHideAnimated() const { return lastHideAnimated_; }

  Mode mode() const { return mode_; }
  void setMode(Mode mode);
  std::optional<std::string> labelText() const { return label_->text(); }
  void setLabelText(std::optional<std::string> text) { label_->setText(std::move(text)); }
  const Font& labelFont() const { return label_->font(); }
  void setLabelFont(Font font) { label_->setFont(std::move(font)); }
  std::optional<std::string> detailsLabelText() const { return detailsLabel_->text(); }
  void setDetailsLabelText(std::optional<std::string> text) { detailsLabel_->setText(std::move(text)); }
  bool removeFromSuperViewOnHide() const { return removeOnHide_; }
  void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

  const std::shared_ptr<Label>& label() const { return label_; }
  const std::shared_ptr<Label>& detailsLabel() const { return detailsLabel_; }
  // The spinner, present but in text mode.
  const std::shared_ptr<View>& indicator() const { return indicator_; }

  static Font defaultLabelFont() { return Font::boldSystemFont(16); }

 private:
  void build();

  Mode mode_ = Mode::Indeterminate;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Label> detailsLabel_;
  std::shared_ptr<View> indicator_;
  bool showing_ = false;
  bool removeOnHide_ = false;
  bool lastShowAnimated_ = false;
  bool lastHideAnimated_ = false;
};

}  // namespace platform
