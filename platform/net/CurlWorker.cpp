#include "platform/net/CurlWorker.h"

#include <curl/curl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// libcurl's global state is made once, before the first handle, on whichever thread
// comes first. SIGPIPE is ignored process-wide: libcurl runs with CURLOPT_NOSIGNAL, and a
// peer closing a socket mid-write must end in an error, not in the death of the process.
void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
  });
}

long millisecondsOf(Duration duration) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
  // libcurl reads 0 as "no time-out": the shortest bound is one millisecond.
  return static_cast<long>(std::clamp<long long>(ms, 1, 24LL * 3600 * 1000));
}

}  // namespace

struct CurlWorker::Running {
  CurlWorker* owner = nullptr;
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // sent from here, without libcurl's own copy
  Completion completion;
  std::size_t maxReplySize = 0;
  Outcome outcome;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool requestMade = false;
  bool replyStarted = false;

  ~Running() {
    if (easy != nullptr) owner->releaseHandle(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }

  // The settings every transfer shares. A handle gets them when it is made and again when it
  // is reset after a transfer, so that starting a transfer sets only what is its own.
  static void applySharedSettings(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Running::write);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Running::header);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Running::beforeRequest);
  }

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Running*>(user);
    const size_t length = size * count;
    if (self->outcome.body.size() + length > self->maxReplySize) {
      self->outcome.replyTooLarge = true;
      return 0;  // anything but `length` ends the transfer with a write error
    }
    self->outcome.body.append(data, length);
    return length;
  }

  // Any header line of a reply, the status line included.
  static size_t header(char*, size_t size, size_t count, void* user) {
    static_cast<Running*>(user)->replyStarted = true;
    return size * count;
  }

  // libcurl calls this before each request it makes: the first, one per redirect followed,
  // and one when it sends the same request again by itself, which it does when a reused
  // connection ends before any reply. The server may have read and carried out the request
  // before closing, so that resend is refused: the transfer ends in an error instead.
  static int beforeRequest(void* user, char*, char*, int, int) {
    auto* self = static_cast<Running*>(user);
    if (self->requestMade && !self->replyStarted) {
      self->outcome.closedBeforeReply = true;
      return CURL_PREREQFUNC_ABORT;
    }
    self->requestMade = true;
    self->replyStarted = false;
    return CURL_PREREQFUNC_OK;
  }
};

CurlWorker::CurlWorker() {
  initialiseCurlOnce();
  multi_ = curl_multi_init();
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  if (thread_.joinable()) thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  if (wakeFd_ >= 0) close(wakeFd_);
}

void CurlWorker::wake() {
  if (wakeFd_ < 0) {
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return;
  }
  const std::uint64_t one = 1;
  // A full counter (never reached) already wakes the worker: a failed write loses nothing.
  [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
}

void* CurlWorker::takeHandle() {
  if (idleHandles_.empty()) {
    CURL* easy = curl_easy_init();
    if (easy != nullptr) Running::applySharedSettings(easy);
    return easy;
  }
  void* easy = idleHandles_.back();
  idleHandles_.pop_back();
  return easy;
}

void CurlWorker::releaseHandle(void* easy) {
  if (idleHandles_.size() < kIdleHandles) {
    // Back to a new handle's settings; the multi handle keeps the connections.
    curl_easy_reset(static_cast<CURL*>(easy));
    Running::applySharedSettings(static_cast<CURL*>(easy));
    idleHandles_.push_back(easy);
  } else {
    curl_easy_cleanup(static_cast<CURL*>(easy));
  }
}

std::uint64_t CurlWorker::submit(Transfer transfer, Completion completion) {
  std::uint64_t id = 0;
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    ++activeCount_;
    wake = commands_.empty();
    commands_.push_back(Command{Command::Kind::add, id, std::move(transfer), std::move(completion)});
  }
  if (wake) this->wake();
  return id;
}

void CurlWorker::cancel(std::uint64_t id) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    wake = commands_.empty();
    commands_.push_back(Command{Command::Kind::cancel, id, {}, {}});
  }
  if (wake) this->wake();
}

std::size_t CurlWorker::activeTransferCount() const {
  std::lock_guard lock(mutex_);
  return activeCount_;
}

void CurlWorker::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    applyCommands();
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    finishDone();
    waitForWork();
  }
  abortAll();
}

void CurlWorker::waitForWork() {
  if (wakeFd_ < 0) {
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 1000, nullptr);
    return;
  }
  pollfd wakeWait{wakeFd_, POLLIN, 0};
  if (running_.empty()) {
    // Nothing of libcurl's to watch (its timers belong to transfers): new commands alone.
    poll(&wakeWait, 1, 1000);
  } else {
    // Socket activity, libcurl's own timers (time-outs) and new commands.
    curl_waitfd extra{wakeFd_, CURL_WAIT_POLLIN, 0};
    curl_multi_poll(static_cast<CURLM*>(multi_), &extra, 1, 1000, nullptr);
    wakeWait.revents = extra.revents;
  }
  if ((wakeWait.revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto taken = read(wakeFd_, &count, sizeof count);
  }
}

void CurlWorker::applyCommands() {
  std::deque<Command> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(commands_);
  }
  for (auto& command : batch) {
    if (command.kind == Command::Kind::add) {
      start(command);
      continue;
    }
    const auto found = handlesById_.find(command.id);
    if (found == handlesById_.end()) continue;  // finished already, or never known
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(found->second));
    running_.erase(found->second);
    handlesById_.erase(found);
    std::lock_guard lock(mutex_);
    --activeCount_;
  }
}

void CurlWorker::start(Command& command) {
  auto running = std::make_unique<Running>();
  running->owner = this;
  running->id = command.id;
  running->completion = std::move(command.completion);
  running->maxReplySize = command.transfer.maxReplySize;
  Transfer& t = command.transfer;

  auto* easy = static_cast<CURL*>(takeHandle());
  if (easy == nullptr) {
    running->outcome.curlCode = CURLE_OUT_OF_MEMORY;
    running->outcome.errorText = "could not create a transfer";
    auto completion = std::move(running->completion);
    {
      std::lock_guard lock(mutex_);
      --activeCount_;
    }
    if (completion) completion(std::move(running->outcome));
    return;
  }
  running->easy = easy;
  for (const auto& line : t.headers) running->headers = curl_slist_append(running->headers, line.c_str());
  // libcurl would otherwise wait for "100 Continue" before sending larger bodies.
  running->headers = curl_slist_append(running->headers, "Expect:");

  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, running.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millisecondsOf(t.timeout));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millisecondsOf(t.timeout));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, running->headers);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, running.get());
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, running.get());
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, running.get());
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxReplySize));
  if (t.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    running->body = std::move(t.body);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(running->body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, running->body.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  handlesById_[running->id] = easy;
  running_[easy] = std::move(running);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

void CurlWorker::finishDone() {
  auto* multi = static_cast<CURLM*>(multi_);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    const auto found = running_.find(easy);
    if (found == running_.end()) continue;
    std::unique_ptr<Running> running = std::move(found->second);
    running_.erase(found);
    handlesById_.erase(running->id);

    Outcome outcome = std::move(running->outcome);
    outcome.curlCode = static_cast<int>(code);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    outcome.statusCode = status;
    long redirects = 0;
    char* effectiveUrl = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK && redirects > 0 &&
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK && effectiveUrl != nullptr) {
      outcome.redirectedUrl = effectiveUrl;
    }
    char* contentType = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr) {
      outcome.contentType = contentType;
    }
    if (code != CURLE_OK) {
      outcome.errorText = running->errorBuffer[0] != '\0' ? std::string(running->errorBuffer)
                                                          : std::string(curl_easy_strerror(code));
    }
    {
      std::lock_guard lock(mutex_);
      --activeCount_;
    }
    // The outcome goes out first: taking the handle out of the multi handle and resetting it
    // for the next transfer need not hold up the reply.
    if (running->completion) running->completion(std::move(outcome));
    curl_multi_remove_handle(multi, easy);
  }
}

void CurlWorker::abortAll() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& [easy, running] : running_) curl_multi_remove_handle(multi, static_cast<CURL*>(easy));
  running_.clear();
  handlesById_.clear();
  for (void* easy : idleHandles_) curl_easy_cleanup(static_cast<CURL*>(easy));
  idleHandles_.clear();
  std::lock_guard lock(mutex_);
  commands_.clear();
  activeCount_ = 0;
}

}  // namespace platform
