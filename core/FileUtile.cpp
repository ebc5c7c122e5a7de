#include "core/FileUtile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {

namespace fs = std::filesystem;

namespace {

// The name as one more path component: exactly one "/" between the two, no trailing "/".
std::string appendingPathComponent(std::string base, const std::optional<std::string>& name) {
  std::string component = name.value_or("");
  const auto firstKept = component.find_first_not_of('/');
  component = firstKept == std::string::npos ? std::string() : component.substr(firstKept);
  while (!component.empty() && component.back() == '/') component.pop_back();
  if (component.empty()) return base;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base.empty() || base.back() != '/') base += '/';
  return base + component;
}

// The file operations' own joining: plain text, no normalisation.
std::string joined(const std::string& dir, const std::string& name) { return dir + "/" + name; }

std::string firstSearchResult(platform::SearchPathDirectory directory, const fs::path& fallback) {
  const auto found = platform::AppFolders::searchPathForDirectories(directory);
  return found.empty() ? fallback.string() : found.front();
}

// As the platform's file test: a link counts by what it points to.
bool somethingAt(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Something at the path, a dangling link included.
bool entryAt(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Whether `item` lies below `folder`; the folder itself is not below itself.
bool liesInside(const fs::path& item, const fs::path& folder) {
  const fs::path relative = item.lexically_relative(folder);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The item a path names as the system finds it: every folder on the way resolved, links
// included, while a final link stays the link itself, so that removing it cannot follow
// it. "name/" names the item "name"; a path ending in "." or ".." names the folder the
// whole path leads to.
fs::path resolvedItem(std::string path, std::error_code& error) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const fs::path item(path);
  const fs::path last = item.filename();
  if (last.empty() || last == "." || last == "..") return fs::canonical(item, error);
  const fs::path parent = item.has_parent_path() ? item.parent_path() : fs::path(".");
  return fs::canonical(parent, error) / last;
}

// A temporary file beside the target, flushed to disk, then renamed over the target.
bool writeAtomically(const std::string& path, const std::string& bytes) {
  platform::AtomicFile::Options options;
  options.mode = 0644;
  return !platform::AtomicFile::write(path, bytes, options).has_value();
}

std::optional<std::string> bytesOf(const FileUtile::Item& item) {
  if (const auto* text = std::get_if<std::string>(&item)) return *text;
  if (const auto* data = std::get_if<std::vector<unsigned char>>(&item)) {
    return std::string(data->begin(), data->end());
  }
  const auto& json = std::get<platform::Json>(item);
  // Only lists and dictionaries know how to write themselves.
  if (!json.is_array() && !json.is_object()) return std::nullopt;
  try {
    return json.dump(2) + "\n";
  } catch (const platform::Json::exception&) {
    return std::nullopt;  // a text in it that is not UTF-8
  }
}

// Moves without replacing what is at the destination.
std::error_code moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  const int failure = errno;
  if (failure != EINVAL && failure != ENOSYS) return {failure, std::generic_category()};
  // A file system that cannot refuse replacing by itself.
  if (entryAt(to)) return std::make_error_code(std::errc::file_exists);
  std::error_code error;
  fs::rename(from, to, error);
  return error;
}

}  // namespace

std::string FileUtile::filePathAtAppDocuments(const std::optional<std::string>& name) {
  static const std::string base =
      firstSearchResult(platform::SearchPathDirectory::Document, platform::AppFolders::documents());
  return appendingPathComponent(base, name);
}

std::string FileUtile::filePathAtAppTemporary(const std::optional<std::string>& name) {
  static const std::string base = appendingPathComponent(platform::AppFolders::home().string(), "tmp");
  return appendingPathComponent(base, name);
}

std::string FileUtile::filePathAtAppLibrary(const std::optional<std::string>& name) {
  static const std::string base =
      firstSearchResult(platform::SearchPathDirectory::Library, platform::AppFolders::library());
  return appendingPathComponent(base, name);
}

std::string FileUtile::filePathAtAppCache(const std::optional<std::string>& name) {
  static const std::string base =
      firstSearchResult(platform::SearchPathDirectory::Caches, platform::AppFolders::caches());
  return appendingPathComponent(base, name);
}

bool FileUtile::renameItemAtDir(const std::optional<std::string>& dir, const std::optional<std::string>& fromName,
                                const std::optional<std::string>& toName) {
  if (!dir || !fromName || !toName) return false;
  const auto error = moveWithoutReplacing(joined(*dir, *fromName), joined(*dir, *toName));
  if (error) {
    platform::NSLog("move file error:" + error.message());
    return false;
  }
  return true;
}

bool FileUtile::storeItem(const Item& item, const std::optional<std::string>& withName,
                          const std::optional<std::string>& atDir) {
  // Without a name or a folder there is no file to write.
  if (!withName || !atDir) return false;
  const auto bytes = bytesOf(item);
  if (!bytes) return false;
  return writeAtomically(joined(*atDir, *withName), *bytes);
}

bool FileUtile::copyItemPath(const std::optional<std::string>& path, const std::optional<std::string>& toPath) {
  if (!path || !toPath) return false;
  // Like createDir and createFile, the copy is skipped when what it would make is there.
  if (entryAt(*toPath)) return true;
  std::error_code error;
  fs::copy(*path, *toPath, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error) {
    platform::NSLog("could not create directory:" + *path + " error message:" + error.message());
    return false;
  }
  return true;
}

bool FileUtile::exsitPath(const std::optional<std::string>& path) { return path && somethingAt(*path); }

bool FileUtile::createDir(const std::optional<std::string>& path) {
  if (!path) return false;
  if (somethingAt(*path)) return true;
  std::error_code error;
  fs::create_directories(*path, error);
  if (error) {
    platform::NSLog("could not create directory:" + *path + " error message:" + error.message());
    return false;
  }
  return true;
}

bool FileUtile::createFile(const std::optional<std::string>& path) {
  if (!path) return false;
  if (somethingAt(*path)) return true;
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 || ::close(fd) != 0) {
    platform::NSLog("counld not create file:" + *path);
    return false;
  }
  return true;
}

bool FileUtile::removeItem(const std::optional<std::string>& name, const std::optional<std::string>& atDir) {
  if (!atDir) return false;
  const std::string path = joined(*atDir, name.value_or(""));
  // An empty name, ".", ".." and the like name the folder itself or a folder above it:
  // removing an item of a folder never removes the folder.
  const fs::path folder = fs::path(*atDir + "/").lexically_normal();
  const fs::path target = fs::path(path).lexically_normal();
  if (!liesInside(target, folder)) return false;
  if (!entryAt(path)) return true;
  // The text alone can mislead: a link on the way ("up -> ..", "sub -> ../other") leads
  // out of the folder. The decision is made on the item as the system finds it.
  std::error_code error;
  const fs::path item = resolvedItem(path, error);
  const fs::path resolvedFolder = error ? fs::path() : fs::canonical(*atDir, error);
  if (error) {
    platform::NSLog("removeItem error:" + error.message());
    return false;
  }
  if (!liesInside(item, resolvedFolder)) return false;
  fs::remove_all(item, error);
  if (error) {
    platform::NSLog("removeItem error:" + error.message());
    return false;
  }
  return true;
}

}  // namespace ombrix
