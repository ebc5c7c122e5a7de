/*
 * Takes an exclusive, non-blocking flock on the home folder, making the folder first. On success
 * the descriptor is left open, so the lock lasts until the process ends.
 */
#include "platform/foundation/HomeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

HomeLock::Result HomeLock::hold(const std::filesystem::path& home) {
  std::error_code made;
  // An existing folder is not an error here.
  std::filesystem::create_directories(home, made);
  if (made) return {Outcome::failed, "make the folder: " + made.message()};
  const int fd = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {Outcome::failed, std::string("open: ") + std::strerror(errno)};
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Kept because close may change errno.
    const int error = errno;
    ::close(fd);
    // Another descriptor holds it, in this process or another.
    if (error == EWOULDBLOCK) return {Outcome::inUse, {}};
    return {Outcome::failed, std::string("lock: ") + std::strerror(error)};
  }
  // The descriptor stays open, and the lock held, until the process ends.
  return {Outcome::held, {}};
}

}  // namespace platform
