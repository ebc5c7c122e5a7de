#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace platform {

enum class ImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };

// An image as far as a screen without a renderer needs it: where it came from and its
// size in points. Images are immutable; the stretchable and rendering variants are new images.
class Image {
 public:
  // The image "name" of the app package (resources/images/), trying "name.png", "name@2x.png"
  // (half its pixel size), "name.jpg" and "name.jpeg", and "name" as given when it carries
  // its own extension. Absent when no such file exists or its header cannot be read. An
  // image once found is the same object at every later call: its file is read once.
  static std::shared_ptr<const Image> named(const std::string& name);
  // An image read from a file; absent when it is missing or not a PNG or JPEG.
  static std::shared_ptr<const Image> fromFile(const std::filesystem::path& path, double scale = 1);
  // An image decoded from bytes (a download); absent when they are not a PNG or JPEG.
  static std::shared_ptr<const Image> fromData(const std::string& bytes, std::string source = {});
  // The pixel size from a PNG or JPEG header, when the bytes start with a readable one.
  static std::optional<Size> pixelSizeOf(const std::string& bytes);

  Image(std::string name, Size size, double scale = 1);

  // The name it was asked for, or the file or address it came from.
  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  double scale() const { return scale_; }

  // The same image stretched between caps (left and top cap widths; the middle stretches).
  std::shared_ptr<const Image> stretchableImage(int leftCapWidth, int topCapHeight) const;
  std::shared_ptr<const Image> resizableImage(EdgeInsets capInsets) const;
  int leftCapWidth() const { return leftCapWidth_; }
  int topCapHeight() const { return topCapHeight_; }
  const std::optional<EdgeInsets>& capInsets() const { return capInsets_; }
  bool isStretchable() const { return capInsets_.has_value(); }

  std::shared_ptr<const Image> withRenderingMode(ImageRenderingMode mode) const;
  ImageRenderingMode renderingMode() const { return renderingMode_; }

 private:
  std::string name_;
  Size size_;
  double scale_ = 1;
  int leftCapWidth_ = 0;
  int topCapHeight_ = 0;
  std::optional<EdgeInsets> capInsets_;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace platform
