#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace platform {

// The size and free room of the file system that holds a path (the phone's file-system
// attributes), in bytes. Free room is what an app may still use.
struct FileSystemAttributes {
  std::int64_t size = 0;
  std::int64_t freeSize = 0;

  using Reader = std::function<std::optional<FileSystemAttributes>(const std::filesystem::path&, std::error_code&)>;

  // The attributes of the file system holding `path`; none, with `error` set, when they
  // cannot be read.
  static std::optional<FileSystemAttributes> ofFileSystemForPath(const std::filesystem::path& path,
                                                                 std::error_code& error);
  // Tests: answers from `reader` from now on; an empty reader goes back to the machine's.
  static void setReaderForTesting(Reader reader);
};

}  // namespace platform
