/*
 * Declares an adapter that is also the delegate of the wall controller it owns, so the
 * controller's load and points results arrive on the same object that reports them to the
 * listeners.
 */
#pragma once
#include <memory>

#include "platform/offerwall/DomobWallController.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The Domob network's adapter (type 229): one Domob wall controller, made when the adapter
// is prepared, presents every opening.
class DomobWallAdapter : public platform::OfferWallAdapter, public platform::DomobWallControllerDelegate {
 public:
  static int wallNetworkType() { return 229; }

  // Clears the controller's delegate, since the controller is held by a shared pointer and can
  // outlive the adapter.
  ~DomobWallAdapter() override;

  void initWithConfigure(const platform::Json& configure, std::weak_ptr<platform::OfferWallReportReceiver> client,
                         std::weak_ptr<platform::OfferWallPointListener> pointListener,
                         std::weak_ptr<platform::OfferWallListener> wallListener) override;
  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;

  // Empty until prepareWall has run; a caller must check it before use.
  const std::shared_ptr<platform::DomobWallController>& wallController() const { return wallController_; }

  void domobWallDidFinishLoading(platform::DomobWallController&) override;
  void domobWallDidFailLoading(platform::DomobWallController&, const platform::Error& error) override;
  void domobWallDidCheckPoints(platform::DomobWallController&, int totalPoints, int consumedPoints) override;
  void domobWallDidFailCheckingPoints(platform::DomobWallController&, const platform::Error& error) override;

 private:
  // Replaced on each prepareWall; the destructor detaches only the current one.
  std::shared_ptr<platform::DomobWallController> wallController_;
};

}  // namespace ombrix
