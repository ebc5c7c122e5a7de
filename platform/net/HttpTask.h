#pragma once
#include <cstdint>
#include <memory>

namespace platform {

class HttpClient;

// A handle on one request of an HttpClient. Cancelling it (on the main thread) aborts the
// transfer and guarantees that neither of its callbacks runs afterwards. A default-made
// handle, or one whose client is gone, cancels nothing.
class HttpTask {
 public:
  struct Canceller {
    virtual ~Canceller() = default;
    virtual void cancelTask(std::uint64_t id) = 0;
    virtual bool isPending(std::uint64_t id) const = 0;
  };

  HttpTask() = default;
  HttpTask(std::weak_ptr<Canceller> owner, std::uint64_t id) : owner_(std::move(owner)), id_(id) {}

  void cancel() const {
    if (auto owner = owner_.lock()) owner->cancelTask(id_);
  }
  // True until its callback has run or it was cancelled.
  bool isPending() const {
    auto owner = owner_.lock();
    return owner && owner->isPending(id_);
  }
  std::uint64_t id() const { return id_; }

 private:
  std::weak_ptr<Canceller> owner_;
  std::uint64_t id_ = 0;
};

}  // namespace platform
