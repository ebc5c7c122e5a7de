#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace platform {

// Reads lines from a file descriptor (the terminal) on a thread of its own and hands each
// one, and then the end of the input, to callbacks on that thread. It can be stopped while
// it waits, so nothing is left reading once the shell has ended.
class TerminalReader {
 public:
  // Lines longer than this are cut here; the rest of such a line is dropped.
  static constexpr std::size_t longestLine = 64 * 1024;

  TerminalReader(int fd, std::function<void(std::string)> onLine, std::function<void()> onEnd);
  ~TerminalReader();
  TerminalReader(const TerminalReader&) = delete;
  TerminalReader& operator=(const TerminalReader&) = delete;

  void stop();

 private:
  void run();

  int fd_;
  std::function<void(std::string)> onLine_;
  std::function<void()> onEnd_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace platform
