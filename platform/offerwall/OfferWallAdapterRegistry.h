#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/offerwall/OfferWallAdapter.h"

namespace platform {

// The adapter classes by network type, and the one adapter object per network type that
// the process keeps once a wall of that type has been opened. Registration is explicit:
// whoever links adapters registers them before making the first client, so that no
// linker can drop an adapter by leaving its object file out.
class OfferWallAdapterRegistry {
 public:
  using Factory = std::function<std::shared_ptr<OfferWallAdapter>()>;

  static OfferWallAdapterRegistry& shared();

  template <typename Adapter>
  void registerAdapterClass() {
    registerAdapter(Adapter::wallNetworkType(), [] { return std::make_shared<Adapter>(); });
  }
  // Files `factory` under `networkType`; a later registration of the type replaces it
  // (an adapter object already made stays).
  void registerAdapter(int networkType, Factory factory);
  bool isRegistered(int networkType) const;

  struct Adapter {
    std::shared_ptr<OfferWallAdapter> adapter;  // nullptr: no class for the type
    bool isNew = false;                         // made by this call
  };
  // The process's adapter for `networkType`, made on the first call for that type.
  Adapter adapterForType(int networkType);

  // Tests: forgets the adapter objects made so far (the classes stay registered).
  void forgetAdaptersForTesting();

 private:
  mutable std::mutex mutex_;
  std::map<int, Factory> factories_;
  std::map<int, std::shared_ptr<OfferWallAdapter>> adapters_;
};

}  // namespace platform
