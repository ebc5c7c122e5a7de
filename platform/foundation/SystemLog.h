#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The system log: every line goes to standard error and to an append-only JSON-lines
// file under Library/Logs/ with its time (with zone), sender, process id and message.
// Safe from any thread.
class SystemLog {
 public:
  // One message's keys and values, in the order the log keeps them.
  using Entry = std::vector<std::pair<std::string, std::string>>;

  // The sender of the app's own lines (NSLog).
  static constexpr std::string_view appSender = "Ombrix";

  static void log(std::string_view sender, std::string_view message);
  // The messages of `sender`, or of every sender, oldest first.
  static std::vector<Entry> query(const std::optional<std::string>& sender);
  // Tests: stop echoing to standard error.
  static void setEchoToStandardError(bool echo);
};

// The app's diagnostics line (NSLog).
inline void NSLog(std::string_view message) { SystemLog::log(SystemLog::appSender, message); }

}  // namespace platform
