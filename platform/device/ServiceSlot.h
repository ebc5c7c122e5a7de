#pragma once
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// Where a platform facility's implementation is kept for the process: the machine's, made
// on first use, unless a test has put in its own. Safe from any thread.
template <class Facility>
class ServiceSlot {
 public:
  using Maker = std::shared_ptr<Facility> (*)();

  explicit ServiceSlot(Maker makeMachine) : makeMachine_(makeMachine) {}

  std::shared_ptr<Facility> get() {
    std::lock_guard lock(mutex_);
    if (!installed_) installed_ = makeMachine_();
    return installed_;
  }

  // nullptr goes back to the machine's.
  void set(std::shared_ptr<Facility> facility) {
    std::lock_guard lock(mutex_);
    installed_ = std::move(facility);
  }

 private:
  Maker makeMachine_;
  std::mutex mutex_;
  std::shared_ptr<Facility> installed_;
};

}  // namespace platform
