#include "platform/ui/ImageCache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/SystemLog.h"

namespace platform {
namespace {

constexpr std::size_t largestCachedFile = std::size_t{32} * 1024 * 1024;

// FNV-1a: a stable file name for an address; the address inside the file settles clashes.
std::string hashName(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  std::array<char, 17> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%016llx", static_cast<unsigned long long>(hash));
  return buffer.data();
}

bool isHashName(std::string_view name) {
  return name.size() == 16 && name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

ImageCache::ImageCache(std::filesystem::path folder) : folder_(std::move(folder)) {
  // Saves cut short by a kill leave temporary files beside the cached images.
  AtomicFile::removeStaleTemporaries(folder_, isHashName);
}

std::filesystem::path ImageCache::fileForURL(const std::string& url) const { return folder_ / hashName(url); }

ImagePtr ImageCache::imageFromMemory(const std::string& url) const {
  auto found = memory_.find(url);
  return found == memory_.end() ? nullptr : found->second;
}

void ImageCache::remember(const std::string& url, const ImagePtr& image) {
  if (memory_.count(url) == 0) {
    order_.push_back(url);
    while (order_.size() > memoryCapacity) {
      memory_.erase(order_.front());
      order_.pop_front();
    }
  }
  memory_[url] = image;
}

ImagePtr ImageCache::imageForURL(const std::string& url) {
  if (auto image = imageFromMemory(url)) return image;
  const auto file = fileForURL(url);
  const auto read = FileReader::read(file, largestCachedFile);
  if (!read && read.failure == FileReader::Failure::missing) return nullptr;
  ImagePtr image;
  if (read) {
    const std::string& contents = *read.bytes;
    const auto newline = contents.find('\n');
    if (newline != std::string::npos && contents.compare(0, newline, url) == 0) {
      image = Image::fromData(contents.substr(newline + 1), url);
    }
  }
  if (!image) {
    // Another address's file, a torn write or junk: drop it so the next load refills it.
    std::error_code error;
    std::filesystem::remove(file, error);
    return nullptr;
  }
  remember(url, image);
  return image;
}

void ImageCache::store(const std::string& url, const ImagePtr& image, const std::string& bytes) {
  remember(url, image);
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const auto file = fileForURL(url);
  // The file starts with its address, so a file of another address is never taken for this one.
  std::string contents = url + "\n";
  contents += bytes;
  if (const auto failure = AtomicFile::write(file, contents)) {
    SystemLog::log("ImageCache", "could not keep the cached image of " + url + " (" + *failure + ")");
  }
}

void ImageCache::clearMemory() {
  memory_.clear();
  order_.clear();
}

void ImageCache::clearDisk() {
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

}  // namespace platform
