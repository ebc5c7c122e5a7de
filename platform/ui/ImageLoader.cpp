/*
 * Fills image views from addresses. setImageWithURL shows the placeholder, tries the cache, then
 * registers the view under a fresh token and starts or joins one HTTP download per address.
 * downloads_ maps each address to its task and the tokens waiting on it, and waiting_ maps each
 * view to its token. finish runs from the client's callbacks, caches good bytes and fills only the
 * views whose token belongs to that download. Callbacks reach the loader through a weak pointer to
 * self_, which the destructor resets first.
 */
#include "platform/ui/ImageLoader.h"

#include <algorithm>

#include "platform/foundation/AppFolders.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ContentClient.h"

namespace platform {

ImageLoader& ImageLoader::shared() {
  // A function-local static, made on first use and shared by the whole process.
  static ImageLoader loader(AppFolders::caches() / "ImageCache");
  return loader;
}

ImageLoader::ImageLoader(std::filesystem::path cacheFolder)
    : cache_(std::move(cacheFolder)), timeout_(seconds(defaultTimeoutSeconds)), self_(std::make_shared<ImageLoader*>(this)) {}

ImageLoader::~ImageLoader() {
  // Resetting self_ first means any callback that arrives during or after the cancels below finds
  // no loader and does nothing.
  self_.reset();
  for (auto& [url, download] : downloads_) download.task.cancel();
}

HttpClient& ImageLoader::client() {
  if (!client_) client_ = makeContentClient();
  return *client_;
}

void ImageLoader::cancelImageLoad(const ImageView& view) {
  auto found = waiting_.find(&view);
  if (found == waiting_.end()) return;
  // Copied out, because erasing invalidates `found`.
  const Waiting waiting = found->second;
  waiting_.erase(found);
  auto download = downloads_.find(waiting.url);
  if (download == downloads_.end()) return;
  auto& tokens = download->second.tokens;
  tokens.erase(std::remove(tokens.begin(), tokens.end(), waiting.token), tokens.end());
  // The download stops only when no view is left waiting on it; views that share it keep it
  // running.
  if (tokens.empty()) {
    download->second.task.cancel();
    downloads_.erase(download);
  }
}

void ImageLoader::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::optional<std::string>& url,
                                  ImagePtr placeholder) {
  if (!view) return;
  // Cancelling first drops the view's earlier token, so an older load finishing later cannot fill
  // this view.
  cancelImageLoad(*view);
  view->setImage(std::move(placeholder));
  if (!url || url->empty()) return;
  if (auto image = cache_.imageForURL(*url)) {
    view->setImage(image);
    return;
  }
  // Tokens only grow, starting at 1, so a view re-registered at the same address never matches a
  // download made for its earlier request.
  const std::uint64_t token = nextToken_++;
  waiting_[view.get()] = Waiting{view, token, *url};
  auto existing = downloads_.find(*url);
  if (existing != downloads_.end()) {
    existing->second.tokens.push_back(token);
    return;
  }
  Download& download = downloads_[*url];
  download.tokens.push_back(token);
  std::weak_ptr<ImageLoader*> weak = self_;
  const std::string address = *url;
  // The timeout is set on every new download, so a setTimeout call applies from the next download
  // on.
  client().setTimeout(timeout_);
  download.task = client().get(
      address, Json::object(),
      [weak, address](const HttpReply& reply) {
        if (auto loader = weak.lock()) (*loader)->finish(address, &reply.body);
      },
      [weak, address](const Error&) {
        if (auto loader = weak.lock()) (*loader)->finish(address, nullptr);
      });
}

void ImageLoader::finish(const std::string& url, const std::string* bytes) {
  auto found = downloads_.find(url);
  if (found == downloads_.end()) return;
  // The entry is moved out and erased before any view is filled. A setImageWithURL made from
  // inside setImage then starts a new download instead of joining this finished one.
  const std::vector<std::uint64_t> tokens = std::move(found->second.tokens);
  downloads_.erase(found);

  ImagePtr image = bytes ? Image::fromData(*bytes, url) : nullptr;
  // A failed or unreadable load stores nothing, so a later request tries the network again.
  if (image) cache_.store(url, image, *bytes);

  // Only views still waiting for this very load are filled; each leaves the waiting list.
  std::vector<std::shared_ptr<ImageView>> filled;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    const bool ours = std::find(tokens.begin(), tokens.end(), it->second.token) != tokens.end();
    if (!ours) {
      ++it;
      continue;
    }
    auto view = it->second.view.lock();
    // A view freed and another made at its address is not the one that asked.
    if (view && view.get() == it->first && image) filled.push_back(view);
    it = waiting_.erase(it);
  }
  // Views are filled only after the loop, so any change setImage makes to waiting_ cannot disturb
  // the iteration.
  for (const auto& view : filled) view->setImage(image);
}

void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::optional<std::string>& url, ImagePtr placeholder) {
  ImageLoader::shared().setImageWithURL(view, url, std::move(placeholder));
}

}  // namespace platform
