#pragma once
#include <string>

#include "platform/offerwall/OfferWallAdapter.h"

namespace ombrix {

// The Adwo network's adapter (type 263). An accepted present call reports nothing yet:
// the outcome comes with the client's login event.
class AdwoWallAdapter : public platform::OfferWallAdapter {
 public:
  static int wallNetworkType() { return 263; }

  void prepareWall() override;
  void openWall() override;
  void queryWallPoints() override;

  // Event 1: the client has finished presenting the wall.
  void loginSelector();
  // Event 2: the wall was closed.
  void dismissSelector();

  // The text of one of the client's last-error codes.
  static std::string errorCodeText(int code);
};

}  // namespace ombrix
