#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace platform {

// The app package (main bundle): the resources folder of the build, or the one the
// settings name. Its information dictionary is resources/Info.json, read once (a package
// does not change while the app runs) and read anew when the resources folder changes.
class Bundle {
 public:
  static Bundle& mainBundle();

  explicit Bundle(std::filesystem::path resourceDir);

  const std::filesystem::path& resourcePath() const { return resourceDir_; }
  void setResourcePath(std::filesystem::path resourceDir);

  // The path of "name.type" in the resources folder, when such a file exists.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;
  // A value of the information dictionary, such as "CFBundleVersion".
  // Safe from any thread.
  std::optional<Json> objectForInfoDictionaryKey(const std::string& key) const;

 private:
  std::filesystem::path resourceDir_;
  mutable std::mutex infoMutex_;
  mutable std::optional<Json> info_;  // the dictionary once read; null when there is none
};

}  // namespace platform
