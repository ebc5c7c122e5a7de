#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Whole-file reads and writes for the client's files under Library/Caches/. A write goes
// to a temporary file first and replaces the old file only once it is complete on disk,
// so a crash mid-write leaves the previous copy whole.
class CacheFile {
 public:
  // The file's bytes, or nullopt when it is missing or unreadable.
  static std::optional<std::string> read(const std::filesystem::path& file);
  // False (logged) when the file could not be written; the previous file then stays.
  static bool write(const std::filesystem::path& file, const std::string& data);
};

}  // namespace platform
