#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/offerwall/OfferWallDelegate.h"

namespace platform {
class OfferWallClient;
class ViewController;
}  // namespace platform

namespace ombrix {

// One wall entry of the aggregation service's configuration, kept exactly as the service
// gave it ("type", "key", "nname", ...).
using WallConfigure = platform::Json;
// Receives each ordered list of walls the aggregation client reports.
using AdWallListBlock = std::function<void(const std::vector<WallConfigure>& configures)>;
// Told the result of an opening: {"error": reason} and true on failure, nothing and false on
// success.
using AdWallOpenResultBlock = std::function<void(const std::optional<platform::Json>& result, bool failed)>;

// The app's one point of contact with the offer-wall aggregation client: starts it with
// the app's key, hands the ordered list of walls to the tasks tab, and opens the wall at
// the index the tasks tab sets. Walls are presented over the application's tab bar
// controller. Main thread only.
class OXAdWallManager : public platform::OfferWallDelegate, public std::enable_shared_from_this<OXAdWallManager> {
 public:
  using ScoreResultBlock = std::function<void(const platform::Json& result)>;
  using CloseBlock = std::function<void()>;

  // The single manager of the process, made on first use.
  static std::shared_ptr<OXAdWallManager> managerAdWall();

  // Use managerAdWall; a manager of its own is for tests, and must live in a shared pointer.
  OXAdWallManager();
  ~OXAdWallManager() override;

  // Keeps `block` for every later list; makes the aggregation client on the first call only.
  void initOfferWallResult(AdWallListBlock block);
  // Keeps `block` and always makes a new client; the previous one stops.
  void refreshAllWall(AdWallListBlock block);
  // Opens the wall at `configureIndex` when `type` is 1, once the server has issued a tid.
  void showAdWall(int type);
  // The same, keeping `result` and `hasClose` once the tid check has passed.
  void showAdWall(int type, AdWallOpenResultBlock result, CloseBlock hasClose);
  // Asks the aggregation client to save its point book.
  void savePoint();

  // Properties.
  std::int32_t configureIndex() const { return configureIndex_; }
  void setConfigureIndex(std::int32_t index) { configureIndex_ = index; }
  const AdWallOpenResultBlock& showAdWallResultBlock() const { return showAdWallResultBlock_; }
  void setShowAdWallResultBlock(AdWallOpenResultBlock block) { showAdWallResultBlock_ = std::move(block); }
  const ScoreResultBlock& queryScoreResultBlock() const { return queryScoreResultBlock_; }
  void setQueryScoreResultBlock(ScoreResultBlock block) { queryScoreResultBlock_ = std::move(block); }
  const ScoreResultBlock& consumeScoreResultBlock() const { return consumeScoreResultBlock_; }
  void setConsumeScoreResultBlock(ScoreResultBlock block) { consumeScoreResultBlock_ = std::move(block); }
  const ScoreResultBlock& addScoreResultBlock() const { return addScoreResultBlock_; }
  void setAddScoreResultBlock(ScoreResultBlock block) { addScoreResultBlock_ = std::move(block); }
  const AdWallListBlock& wallListBlock() const { return wallListBlock_; }
  void setWallListBlock(AdWallListBlock block) { wallListBlock_ = std::move(block); }
  const CloseBlock& closeBlock() const { return closeBlock_; }
  void setCloseBlock(CloseBlock block) { closeBlock_ = std::move(block); }
  const std::shared_ptr<platform::OfferWallClient>& offerWallClient() const { return offerWallClient_; }
  void setOfferWallClient(std::shared_ptr<platform::OfferWallClient> client);
  std::int32_t currentWalltype() const { return currentWalltype_; }
  void setCurrentWalltype(std::int32_t type) { currentWalltype_ = type; }
  // Absent until the first list.
  const std::optional<std::vector<WallConfigure>>& wallConfigures() const { return wallConfigures_; }
  void setWallConfigures(std::optional<std::vector<WallConfigure>> configures) {
    wallConfigures_ = std::move(configures);
  }

  // Answers to the aggregation client.
  std::shared_ptr<platform::ViewController> wallPresentingController() override;
  void wallConfigurationDidArrive() override;
  void wallListDidArrive(const std::vector<WallConfigure>& configures) override;
  void wallOpenDidFail(const platform::OfferWallFailure& reason) override;
  void wallDidOpen(const WallConfigure& configure) override;
  void wallConnectDidSucceed(const platform::Json& object) override;

 private:
  std::shared_ptr<platform::OfferWallClient> makeClient();
  // The tid check and the opening shared by both showAdWall forms, after the callbacks.
  void openWall(int type);

  std::int32_t configureIndex_ = 0;
  AdWallOpenResultBlock showAdWallResultBlock_;
  ScoreResultBlock queryScoreResultBlock_;
  ScoreResultBlock consumeScoreResultBlock_;
  ScoreResultBlock addScoreResultBlock_;
  AdWallListBlock wallListBlock_;
  CloseBlock closeBlock_;
  std::shared_ptr<platform::OfferWallClient> offerWallClient_;
  std::int32_t currentWalltype_ = 0;
  std::optional<std::vector<WallConfigure>> wallConfigures_;
};

}  // namespace ombrix
