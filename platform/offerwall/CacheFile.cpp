#include "platform/offerwall/CacheFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/foundation/SystemLog.h"

namespace platform {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const std::string& data) {
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t count = ::write(fd, data.data() + written, data.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

std::optional<std::string> CacheFile::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  data << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return data.str();
}

bool CacheFile::write(const std::filesystem::path& file, const std::string& data) {
  const auto folder = file.parent_path();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  auto temporary = file;
  temporary += ".tmp";
  auto fail = [&](const char* step) {
    const int code = errno;
    std::filesystem::remove(temporary, ignored);
    SystemLog::log("OfferWall", "could not save " + file.filename().string() + " (" + step + "): " + std::strerror(code));
    return false;
  };
  Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (out.get() < 0) return fail("open");
  if (!writeAll(out.get(), data)) return fail("write");
  if (::fsync(out.get()) != 0) return fail("fsync");
  if (!out.close()) return fail("close");
  if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("rename");
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return true;
}

}  // namespace platform
