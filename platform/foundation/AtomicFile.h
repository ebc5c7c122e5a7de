#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file writes that a crash or a full disk never leaves half done: the bytes go to a
// fresh temporary file beside the target, are flushed to disk, and replace the target by a
// rename, after which the folder itself is flushed. On failure the previous file stays whole
// and the temporary file is removed. A process killed mid-write leaves its temporary file
// (the target's name, a dot and six letters or digits): the owner of the target removes
// such leftovers when it opens it.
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

  // Removes the temporary files that earlier writes of `file` left behind, but for those
  // of writes this process is making now; the number removed. Only names of the
  // temporaries' own pattern are touched, so call it only for a folder the caller owns.
  static std::size_t removeStaleTemporaries(const std::filesystem::path& file);
  // The same for every file of `folder` whose name `isTarget` accepts.
  static std::size_t removeStaleTemporaries(const std::filesystem::path& folder,
                                            const std::function<bool(std::string_view name)>& isTarget);
};

}  // namespace platform
