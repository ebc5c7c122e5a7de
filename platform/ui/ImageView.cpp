/*
 * Image view constructors all turn user interaction off; the image constructor makes the frame the
 * image's size at the origin, and sizeToFit keeps the origin and does nothing without an image.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/ViewDescription.h"

namespace platform {

ImageView::ImageView() : ImageView(Rect{}) {}

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(ImagePtr image) : ImageView(Rect(Point{}, image ? image->size() : Size{})) {
  image_ = std::move(image);
}

void ImageView::sizeToFit() {
  if (!image_) return;
  Rect f = frame();
  f.size = image_->size();
  setFrame(f);
}

void ImageView::describe(ViewDescription& description) const { description.addImage("image", image_); }

}  // namespace platform
