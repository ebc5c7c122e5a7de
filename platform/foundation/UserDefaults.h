#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace platform {

// The user-defaults store: a JSON object kept in one file under Library/Preferences/.
// `synchronize` writes the whole store atomically (temporary file, fsync, rename, fsync of
// the folder), indented as far as a few levels deep and compact below, and never a file the
// next launch would refuse. A corrupt or unreadable file is moved aside with a log line and
// the store starts empty.
class UserDefaults {
 public:
  // The app's store in the app home's Library/Preferences/, made on first use.
  static UserDefaults& standardUserDefaults();
  // Tests: forgets the standard store so that the next call reads its file afresh (as a
  // restarted process would).
  static void resetStandardUserDefaults();

  explicit UserDefaults(std::filesystem::path file);

  std::optional<Json> objectForKey(const std::string& key) const;
  void setObject(const Json& value, const std::string& key);
  void removeObjectForKey(const std::string& key);
  // The `boolValue` of what is stored under `key`: a boolean, a non-zero number, or a text
  // starting with Y, y, T, t or a non-zero digit; NO when absent.
  bool boolForKey(const std::string& key) const;
  // Writes the store to disk now; false (logged) when the write failed, or when the file
  // would be one a launch cannot read back (a value nested deeper than JSON texts may nest
  // inside the store, or more than a document's bytes): the values in memory stay and the
  // previous file stays whole.
  bool synchronize();

  const std::filesystem::path& file() const { return file_; }
  // Tests: the next writes stop with an error after `bytes` bytes, as a full disk would.
  void failWritesAfterBytesForTesting(std::optional<std::size_t> bytes) { failAfterBytes_ = bytes; }
  const Json& dictionaryRepresentation() const { return values_; }

 private:
  void load();

  std::filesystem::path file_;
  Json values_ = Json::object();
  std::optional<std::size_t> failAfterBytes_;
};

}  // namespace platform
