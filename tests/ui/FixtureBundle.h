#pragma once
#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/ui/InterfaceLoader.h"

namespace platform::test {

// Points the main bundle at tests/ui/fixtures (its ui/ and images/) while it lives.
class FixtureBundle {
 public:
  FixtureBundle() : saved_(Bundle::mainBundle().resourcePath()) {
    Bundle::mainBundle().setResourcePath(OMBRIX_UI_FIXTURES);
    InterfaceLoader::clearCache();
  }
  ~FixtureBundle() {
    Bundle::mainBundle().setResourcePath(saved_);
    InterfaceLoader::clearCache();
  }
  FixtureBundle(const FixtureBundle&) = delete;
  FixtureBundle& operator=(const FixtureBundle&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace platform::test
