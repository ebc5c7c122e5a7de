#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/offerwall/OfferWallConfiguration.h"

namespace platform {

// Fetches the aggregation service's configuration: over HTTP from the service (the app's
// key goes in the request body, never in the address) or from a file:// address. A
// configuration read from the source is kept as the saved copy in Library/Caches/; when
// the source cannot be reached or gives no configuration, the saved copy stands in.
class OfferWallConfigurationLoader {
 public:
  enum class Source { Service, SavedCopy, None };
  using Completion = std::function<void(std::optional<OfferWallConfiguration>, Source)>;

  // Starts loading from `url`; `completion` runs once on the main run loop, never before
  // load returns.
  static void load(const std::string& url, const std::string& appKey, Completion completion);

  static std::filesystem::path savedCopyFile();

 private:
  static void fetchFromService(const std::string& url, const std::string& appKey, Completion completion);
  static void finishWithDocument(const Json& document, const std::string& text, const std::string& where,
                                 const Completion& completion);
  static void finishWithText(const std::optional<std::string>& text, const std::string& where,
                             const Completion& completion);
  static void finishWithSavedCopy(const std::string& why, const Completion& completion);
};

}  // namespace platform
