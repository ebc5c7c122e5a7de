#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Clock.h"

namespace platform {

// Runs HTTP transfers on libcurl's multi interface in one thread of its own: any number of
// transfers at once, each finished by a completion called on that thread. Destroying the
// worker aborts what is still running (their completions are not called) and joins the
// thread. Connections are kept and reused, but a request is never sent twice.
class CurlWorker {
 public:
  struct Transfer {
    std::string url;
    bool post = false;
    std::string body;                  // sent for POST
    std::vector<std::string> headers;  // "Name: value" lines
    Duration timeout{};                // the whole transfer, name resolution included
    std::size_t maxReplySize = 0;      // bytes of body; more ends the transfer
  };

  struct Outcome {
    int curlCode = 0;       // CURLcode; 0 when the transfer completed
    long statusCode = 0;    // HTTP status of the last response, 0 when none came
    // The address of the last response when redirects were followed; empty when none were.
    std::string redirectedUrl;
    std::string contentType;
    std::string body;
    bool replyTooLarge = false;
    // The connection ended before any reply and the request was not sent again (see
    // Running::beforeRequest).
    bool closedBeforeReply = false;
    std::string errorText;  // libcurl's explanation of a failure
  };

  using Completion = std::function<void(Outcome)>;

  CurlWorker();
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  // Safe from any thread. Returns the transfer's id.
  std::uint64_t submit(Transfer transfer, Completion completion);
  // Safe from any thread: aborts the transfer; its completion will not be called (unless it
  // is already running).
  void cancel(std::uint64_t id);

  std::size_t activeTransferCount() const;

 private:
  struct Running;
  struct Command {
    enum class Kind { add, cancel } kind;
    std::uint64_t id = 0;
    Transfer transfer;
    Completion completion;
  };

  // Transfers beyond this many running at once make handles of their own, freed after use.
  static constexpr std::size_t kIdleHandles = 64;

  // An easy handle (CURL*) from those kept idle, else a new one; worker thread only.
  void* takeHandle();
  // Keeps a finished handle for the next transfer, or frees it; worker thread only.
  void releaseHandle(void* easy);

  void run();
  // Sleeps until socket activity, one of libcurl's timers or a command needs the worker.
  void waitForWork();
  void applyCommands();
  void start(Command& command);
  void finishDone();
  void abortAll();

  // Wakes the worker when commands are waiting.
  void wake();

  void* multi_ = nullptr;  // CURLM*, used by the worker thread only
  // An eventfd the worker waits on beside libcurl's sockets: cheaper to signal than
  // curl_multi_wakeup's socket pair, and emptied by one read. -1 when none could be made.
  int wakeFd_ = -1;
  std::unordered_map<void*, std::unique_ptr<Running>> running_;
  std::unordered_map<std::uint64_t, void*> handlesById_;
  std::vector<void*> idleHandles_;  // CURL*, reset and ready for reuse

  mutable std::mutex mutex_;
  // Commands not yet taken by the worker. Only the first one of a batch wakes the worker,
  // which takes the whole batch at once: starting many transfers costs one wake-up.
  std::deque<Command> commands_;
  bool stopping_ = false;
  std::uint64_t nextId_ = 1;
  std::size_t activeCount_ = 0;
  std::thread thread_;
};

}  // namespace platform
