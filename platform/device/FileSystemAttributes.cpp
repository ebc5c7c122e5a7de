/*
 * Reports a file system's total and available size in bytes through statvfs, unless a test has
 * installed a replacement reader. The reader is copied out under the mutex and called outside it,
 * so swapping readers never waits on a running query.
 */
#include "platform/device/FileSystemAttributes.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>
#include <mutex>

namespace platform {

namespace {

std::mutex readerMutex;
FileSystemAttributes::Reader installedReader;

// Clamps to the int64 maximum instead of wrapping. With 4096-byte blocks, any count above max/4096
// gives the maximum; a block size of 0 gives 0.
std::int64_t bytes(unsigned long long blocks, unsigned long long blockSize) {
  if (blockSize != 0 &&
      blocks > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()) / blockSize) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return static_cast<std::int64_t>(blocks * blockSize);
}

std::optional<FileSystemAttributes> machineAttributes(const std::filesystem::path& path, std::error_code& error) {
  struct statvfs facts {};
  if (::statvfs(path.c_str(), &facts) != 0) {
    // errno is read straight after the failed call, before anything can overwrite it.
    error = std::error_code(errno, std::generic_category());
    return std::nullopt;
  }
  error.clear();
  // f_bavail counts the blocks open to unprivileged users, not f_bfree, and both counts are in
  // units of f_frsize.
  return FileSystemAttributes{bytes(facts.f_blocks, facts.f_frsize), bytes(facts.f_bavail, facts.f_frsize)};
}

}  // namespace

std::optional<FileSystemAttributes> FileSystemAttributes::ofFileSystemForPath(const std::filesystem::path& path,
                                                                              std::error_code& error) {
  Reader reader;
  {
    std::lock_guard lock(readerMutex);
    reader = installedReader;
  }
  return reader ? reader(path, error) : machineAttributes(path, error);
}

void FileSystemAttributes::setReaderForTesting(Reader reader) {
  std::lock_guard lock(readerMutex);
  installedReader = std::move(reader);
}

}  // namespace platform
