#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform {

// Key-value observation options, with the platform's values (new and old together are 3).
enum KeyValueObservingOptions : unsigned {
  KeyValueObservingOptionNew = 0x01,
  KeyValueObservingOptionOld = 0x02,
  KeyValueObservingOptionInitial = 0x04,  // accepted, not used by the app: no notice at registration
  KeyValueObservingOptionPrior = 0x08,
};

struct KeyValueChange {
  std::string keyPath;
  const void* object = nullptr;
  bool isPrior = false;  // the notice sent before the setter ran
  Json oldValue;         // null when absent or not asked for
  Json newValue;         // null when absent, not asked for, or in a prior notice
};

// An object whose setters announce each call to the observers of that key: a prior notice
// before the setter runs (to observers that asked for it) and a notice after it.
// Same re-entrancy rules as NotificationCenter.
class Observable {
 public:
  using Callback = std::function<void(const KeyValueChange&)>;

  Observable() = default;
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;
  virtual ~Observable() = default;

  ObserverToken addObserver(const void* observer, std::string keyPath, unsigned options, Callback callback);
  void removeObserver(const void* observer, const std::string& keyPath);
  void removeObserver(ObserverToken token);
  std::size_t observerCount(const std::string& keyPath) const;

 protected:
  void willChangeValueForKey(const std::string& key, const Json& oldValue);
  void didChangeValueForKey(const std::string& key, const Json& oldValue, const Json& newValue);

 private:
  struct Observation {
    ObserverToken token;
    const void* observer;
    std::string keyPath;
    unsigned options;
    Callback callback;
    bool removed = false;
  };
  void notify(const std::string& key, bool prior, const Json& oldValue, const Json& newValue);

  std::vector<std::shared_ptr<Observation>> observations_;
  ObserverToken nextToken_ = 1;
};

}  // namespace platform
