#pragma once
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

// Shows an image. Takes no touches unless told to, as on the phone.
class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(Rect frame);
  // An image view as large as `image` at (0, 0).
  explicit ImageView(ImagePtr image);
  static std::shared_ptr<ImageView> make(Rect frame = {}) { return std::make_shared<ImageView>(frame); }

  std::string className() const override { return "ImageView"; }
  void describe(ViewDescription& description) const override;

  const ImagePtr& image() const { return image_; }
  virtual void setImage(ImagePtr image) { image_ = std::move(image); }
  const ImagePtr& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(ImagePtr image) { highlightedImage_ = std::move(image); }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  // Frame animation (a list of images played in turn).
  const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<ImagePtr> images) { animationImages_ = std::move(images); }
  void startAnimating() { animating_ = true; }
  void stopAnimating() { animating_ = false; }
  bool isAnimating() const { return animating_; }

  // Resizes the view to its image's size, keeping its origin.
  void sizeToFit();

 private:
  ImagePtr image_;
  ImagePtr highlightedImage_;
  std::vector<ImagePtr> animationImages_;
  bool highlighted_ = false;
  bool animating_ = false;
};

}  // namespace platform
