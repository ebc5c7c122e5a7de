#pragma once
#include <filesystem>
#include <map>
#include <optional>

#include "platform/offerwall/OfferWallPointListener.h"

namespace platform {

// The client's record of what the networks answered to points queries and spends: the
// last points per network type. Kept in Library/Caches/ when saved, and read back when a
// book is made, so it outlives a client and a restart.
class OfferWallPointBook : public OfferWallPointListener {
 public:
  OfferWallPointBook();
  explicit OfferWallPointBook(std::filesystem::path file);

  static std::filesystem::path defaultFile();

  void reportPoints(int points, int networkType) override;
  void reportPointsFailed(int networkType) override;
  void reportPointsSpent(int result) override;

  // The last points the network of `networkType` reported, if any.
  std::optional<int> pointsForNetworkType(int networkType) const;
  std::optional<int> lastSpendResult() const { return lastSpendResult_; }
  const std::filesystem::path& file() const { return file_; }

  // Writes the book to its file; false (logged) when that failed.
  bool save() const;

 private:
  void load();

  std::filesystem::path file_;
  std::map<int, int> points_;
  std::optional<int> lastSpendResult_;
};

}  // namespace platform
