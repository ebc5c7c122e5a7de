#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/offerwall/OfferWallDelegate.h"

namespace platform {

class OfferWallPointBook;

// The offer-wall aggregation client. A new client loads the service's configuration by
// itself (Settings' aggregation-service address) and tells its delegate once that it has
// one with entries; `showWalls` then hands over the usable entries in order; an entry is
// opened through the process's adapter for its network type.
//
// Dropping the client stops it at once: it sends nothing more to the delegate, answers
// controller requests with nothing and saves its point book. Main run loop only.
class OfferWallClient {
 public:
  // Error codes of the client's own failures (domain `errorDomain`).
  static constexpr const char* errorDomain = "OfferWallClient";
  enum ErrorCode : long long {
    NoConfiguration = 1,      // no configuration has been read yet
    NoUsableWall = 2,         // no entry has a registered adapter
    UnknownNetworkType = 3,   // the entry's type has no registered adapter
    ModeNotOffered = 4,       // the configuration asks for a mode the client does not offer
  };

  OfferWallClient(std::weak_ptr<OfferWallDelegate> delegate, std::string appKey);
  ~OfferWallClient();
  OfferWallClient(const OfferWallClient&) = delete;
  OfferWallClient& operator=(const OfferWallClient&) = delete;

  // Priority mode: answers before returning with wallListDidArrive (the entries whose type
  // has a registered adapter, in configuration order), or wallOpenDidFail when none.
  void showWalls();
  // Opens the wall of `configure` through its network's adapter; nullptr is ignored.
  void openWallForConfigure(const Json* configure);
  // Saves the point book; false when the write failed.
  bool savePoints();

  bool hasConfiguration() const;
  const OfferWallPointBook& pointBook() const;

 private:
  class Session;
  std::shared_ptr<Session> session_;
};

}  // namespace platform
