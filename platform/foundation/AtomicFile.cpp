#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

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

bool writeAll(int fd, std::string_view data, std::optional<std::size_t> failAfter) {
  const std::size_t limit = failAfter ? std::min(*failAfter, data.size()) : data.size();
  std::size_t written = 0;
  while (written < limit) {
    const ssize_t count = ::write(fd, data.data() + written, limit - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  if (limit < data.size()) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> AtomicFile::write(const std::filesystem::path& file, std::string_view data) {
  return write(file, data, Options{});
}

std::optional<std::string> AtomicFile::write(const std::filesystem::path& file, std::string_view data,
                                             const Options& options) {
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  if (options.createFolders) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
  }

  // A unique name, so that two writers of one file never share a temporary file.
  std::string temporary = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return std::string("open: ") + std::strerror(errno);
  Descriptor out(fd);
  auto fail = [&](const char* step) -> std::optional<std::string> {
    const std::string reason = std::string(step) + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return reason;
  };
  if (::fchmod(out.get(), static_cast<mode_t>(options.mode)) != 0) return fail("chmod");
  if (!writeAll(out.get(), data, options.failAfterBytes)) return fail("write");
  if (::fsync(out.get()) != 0) return fail("fsync");
  if (!out.close()) return fail("close");
  if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("rename");
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return std::nullopt;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  data << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return data.str();
}

}  // namespace platform
