/*
 * Registers each network adapter class with the shared registry once per process, however often
 * and from however many threads it is called.
 */
#include "walls/OfferWallAdapterRegistration.h"

#include <mutex>

#include "platform/offerwall/OfferWallAdapterRegistry.h"
#include "walls/AdwoWallAdapter.h"
#include "walls/AppDriverWallAdapter.h"
#include "walls/DianRuWallAdapter.h"
#include "walls/DomobWallAdapter.h"
#include "walls/ImmobWallAdapter.h"
#include "walls/MiidiWallAdapter.h"
#include "walls/WapsWallAdapter.h"
#include "walls/YjfWallAdapter.h"
#include "walls/YouMiOfferWallAdapter.h"

namespace ombrix {

void registerOfferWallAdapters() {
  static std::once_flag registered;
  // std::call_once makes concurrent callers wait for the first one to finish; if a registration
  // throws, the flag stays unset and the next call runs the whole list again.
  std::call_once(registered, [] {
    auto& registry = platform::OfferWallAdapterRegistry::shared();
    registry.registerAdapterClass<YouMiOfferWallAdapter>();
    registry.registerAdapterClass<DomobWallAdapter>();
    registry.registerAdapterClass<ImmobWallAdapter>();
    registry.registerAdapterClass<MiidiWallAdapter>();
    registry.registerAdapterClass<WapsWallAdapter>();
    registry.registerAdapterClass<AdwoWallAdapter>();
    registry.registerAdapterClass<AppDriverWallAdapter>();
    registry.registerAdapterClass<DianRuWallAdapter>();
    registry.registerAdapterClass<YjfWallAdapter>();
  });
}

}  // namespace ombrix
