#include "platform/foundation/SystemLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/ValueDescription.h"

namespace platform {

namespace {

std::mutex logMutex;
std::atomic<bool> echoToStandardError{true};

std::filesystem::path logFile() { return AppFolders::logs() / "system.log.jsonl"; }

// Local time with its zone, to the millisecond: 2026-12-14 09:30:01.123 +0000.
std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[32];
  char zone[8];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  std::strftime(zone, sizeof zone, "%z", &local);
  char text[64];
  std::snprintf(text, sizeof text, "%s.%03d %s", date, static_cast<int>(millis), zone);
  return text;
}

// Appends `text` to `file` as a stream opened for appending would, in one write where the
// kernel allows. No stream: setting up the standard streams and a file stream's buffer and
// locale cost the app's launch more than the lines it logs.
void append(const std::filesystem::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  while (!text.empty()) {
    const ssize_t count = ::write(fd, text.data(), text.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  ::close(fd);
}

}  // namespace

void SystemLog::log(std::string_view sender, std::string_view message) {
  Json line = Json::object();
  line["Time"] = timestamp();
  line["Sender"] = std::string(sender);
  line["PID"] = std::to_string(getpid());
  line["Message"] = std::string(message);
  // Invalid UTF-8 in a message must not lose the line: replace what cannot be encoded.
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';

  std::lock_guard lock(logMutex);
  if (echoToStandardError) {
    const std::string echo = line["Time"].get<std::string>() + ' ' + std::string(sender) + '[' +
                             std::to_string(getpid()) + "] " + std::string(message) + '\n';
    std::fwrite(echo.data(), 1, echo.size(), stderr);
  }
  append(logFile(), text);
}

std::vector<SystemLog::Entry> SystemLog::query(const std::optional<std::string>& sender) {
  std::vector<Entry> entries;
  std::lock_guard lock(logMutex);
  std::ifstream in(logFile(), std::ios::binary);
  std::string text;
  while (std::getline(in, text)) {
    // A line cut short by a crash is skipped, not fatal.
    const auto parsed = JsonText::parse(text);
    if (!parsed || !parsed->is_object()) continue;
    const Json& line = *parsed;
    if (sender) {
      auto found = line.find("Sender");
      if (found == line.end() || !found->is_string() || found->get<std::string>() != *sender) continue;
    }
    Entry entry;
    for (const auto& [key, value] : line.items()) {
      entry.emplace_back(key, valueDescription(value));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void SystemLog::setEchoToStandardError(bool echo) { echoToStandardError = echo; }

}  // namespace platform
