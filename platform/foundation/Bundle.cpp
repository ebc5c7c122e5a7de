/*
 * Finds resource files and the information dictionary of a package folder. mainBundle builds one
 * shared instance from the settings' resources folder, or the build's folder when that setting is
 * empty. The dictionary is read from Info.json on first lookup and cached under the mutex;
 * setResourcePath clears the cache so the next lookup reads the new folder's file.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Settings.h"

namespace platform {

Bundle& Bundle::mainBundle() {
  // A function-local static: it is built once on the first call, so later changes to the setting
  // do not move it.
  static Bundle bundle([] {
    const auto& configured = Settings::current().resourcesDir;
    return std::filesystem::path(configured.empty() ? std::string(OMBRIX_RESOURCE_DIR) : configured);
  }());
  return bundle;
}

Bundle::Bundle(std::filesystem::path resourceDir) : resourceDir_(std::move(resourceDir)) {}

void Bundle::setResourcePath(std::filesystem::path resourceDir) {
  resourceDir_ = std::move(resourceDir);
  std::lock_guard lock(infoMutex_);
  // Cleared so the next lookup reads Info.json from the new folder.
  info_.reset();
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) const {
  // A resource name is a plain file name: anything that would leave the package is not one.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
  if (type.find('/') != std::string::npos) return std::nullopt;
  // An empty type means no extension: ("icon", "") gives resourceDir/icon.
  const auto path = resourceDir_ / (type.empty() ? name : name + "." + type);
  std::error_code error;
  // The error_code overload does not throw: unreadable paths, missing files and folders all give
  // nothing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path.string();
}

std::optional<Json> Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  std::lock_guard lock(infoMutex_);
  if (!info_) {
    // Set to null first, so a missing, oversized or non-object file is cached as "none" and not
    // read again.
    info_ = Json();
    if (const auto text = FileReader::read(resourceDir_ / "Info.json", FileReader::documentBytes).bytes) {
      auto info = JsonText::parse(*text);
      if (info && info->is_object()) info_ = std::move(*info);
    }
  }
  if (!info_->is_object()) return std::nullopt;
  auto found = info_->find(key);
  if (found == info_->end()) return std::nullopt;
  return *found;
}

}  // namespace platform
