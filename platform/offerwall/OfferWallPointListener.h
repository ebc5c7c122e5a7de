#pragma once

namespace platform {

// Hears the answers of the adapters' points queries and spends.
class OfferWallPointListener {
 public:
  virtual ~OfferWallPointListener() = default;
  virtual void reportPoints(int points, int networkType) = 0;
  virtual void reportPointsFailed(int networkType) = 0;
  virtual void reportPointsSpent(int result) = 0;
};

}  // namespace platform
