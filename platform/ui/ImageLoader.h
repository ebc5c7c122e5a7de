#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"

namespace platform {

class HttpClient;

// Fills image views from addresses. The placeholder shows at once; the image replaces it
// once it has loaded, on the main run loop, or at once when it is cached. Giving a view a
// new address (or none) cancels its earlier load, so a reused cell or banner page never
// shows another address's image. A failed load leaves the placeholder and is not
// remembered: the same address may be tried again later. Views asking for the same
// address at once share one download.
class ImageLoader {
 public:
  static constexpr double defaultTimeoutSeconds = 30;

  // The app's loader, caching in Library/Caches/ImageCache.
  static ImageLoader& shared();

  explicit ImageLoader(std::filesystem::path cacheFolder);
  ~ImageLoader();
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::optional<std::string>& url,
                       ImagePtr placeholder = nullptr);
  // Stops filling `view` (its image stays as it is).
  void cancelImageLoad(const ImageView& view);

  // Views waiting for an image, and downloads under way.
  std::size_t pendingViewCount() const { return waiting_.size(); }
  std::size_t downloadCount() const { return downloads_.size(); }

  ImageCache& cache() { return cache_; }
  void setTimeout(Duration timeout) { timeout_ = timeout; }

 private:
  struct Waiting {
    std::weak_ptr<ImageView> view;
    std::uint64_t token;
    std::string url;
  };
  struct Download {
    HttpTask task;
    std::vector<std::uint64_t> tokens;
  };

  void finish(const std::string& url, const std::string* bytes);
  HttpClient& client();

  ImageCache cache_;
  Duration timeout_;
  std::unique_ptr<HttpClient> client_;
  std::map<const ImageView*, Waiting> waiting_;
  std::map<std::string, Download> downloads_;
  std::uint64_t nextToken_ = 1;
  // Callbacks hold this weakly: a loader gone delivers nothing.
  std::shared_ptr<ImageLoader*> self_;
};

// The phone's image-view addition: `ImageLoader::shared()` filling `view`.
void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::optional<std::string>& url,
                     ImagePtr placeholder = nullptr);

}  // namespace platform
