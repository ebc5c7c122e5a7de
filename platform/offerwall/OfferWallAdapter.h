#pragma once
#include <memory>

#include "platform/foundation/Json.h"
#include "platform/offerwall/OfferWallListener.h"
#include "platform/offerwall/OfferWallPointListener.h"
#include "platform/offerwall/OfferWallReportReceiver.h"

namespace platform {

class ViewController;

// The base of the per-network adapters the aggregation client drives. The client makes one
// adapter per network type for the process, initialises it at every opening of that type,
// prepares it once and opens it at every opening. The hooks of the base only log.
// Adapters live in shared pointers; the listeners are not owned.
class OfferWallAdapter : public std::enable_shared_from_this<OfferWallAdapter> {
 public:
  OfferWallAdapter() = default;
  OfferWallAdapter(const OfferWallAdapter&) = delete;
  OfferWallAdapter& operator=(const OfferWallAdapter&) = delete;
  virtual ~OfferWallAdapter() = default;

  // The network type an adapter class serves; each adapter hides this with its own.
  static int wallNetworkType();

  // Sets the three listeners and replaces the kept entry with a copy of `configure`.
  virtual void initWithConfigure(const Json& configure, std::weak_ptr<OfferWallReportReceiver> client,
                                 std::weak_ptr<OfferWallPointListener> pointListener,
                                 std::weak_ptr<OfferWallListener> wallListener);

  // Sets the network's client up; run once per adapter.
  virtual void prepareWall();
  // Opens the network's wall; run at every opening.
  virtual void openWall();
  virtual void queryWallPoints();
  virtual void spendWallPoints(int points);

  const Json& wallConfigure() const { return wallConfigure_; }
  std::shared_ptr<OfferWallReportReceiver> wallClient() const { return wallClient_.lock(); }
  std::shared_ptr<OfferWallPointListener> pointListener() const { return pointListener_.lock(); }
  std::shared_ptr<OfferWallListener> wallListener() const { return wallListener_.lock(); }

 protected:
  // The wall listener's controller, or nullptr when it is gone or has none.
  std::shared_ptr<ViewController> presentingController() const;
  // Reports to the wall client, when it is still there.
  void reportWallOpened() const;
  void reportWallFailed(const std::string& reason) const;
  void reportPoints(int points, int networkType) const;
  void reportPointsFailed(int networkType) const;
  void reportPointsSpent(int result) const;

  // A strong reference to the adapter as its most derived class.
  template <typename Self>
  std::shared_ptr<Self> self() {
    return std::static_pointer_cast<Self>(shared_from_this());
  }

 private:
  Json wallConfigure_;
  std::weak_ptr<OfferWallReportReceiver> wallClient_;
  std::weak_ptr<OfferWallPointListener> pointListener_;
  std::weak_ptr<OfferWallListener> wallListener_;
};

}  // namespace platform
