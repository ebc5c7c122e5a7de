#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform {

using ObserverToken = std::uint64_t;

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, compared by identity
  Json userInfo;                 // null when the poster gave none
};

// Named notifications delivered synchronously, in registration order, on the poster's
// thread (NSNotificationCenter). Observers may be added, removed or freed during a post,
// and posts may nest: an observation removed during a post is not called afterwards, one
// added during a post is first called by the next post.
class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Observes `name` from `sender` (nullptr: from any sender). `owner` groups the
  // observations of one object for removeObserver(owner).
  ObserverToken addObserver(const void* owner, std::string name, const void* sender, Callback callback);
  void removeObserver(ObserverToken token);
  // Removes every observation of `owner`.
  void removeObserver(const void* owner);
  // Removes the observations of `owner` for `name` (from any sender).
  void removeObserver(const void* owner, const std::string& name);

  void post(const std::string& name, const void* object = nullptr, Json userInfo = nullptr);
  void post(const Notification& notification);

  std::size_t observationCount() const;

 private:
  struct Observation {
    ObserverToken token;
    const void* owner;
    std::string name;
    const void* sender;
    Callback callback;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Observation>> observations_;
  ObserverToken nextToken_ = 1;
};

}  // namespace platform
