/*
 * Keeps observations in registration order as shared entries and delivers each post synchronously
 * to those whose name matches and whose sender is null or the posted object. Removal first marks
 * entries and then erases them, and a post walks a copy of the list, so a callback that removes
 * itself or others, or adds new observers, neither breaks the loop nor gets a removed entry
 * called. Entries added during a post are not in its copy and are first reached by the next post.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

ObserverToken NotificationCenter::addObserver(const void* owner, std::string name, const void* sender,
                                              Callback callback) {
  // Tokens start at 1 and only grow, so a token is not handed out twice by one center.
  const ObserverToken token = nextToken_++;
  observations_.push_back(std::make_shared<Observation>(
      Observation{token, owner, std::move(name), sender, std::move(callback), false}));
  return token;
}

namespace {

template <typename List, typename Predicate>
void removeWhere(List& list, Predicate matches) {
  // Marking first tells a post in progress to skip the observation; the entry itself (and the
  // callback it may be running) stays alive in that post's snapshot.
  for (auto& observation : list) {
    // Every match is marked, so removing by owner flags all of that owner's entries, not just the
    // first.
    if (matches(*observation)) observation->removed = true;
  }
  std::erase_if(list, [](const auto& observation) { return observation->removed; });
}

}  // namespace

void NotificationCenter::removeObserver(ObserverToken token) {
  removeWhere(observations_, [token](const auto& o) { return o.token == token; });
}

void NotificationCenter::removeObserver(const void* owner) {
  removeWhere(observations_, [owner](const auto& o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  removeWhere(observations_, [&](const auto& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::post(const std::string& name, const void* object, Json userInfo) {
  post(Notification{name, object, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
  // This copies the shared pointers, not the observations, so a removed flag set by a callback
  // midway through is seen by this loop.
  const auto snapshot = observations_;
  for (const auto& observation : snapshot) {
    if (observation->removed || observation->name != notification.name) continue;
    if (observation->sender != nullptr && observation->sender != notification.object) continue;
    auto callback = observation->callback;  // the observer may remove itself while running
    callback(notification);
  }
}

std::size_t NotificationCenter::observationCount() const { return observations_.size(); }

}  // namespace platform
