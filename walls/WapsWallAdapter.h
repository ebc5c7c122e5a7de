#pragma once
#include "platform/foundation/NotificationCenter.h"
#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The Waps network's adapter (type 258). The Waps client speaks through notifications,
// which the adapter observes from its preparation on; of the points notifications it
// passes on only the first answer to its own query, and ignores the fetches the client
// makes by itself.
// An opening is reported when the wall shows: at once when the client is connected, when
// the connection succeeds for an opening asked for while connecting, and as a failure
// when there is no connection to show it on.
class WapsWallAdapter : public platform::OfferWallAdapter {
 public:
  static int wallNetworkType() { return 258; }

  ~WapsWallAdapter() override;

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;

  // YES while no points query waits for its answer.
  bool ifReturnResult() const { return ifReturnResult_; }

  void onConnectSuccess(const platform::Notification& notification);
  void onConnectFailed(const platform::Notification& notification);
  void onPointsArrived(const platform::Notification& notification);
  void onPointsFailed(const platform::Notification& notification);
  void onOfferClosed(const platform::Notification& notification);

 private:
  bool ifReturnResult_ = false;
  // Openings asked for while the client was connecting, not reported yet.
  int openingsWaiting_ = 0;
};

}  // namespace ombrix
