#pragma once
#include <filesystem>
#include <string>

namespace platform {

// Holds an app home for this process, as a phone runs an app once: a second app started on a
// home in use would otherwise write its older store over the first one's. The hold is an
// advisory lock (flock) on the home folder itself, so taking it writes nothing there, and
// the system lets go of it when the process ends, however it ends. Each hold is taken anew:
// within one process too, a second hold of a held home finds it in use.
class HomeLock {
 public:
  enum class Outcome { held, inUse, failed };
  struct Result {
    Outcome outcome;
    // Why the home could not be held, when it failed: the step and the system's reason.
    std::string reason;
  };

  // Makes the home folder when there is none yet (no app can be using it then), and holds it
  // until the process ends.
  static Result hold(const std::filesystem::path& home);
};

}  // namespace platform
