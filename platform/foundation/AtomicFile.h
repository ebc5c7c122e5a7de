#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file writes that a crash or a full disk never leaves half done: the bytes go to a
// fresh temporary file beside the target, are flushed to disk, and replace the target by a
// rename, after which the folder itself is flushed. On failure the previous file stays whole
// and the temporary file is removed.
class AtomicFile {
 public:
  struct Options {
    unsigned mode = 0600;        // permissions of the new file
    bool createFolders = false;  // make missing folders on the way, or fail as a plain write would
    // Tests: the write stops with "no space left" after this many bytes.
    std::optional<std::size_t> failAfterBytes;
  };

  // Nothing on success, else the step and the system's reason ("write: No space left on device").
  static std::optional<std::string> write(const std::filesystem::path& file, std::string_view data);
  static std::optional<std::string> write(const std::filesystem::path& file, std::string_view data,
                                          const Options& options);
  // The file's bytes, or nothing when it is missing or unreadable.
  static std::optional<std::string> read(const std::filesystem::path& file);
};

}  // namespace platform
