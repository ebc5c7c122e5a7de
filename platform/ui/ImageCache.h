#pragma once
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ui/Image.h"

namespace platform {

// Downloaded images by address: the last ones used in memory, every one on disk in a
// folder under Library/Caches/. Each file starts with the address it holds, so two
// addresses that share a file name never swap images; a file that does not read back as
// that address's image counts as missing and is removed.
class ImageCache {
 public:
  // Images kept in memory; the oldest goes first.
  static constexpr std::size_t memoryCapacity = 64;

  explicit ImageCache(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }

  // The image of `url` from memory, else from disk (then kept in memory too).
  ImagePtr imageForURL(const std::string& url);
  ImagePtr imageFromMemory(const std::string& url) const;
  // Keeps the image and its bytes; a failed write to disk is logged and costs only the
  // disk copy.
  void store(const std::string& url, const ImagePtr& image, const std::string& bytes);

  void clearMemory();
  void clearDisk();
  std::filesystem::path fileForURL(const std::string& url) const;

 private:
  void remember(const std::string& url, const ImagePtr& image);

  std::filesystem::path folder_;
  std::unordered_map<std::string, ImagePtr> memory_;
  std::deque<std::string> order_;
};

}  // namespace platform
