#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Json.h"

namespace ombrix {

// File names to full paths in the app's four base folders, and small file operations.
// Class operations only. The base folders are looked up once and kept for the life of the
// process; the lookup is safe from any thread (the crash-log handler runs on the thread
// that raised the exception).
class FileUtile {
 public:
  FileUtile() = delete;

  // What storeItem can write: a text (as UTF-8), raw bytes, or a list or dictionary (as JSON).
  using Item = std::variant<std::string, std::vector<unsigned char>, platform::Json>;

  // The base folder with `name` appended as one path component; an absent name gives the
  // base folder itself.
  static std::string filePathAtAppDocuments(const std::optional<std::string>& name);
  static std::string filePathAtAppTemporary(const std::optional<std::string>& name);
  static std::string filePathAtAppLibrary(const std::optional<std::string>& name);
  static std::string filePathAtAppCache(const std::optional<std::string>& name);

  // Moves "dir/fromName" to "dir/toName"; never replaces an item already at the new name.
  static bool renameItemAtDir(const std::optional<std::string>& dir, const std::optional<std::string>& fromName,
                              const std::optional<std::string>& toName);
  // Writes `item` to "dir/withName" atomically: the file holds the old content or the new,
  // never a mix.
  static bool storeItem(const Item& item, const std::optional<std::string>& withName,
                        const std::optional<std::string>& atDir);
  // Copies `path` to `toPath`, unless something is already at `toPath` (then true, nothing
  // copied).
  static bool copyItemPath(const std::optional<std::string>& path, const std::optional<std::string>& toPath);
  static bool exsitPath(const std::optional<std::string>& path);
  // Makes the folder with every missing folder above it; true when it already exists.
  static bool createDir(const std::optional<std::string>& path);
  // Makes an empty file; true when something already exists at the path.
  static bool createFile(const std::optional<std::string>& path);
  // Removes "atDir/name"; true when nothing is there. Never removes the folder itself nor
  // anything outside it, wherever links on the way lead; a link named last is removed
  // itself, not what it points to.
  static bool removeItem(const std::optional<std::string>& name, const std::optional<std::string>& atDir);
};

}  // namespace ombrix
