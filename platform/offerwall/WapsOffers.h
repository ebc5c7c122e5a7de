#pragma once
#include <memory>
#include <optional>
#include <string>

namespace platform {

class NetworkWallScreen;
class ViewController;

// The Waps network's client: class operations, and five notifications on the default
// notification centre (posted on the main run loop) instead of a delegate. After a
// successful connect and after its wall closes, the client fetches the points by itself.
// The connection completes on a later turn; offers asked for meanwhile are shown as soon
// as it succeeds, and dropped when it fails (the connection-failed notification tells).
class WapsOffers {
 public:
  static constexpr const char* connectSuccessNotification = "WapsConnectSuccessNotification";
  static constexpr const char* connectFailedNotification = "WapsConnectFailedNotification";
  // Its object is the Points value below, valid while the notification is delivered.
  static constexpr const char* pointsArrivedNotification = "WapsGetPointsSuccessNotification";
  static constexpr const char* pointsFailedNotification = "WapsGetPointsFailedNotification";
  static constexpr const char* offersClosedNotification = "WapsOffersClosedNotification";

  struct Points {
    int points = 0;
    std::string name;
  };

  static void connect(std::optional<std::string> appId, std::optional<std::string> channelId,
                      std::optional<std::string> userId);
  static void showOffers(const std::shared_ptr<ViewController>& controller);
  static void fetchPoints();

  static bool isConnected();
  // Between a connect and its outcome.
  static bool isConnecting();
  static const std::optional<std::string>& appId();
  static const std::optional<std::string>& channelId();
  static const std::optional<std::string>& userId();
  static std::shared_ptr<NetworkWallScreen> wallScreen();

  // Tests: what the network answers.
  struct TestControls {
    bool connectFails = false;
    int points = 0;
    bool pointsFail = false;
  };
  static TestControls& testControls();
  static void resetForTesting();
};

}  // namespace platform
