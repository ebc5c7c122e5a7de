#include "platform/foundation/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

FileReader::Result failed(FileReader::Failure failure, std::string reason) {
  FileReader::Result result;
  result.failure = failure;
  result.reason = std::move(reason);
  return result;
}

FileReader::Result failedWithErrno(int error) {
  if (error == ENOENT || error == ENOTDIR) return failed(FileReader::Failure::missing, "missing");
  return failed(FileReader::Failure::unreadable, std::string("unreadable: ") + std::strerror(error));
}

// Up to `limit` bytes of the file, fewer when it ends sooner.
FileReader::Result readUpTo(const std::filesystem::path& file, std::size_t limit) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failedWithErrno(errno);
  // The size a file reports is not trusted (kernel files report none, a file can grow
  // while it is read): reading stops at the limit or at the end.
  FileReader::Result result;
  result.bytes.emplace();
  std::string& bytes = *result.bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
  }
  char chunk[16384];
  int error = 0;
  while (bytes.size() < limit) {
    const ssize_t count = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
    if (count < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (count == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  ::close(fd);
  if (error != 0) return failedWithErrno(error);
  return result;
}

}  // namespace

FileReader::Result FileReader::read(const std::filesystem::path& file, std::size_t maximumBytes) {
  // One byte past the bound tells a file that is too large from one that just fits.
  auto result = readUpTo(file, maximumBytes + 1);
  if (result.bytes && result.bytes->size() > maximumBytes) {
    return failed(Failure::tooLarge, "larger than " + std::to_string(maximumBytes) + " bytes");
  }
  return result;
}

FileReader::Result FileReader::readHead(const std::filesystem::path& file, std::size_t count) {
  return readUpTo(file, count);
}

std::optional<std::string> FileReader::firstLine(const std::filesystem::path& file, std::size_t maximumBytes) {
  auto text = read(file, maximumBytes).bytes;
  if (!text) return std::nullopt;
  std::string_view line(*text);
  line = line.substr(0, line.find('\n'));
  constexpr std::string_view blanks = " \t\r\v\f";
  const auto first = line.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(first, line.find_last_not_of(blanks) - first + 1));
}

}  // namespace platform
