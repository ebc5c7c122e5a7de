/*
 * Holds key-value observers per key path and notifies them around a change. willChangeValueForKey
 * sends a prior notice only to observers whose options include the prior bit, and
 * didChangeValueForKey sends the after notice to every observer of the key. Removal and delivery
 * use the same mark-then-erase and snapshot scheme as the notification center, so callbacks may
 * add or remove observers while a notice is being delivered.
 */
#include "platform/foundation/Observable.h"

namespace platform {

ObserverToken Observable::addObserver(const void* observer, std::string keyPath, unsigned options,
                                      Callback callback) {
  const ObserverToken token = nextToken_++;
  observations_.push_back(std::make_shared<Observation>(
      Observation{token, observer, std::move(keyPath), options, std::move(callback), false}));
  return token;
}

void Observable::removeObserver(const void* observer, const std::string& keyPath) {
  for (auto& o : observations_) {
    if (o->observer == observer && o->keyPath == keyPath) o->removed = true;
  }
  // Erased at once, so observerCount never counts a removed observation.
  std::erase_if(observations_, [](const auto& o) { return o->removed; });
}

void Observable::removeObserver(ObserverToken token) {
  for (auto& o : observations_) {
    if (o->token == token) o->removed = true;
  }
  std::erase_if(observations_, [](const auto& o) { return o->removed; });
}

std::size_t Observable::observerCount(const std::string& keyPath) const {
  std::size_t count = 0;
  for (const auto& o : observations_) count += o->keyPath == keyPath ? 1 : 0;
  return count;
}

void Observable::willChangeValueForKey(const std::string& key, const Json& oldValue) {
  notify(key, true, oldValue, nullptr);
}

void Observable::didChangeValueForKey(const std::string& key, const Json& oldValue, const Json& newValue) {
  notify(key, false, oldValue, newValue);
}

void Observable::notify(const std::string& key, bool prior, const Json& oldValue, const Json& newValue) {
  // A copy of the pointers: a flag set by a callback during delivery still stops later entries of
  // this loop.
  const auto snapshot = observations_;
  for (const auto& o : snapshot) {
    if (o->removed || o->keyPath != key) continue;
    if (prior && (o->options & KeyValueObservingOptionPrior) == 0) continue;
    KeyValueChange change;
    change.keyPath = key;
    change.object = this;
    change.isPrior = prior;
    // The old value goes to any observer that asked for it, in prior and after notices alike; the
    // new value only after the change, so with options 3 a prior notice carries the old value and
    // a null new one.
    if (o->options & KeyValueObservingOptionOld) change.oldValue = oldValue;
    if (!prior && (o->options & KeyValueObservingOptionNew)) change.newValue = newValue;
    auto callback = o->callback;
    callback(change);
  }
}

}  // namespace platform
