#include "platform/offerwall/OfferWallAdapterRegistry.h"

#include <utility>

namespace platform {

OfferWallAdapterRegistry& OfferWallAdapterRegistry::shared() {
  // Never destroyed: the adapters live to the very end of the process, and tearing them
  // down among the other statics could reach services already gone.
  static auto* registry = new OfferWallAdapterRegistry;
  return *registry;
}

void OfferWallAdapterRegistry::registerAdapter(int networkType, Factory factory) {
  if (!factory) return;
  std::lock_guard lock(mutex_);
  factories_[networkType] = std::move(factory);
}

bool OfferWallAdapterRegistry::isRegistered(int networkType) const {
  std::lock_guard lock(mutex_);
  return factories_.contains(networkType);
}

OfferWallAdapterRegistry::Adapter OfferWallAdapterRegistry::adapterForType(int networkType) {
  Factory factory;
  {
    std::lock_guard lock(mutex_);
    if (const auto kept = adapters_.find(networkType); kept != adapters_.end()) return {kept->second, false};
    const auto found = factories_.find(networkType);
    if (found == factories_.end()) return {};
    factory = found->second;
  }
  // Made outside the lock: an adapter's constructor may well look at the registry.
  auto adapter = factory();
  if (!adapter) return {};
  std::lock_guard lock(mutex_);
  const auto [kept, inserted] = adapters_.emplace(networkType, adapter);
  return {kept->second, inserted};
}

void OfferWallAdapterRegistry::forgetAdaptersForTesting() {
  std::map<int, std::shared_ptr<OfferWallAdapter>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(adapters_);
  }
}

}  // namespace platform
