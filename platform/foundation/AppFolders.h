#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class SearchPathDirectory { Document, Library, Caches };

// The app home (the phone's app sandbox): --home DIR, else $OMBRIX_HOME, else
// $XDG_DATA_HOME/ombrix (else ~/.local/share/ombrix). It holds Documents/, Library/,
// Library/Caches/, Library/Preferences/, Library/Logs/ and tmp/, made on first use.
class AppFolders {
 public:
  // Chooses the home; call before the first use of any folder.
  static void setHome(const std::filesystem::path& home);
  // The home folder (NSHomeDirectory), made with its sub-folders on first use.
  static std::filesystem::path home();
  // The home folder chosen, as home() gives it, but neither it nor its sub-folders are made.
  static std::filesystem::path chosenHome();
  static std::filesystem::path documents();
  static std::filesystem::path library();
  static std::filesystem::path caches();
  static std::filesystem::path preferences();
  static std::filesystem::path logs();
  static std::filesystem::path tmp();
  // NSSearchPathForDirectoriesInDomains in the user domain, "~" expanded.
  static std::vector<std::string> searchPathForDirectories(SearchPathDirectory directory);
};

}  // namespace platform
