#include "platform/foundation/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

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

// The names of the temporary files this process is writing now, which no sweep may take
// (names alone: a folder can be spelt several ways, and a name that only looks alike is
// merely left for later). Made once and never destroyed: a write may still run while
// statics are torn down at exit.
struct Temporaries {
  std::mutex mutex;
  std::set<std::string> writing;
};

Temporaries& temporaries() {
  static auto* shared = new Temporaries;
  return *shared;
}

// mkstemp's suffix: six letters or digits.
constexpr std::size_t suffixLength = 6;
constexpr std::string_view suffixPattern = "XXXXXX";

bool isSuffix(std::string_view text) {
  if (text.size() != suffixLength) return false;
  for (const char c : text) {
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letterOrDigit) return false;
  }
  return true;
}

// The target's name when `name` is a temporary file of one, else nothing.
std::optional<std::string_view> targetOfTemporary(std::string_view name) {
  if (name.size() <= suffixLength + 1) return std::nullopt;
  const std::size_t dot = name.size() - suffixLength - 1;
  if (name[dot] != '.' || !isSuffix(name.substr(dot + 1))) return std::nullopt;
  return name.substr(0, dot);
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
  std::string temporary = file.string() + "." + std::string(suffixPattern);
  int fd = -1;
  {
    std::lock_guard lock(temporaries().mutex);
    fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::string("open: ") + std::strerror(errno);
    temporaries().writing.insert(std::filesystem::path(temporary).filename().string());
  }
  Descriptor out(fd);
  struct Unregister {
    std::string name;
    ~Unregister() {
      std::lock_guard lock(temporaries().mutex);
      temporaries().writing.erase(name);
    }
  } unregister{std::filesystem::path(temporary).filename().string()};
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

std::size_t AtomicFile::removeStaleTemporaries(const std::filesystem::path& file) {
  const std::string target = file.filename().string();
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  return removeStaleTemporaries(folder, [&](std::string_view name) { return name == target; });
}

std::size_t AtomicFile::removeStaleTemporaries(const std::filesystem::path& folder,
                                               const std::function<bool(std::string_view name)>& isTarget) {
  // Read with readdir rather than a directory iterator, which costs a third more: every
  // launch sweeps a few folders.
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return 0;
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    const auto target = targetOfTemporary(name);
    if (!target || !isTarget(*target)) continue;
    // Regular files only: never a link, whatever it points at.
    struct stat status {};
    if (::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
      continue;
    }
    std::lock_guard lock(temporaries().mutex);
    if (temporaries().writing.count(std::string(name)) != 0) continue;
    if (::unlinkat(::dirfd(directory), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(directory);
  return removed;
}

}  // namespace platform
