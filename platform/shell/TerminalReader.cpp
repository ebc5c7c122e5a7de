/*
 * Polls the descriptor on its own thread, splits what it reads at newlines into lines for onLine,
 * and at end of input or a read error passes on any unfinished line and then calls onEnd; stop
 * raises a flag the loop checks and joins the thread.
 */
#include "platform/shell/TerminalReader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform {

TerminalReader::TerminalReader(int fd, std::function<void(std::string)> onLine, std::function<void()> onEnd)
    : fd_(fd), onLine_(std::move(onLine)), onEnd_(std::move(onEnd)), thread_([this] { run(); }) {}

TerminalReader::~TerminalReader() { stop(); }

void TerminalReader::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void TerminalReader::run() {
  std::string line;
  std::array<char, 4096> buffer{};
  while (!stopping_) {
    pollfd ready{fd_, POLLIN, 0};
    // Waking every 100 ms lets stop take effect within that time even when no input comes.
    const int polled = ::poll(&ready, 1, 100);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) break;
    if (polled == 0) continue;
    const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      const char c = buffer[static_cast<std::size_t>(i)];
      if (c == '\n') {
        onLine_(std::move(line));
        line.clear();
      } else if (line.size() < longestLine) {
        line.push_back(c);
      }
    }
  }
  // A stopped reader passes on neither the unfinished line nor the end.
  if (stopping_) return;
  if (!line.empty()) onLine_(std::move(line));
  onEnd_();
}

}  // namespace platform
