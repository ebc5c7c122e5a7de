/*
 * Reads the pixel size from PNG and JPEG headers without decoding any pixels, and builds immutable
 * Image values from files, byte buffers or named package resources. fromFile reads only the head
 * of a file and rereads the whole file only when a JPEG's size lies beyond that head. named tries
 * a fixed list of file names and keeps each image it finds in a process-wide map guarded by a
 * mutex. The variant methods copy the image and change one aspect, so an image already handed out
 * is never altered.
 */
#include "platform/ui/Image.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileReader.h"

namespace platform {

namespace {

// Enough of the head of a file to find the size in any PNG and in nearly every JPEG;
// a JPEG whose frame header lies further is read whole, up to the limit below.
constexpr std::size_t headLength = 64 * 1024;
// Caps the whole-file read in fromFile at 64 MiB.
constexpr std::size_t largestImageFile = std::size_t{64} * 1024 * 1024;

// Each char is cast through unsigned char first, so bytes above 0x7F do not sign-extend; the
// caller must have checked that at + 3 is in range. Bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Same as bigEndian32 over two bytes: 01 E0 gives 480.
unsigned bigEndian16(const std::string& b, std::size_t at) {
  return (static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8) |
         static_cast<unsigned>(static_cast<unsigned char>(b[at + 1]));
}

std::optional<Size> pngSize(const std::string& b) {
  static const std::string signature("\x89PNG\r\n\x1a\n", 8);
  // The PNG layout is the 8-byte signature, a 4-byte chunk length and the chunk type at 12, which
  // must be IHDR. Width follows at 16 and height at 20, so 24 bytes are the least that can hold a
  // size.
  if (b.size() < 24 || b.compare(0, 8, signature) != 0 || b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  const auto width = bigEndian32(b, 16);
  const auto height = bigEndian32(b, 20);
  // Zero and anything above 2^31 - 1 are refused rather than turned into a size.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return Size{static_cast<Float>(width), static_cast<Float>(height)};
}

std::optional<Size> jpegSize(const std::string& b) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) {
    return std::nullopt;
  }
  // Walks the segments one by one from just after the two start bytes until a frame header turns
  // up. Each step needs four visible bytes: the marker pair and a length.
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    // Anything other than 0xFF where a marker should start means the stream is not one this walk
    // can follow.
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame
    // The length counts its own two bytes but not the marker's, hence the step of 2 + length
    // below. A segment at 2 with length 16 puts the next marker at 20.
    const unsigned length = bigEndian16(b, at + 2);
    if (length < 2) return std::nullopt;
    // Of the C0 to CF range, C4, C8 and CC are left out as not being frame headers; every other
    // marker in that range carries the size.
    const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      // After the length the frame header holds a precision byte at +4, height at +5 and width at
      // +7. The width ends at +9, and a length under 7 cannot hold them.
      if (at + 9 > b.size() || length < 7) return std::nullopt;
      const unsigned height = bigEndian16(b, at + 5);
      const unsigned width = bigEndian16(b, at + 7);
      if (width == 0 || height == 0) return std::nullopt;
      return Size{static_cast<Float>(width), static_cast<Float>(height)};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Size> Image::pixelSizeOf(const std::string& bytes) {
  // PNG is tried first, and JPEG only when that fails; empty input fails both and yields no size.
  if (auto size = pngSize(bytes)) return size;
  return jpegSize(bytes);
}

Image::Image(std::string name, Size size, double scale) : name_(std::move(name)), size_(size), scale_(scale) {}

std::shared_ptr<const Image> Image::fromFile(const std::filesystem::path& path, double scale) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  const auto head = FileReader::readHead(path, headLength).bytes;
  if (!head) return nullptr;
  auto pixels = pixelSizeOf(*head);
  // A head shorter than headLength is already the whole file, so a second read would find nothing
  // new. Only a full head can hide a frame header further on.
  if (!pixels && head->size() == headLength) {
    if (const auto whole = FileReader::read(path, largestImageFile).bytes) pixels = pixelSizeOf(*whole);
  }
  if (!pixels) return nullptr;
  const auto s = static_cast<Float>(scale);
  // Points are pixels divided by the scale: 200 x 100 pixels at scale 2 give 100 x 50. The name
  // keeps only the file name.
  return std::make_shared<Image>(path.filename().string(), Size{pixels->width / s, pixels->height / s}, scale);
}

std::shared_ptr<const Image> Image::fromData(const std::string& bytes, std::string source) {
  auto pixels = pixelSizeOf(bytes);
  if (!pixels) return nullptr;
  // Bytes carry no scale, so the size in points equals the pixel size.
  return std::make_shared<Image>(std::move(source), *pixels, 1);
}

std::shared_ptr<const Image> Image::named(const std::string& name) {
  // Empty names, names holding ".." and names starting with "/" return null before anything is
  // looked up.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return nullptr;
  const auto folder = Bundle::mainBundle().resourcePath() / "images";
  // Images are immutable, so one found is kept and handed out again, as the phone's image
  // cache does. Keyed by the folder too: the package may move. A name not found is looked
  // for again at the next call.
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<const Image>> found;
  auto key = std::make_pair(folder.string(), name);
  {
    std::lock_guard lock(mutex);
    // The lock is released before any file is read, so two threads asking at once may both read
    // the file.
    if (auto cached = found.find(key); cached != found.end()) return cached->second;
  }
  struct Candidate {
    std::string file;
    double scale;
  };
  const Candidate candidates[] = {
      {name + ".png", 1}, {name + "@2x.png", 2}, {name + ".jpg", 1}, {name + ".jpeg", 1}, {name, 1}};
  for (const auto& candidate : candidates) {
    if (auto image = fromFile(folder / candidate.file, candidate.scale)) {
      // A copy is made so the image carries the name that was asked for, not the file name that
      // fromFile gave it.
      auto named = std::make_shared<Image>(*image);
      named->name_ = name;
      std::lock_guard lock(mutex);
      // emplace does not overwrite: if another thread stored this key meanwhile, its image is
      // returned and this one is dropped.
      return found.emplace(std::move(key), std::move(named)).first->second;
    }
  }
  return nullptr;
}

// With a size of 20 x 10 and caps of 5 and 3, the insets are top 3, left 5, bottom 10 - 3 - 1 = 6
// and right 20 - 5 - 1 = 14. A cap of zero makes its opposite side 0, and negatives are clamped to
// 0.
std::shared_ptr<const Image> Image::stretchableImage(int leftCapWidth, int topCapHeight) const {
  auto image = std::make_shared<Image>(*this);
  image->leftCapWidth_ = leftCapWidth;
  image->topCapHeight_ = topCapHeight;
  // The right and bottom caps mirror the given ones, less the one stretching point.
  const Float right = leftCapWidth > 0 ? size_.width - static_cast<Float>(leftCapWidth) - 1 : 0;
  const Float bottom = topCapHeight > 0 ? size_.height - static_cast<Float>(topCapHeight) - 1 : 0;
  image->capInsets_ = EdgeInsets{static_cast<Float>(topCapHeight), static_cast<Float>(leftCapWidth),
                                 std::max<Float>(bottom, 0), std::max<Float>(right, 0)};
  return image;
}

std::shared_ptr<const Image> Image::resizableImage(EdgeInsets capInsets) const {
  auto image = std::make_shared<Image>(*this);
  image->capInsets_ = capInsets;
  // The int getters truncate: a left inset of 4.7 reads back as 4.
  image->leftCapWidth_ = static_cast<int>(capInsets.left);
  image->topCapHeight_ = static_cast<int>(capInsets.top);
  return image;
}

std::shared_ptr<const Image> Image::withRenderingMode(ImageRenderingMode mode) const {
  // The copy keeps the caps, name and scale; only the mode changes.
  auto image = std::make_shared<Image>(*this);
  image->renderingMode_ = mode;
  return image;
}

}  // namespace platform
