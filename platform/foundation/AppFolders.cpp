/*
 * Chooses the app home and makes its sub-folders once, on the first call to home(). The choice and
 * the made-folders flag are shared state under homeMutex. Every folder accessor goes through
 * home(), so the first of any of them makes the folders. setHome clears the flag so that a new
 * home gets its folders made too.
 */
#include "platform/foundation/AppFolders.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// Guards chosen and foldersMade together.
std::mutex homeMutex;
// Empty until setHome or the first lookup fixes it.
std::filesystem::path chosen;
bool foldersMade = false;

// Tries OMBRIX_HOME, then XDG_DATA_HOME/ombrix, then HOME/.local/share/ombrix. An empty variable
// counts as unset.
std::filesystem::path defaultHome() {
  if (const char* home = std::getenv("OMBRIX_HOME"); home != nullptr && *home != '\0') return home;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return std::filesystem::path(data) / "ombrix";
  }
  if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
    return std::filesystem::path(user) / ".local" / "share" / "ombrix";
  }
  // With none of the three set, the home falls back to the system temporary folder.
  return std::filesystem::temp_directory_path() / "ombrix";
}

// The home chosen, or the default one from now on; homeMutex is held.
const std::filesystem::path& chosenWhileLocked() {
  // The first lookup fixes the default as an absolute path. Later changes to the environment or
  // the working folder do not move it.
  if (chosen.empty()) chosen = std::filesystem::absolute(defaultHome());
  return chosen;
}

void makeFolders(const std::filesystem::path& home) {
  std::error_code ignored;  // a folder that cannot be made shows up as a failed write later
  for (const char* folder : {"Documents", "Library/Caches", "Library/Preferences", "Library/Logs", "tmp"}) {
    std::filesystem::create_directories(home / folder, ignored);
  }
}

}  // namespace

void AppFolders::setHome(const std::filesystem::path& home) {
  std::lock_guard lock(homeMutex);
  chosen = std::filesystem::absolute(home);
  // The next home() makes the sub-folders under the new home.
  foldersMade = false;
}

std::filesystem::path AppFolders::chosenHome() {
  std::lock_guard lock(homeMutex);
  return chosenWhileLocked();
}

std::filesystem::path AppFolders::home() {
  std::lock_guard lock(homeMutex);
  chosenWhileLocked();
  // Folders are made at most once per chosen home. If making one fails, it is not tried again.
  if (!foldersMade) {
    makeFolders(chosen);
    foldersMade = true;
  }
  return chosen;
}

std::filesystem::path AppFolders::documents() { return home() / "Documents"; }
std::filesystem::path AppFolders::library() { return home() / "Library"; }
std::filesystem::path AppFolders::caches() { return home() / "Library" / "Caches"; }
std::filesystem::path AppFolders::preferences() { return home() / "Library" / "Preferences"; }
std::filesystem::path AppFolders::logs() { return home() / "Library" / "Logs"; }
std::filesystem::path AppFolders::tmp() { return home() / "tmp"; }

std::vector<std::string> AppFolders::searchPathForDirectories(SearchPathDirectory directory) {
  switch (directory) {
    case SearchPathDirectory::Document:
      return {documents().string()};
    case SearchPathDirectory::Library:
      return {library().string()};
    case SearchPathDirectory::Caches:
      return {caches().string()};
  }
  // Unreachable for the three listed values; an out-of-range enum value gets an empty list.
  return {};
}

}  // namespace platform
