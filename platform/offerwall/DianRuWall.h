#pragma once
#include <memory>
#include <optional>
#include <string>

namespace platform {

class NetworkWallScreen;
class ViewController;

// What the DianRu client asks and tells its delegate (on the main run loop).
class DianRuWallDelegate {
 public:
  virtual ~DianRuWallDelegate() = default;
  virtual std::optional<std::string> dianRuApplicationKey() = 0;
  virtual std::optional<std::string> dianRuUserId() = 0;
  virtual std::string dianRuDeviceClass() = 0;
  // The remaining points, or -1 when the query failed.
  virtual void dianRuScoreResult(int /*result*/) {}
  // The points left after a spend, or -1 when it failed.
  virtual void dianRuSpendResult(int /*result*/) {}
};

// The DianRu network's client: class operations only. It asks its delegate for the
// application key, the user id and the device class whenever it needs them.
class DianRuWall {
 public:
  static void start(std::weak_ptr<DianRuWallDelegate> delegate);
  static void showWall(const std::shared_ptr<ViewController>& controller);
  static void fetchRemainingPoints();
  static void spendPoints(int amount);

  static std::shared_ptr<NetworkWallScreen> wallScreen();
  // What the delegate answered the last time it was asked.
  struct Asked {
    std::optional<std::string> applicationKey;
    std::optional<std::string> userId;
    std::string deviceClass;
  };
  static const Asked& lastAsked();

  // Tests: what the network answers.
  struct TestControls {
    int points = 0;
    bool queryFails = false;
  };
  static TestControls& testControls();
  static void resetForTesting();
};

}  // namespace platform
