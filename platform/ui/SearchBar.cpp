/*
 * Builds the search bar from its three children and places them. The background fills the bounds,
 * the field sits inside an 8-point margin, and the cancel button takes a 60-point slot at the
 * right edge. The field gives up that slot only while the button shows. Text and placeholder are
 * kept by the field, and describe reports them.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/Application.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

SearchBar::SearchBar() : SearchBar(Rect(0, 0, Application::mainScreenBounds().size.width, 44)) {}

SearchBar::SearchBar(Rect frame)
    : View(frame),
      background_(std::make_shared<ImageView>()),
      field_(std::make_shared<TextField>()),
      cancel_(std::make_shared<Button>(ButtonType::Custom)) {
  field_->setBorderStyle(TextBorderStyle::RoundedRect);
  cancel_->setTitle(std::string("Cancel"));
  cancel_->setHidden(true);
  addSubview(background_);
  addSubview(field_);
  addSubview(cancel_);
  layoutSubviews();
}

void SearchBar::layoutSubviews() {
  const Rect area = bounds();
  constexpr Float margin = 8;
  constexpr Float cancelWidth = 60;
  background_->setFrame(area);
  // Example: a bar 320 wide gives a field 320 - 16 - 68 = 236 wide while cancel shows, 304 while
  // it is hidden; narrow bars clamp to 0 below.
  const Float fieldWidth = area.size.width - 2 * margin - (cancel_->isHidden() ? 0 : cancelWidth + margin);
  field_->setFrame(Rect(margin, margin, std::max<Float>(0, fieldWidth), std::max<Float>(0, area.size.height - 2 * margin)));
  cancel_->setFrame(Rect(area.size.width - margin - cancelWidth, margin, cancelWidth,
                         std::max<Float>(0, area.size.height - 2 * margin)));
}

void SearchBar::describe(ViewDescription& description) const {
  description.addText(text().value_or(""));
  if (placeholder()) description.addText("placeholder", placeholder());
}

}  // namespace platform
