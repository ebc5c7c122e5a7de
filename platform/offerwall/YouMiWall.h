#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class NetworkWallScreen;

// The YouMi network's client: class operations only. Its wall shows by itself in the
// application's front (key) window; no controller is involved.
class YouMiWall {
 public:
  // Posted when the network grants fresh points; user info {"points": n}.
  static constexpr const char* freshPointsNotification = "YouMiPointsManagerFreshPointsNotification";
  static constexpr const char* freshPointsKey = "points";

  static void setUserId(std::optional<std::string> userId);
  static void setIsAppStore(bool isAppStore);
  static void launch(std::optional<std::string> appId, std::optional<std::string> appSecret);
  static void enableWall();
  static void enablePointsManager();
  // Shows the offers in the front window: `shown` runs once it is on screen, `dismissed`
  // when it closes, or at once when it could not show (not launched, no window).
  static void showOffers(bool rewarded, std::function<void()> shown, std::function<void()> dismissed);
  // Answered at once.
  static int remainingPoints();

  static const std::optional<std::string>& userId();
  static bool isAppStore();
  static bool isLaunched();
  static bool isWallEnabled();
  static bool isPointsManagerEnabled();
  static std::shared_ptr<NetworkWallScreen> wallScreen();

  // Tests: what the network answers.
  struct TestControls {
    int points = 0;
  };
  static TestControls& testControls();
  static void resetForTesting();
};

}  // namespace platform
