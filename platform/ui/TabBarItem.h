#pragma once
#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace platform {

// What a controller shows in the tab bar: a title and an image, or a pair of finished
// images (drawn as given, selected and unselected) where the system supports them.
class TabBarItem {
 public:
  TabBarItem() = default;
  TabBarItem(std::optional<std::string> title, ImagePtr image, int tag)
      : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image) { image_ = std::move(image); }
  const ImagePtr& selectedImage() const { return selectedImage_; }
  void setSelectedImage(ImagePtr image) { selectedImage_ = std::move(image); }
  const ImagePtr& finishedSelectedImage() const { return finishedSelected_; }
  const ImagePtr& finishedUnselectedImage() const { return finishedUnselected_; }
  void setFinishedSelectedImage(ImagePtr selected, ImagePtr unselected) {
    finishedSelected_ = std::move(selected);
    finishedUnselected_ = std::move(unselected);
  }
  const std::optional<std::string>& badgeValue() const { return badgeValue_; }
  void setBadgeValue(std::optional<std::string> value) { badgeValue_ = std::move(value); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 private:
  std::optional<std::string> title_;
  ImagePtr image_;
  ImagePtr selectedImage_;
  ImagePtr finishedSelected_;
  ImagePtr finishedUnselected_;
  std::optional<std::string> badgeValue_;
  int tag_ = 0;
};

}  // namespace platform
