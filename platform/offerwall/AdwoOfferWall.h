#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class NetworkWallScreen;
class ViewController;

// The Adwo network's client: class operations only. Event 1 follows a present call the
// client accepted, once the wall is on screen; event 2 follows the wall's closing. Each
// event goes to the operation set for it, while its object lives. Failures leave a code
// (0 to 21) readable as the last error.
class AdwoOfferWall {
 public:
  enum Event { EventLogin = 1, EventDismiss = 2 };
  enum ErrorCode {
    Successful = 0,
    NotInitialized = 4,
    InvalidEventFlag = 7,
    NotReadyForShow = 12,
    NotEnoughPoints = 20,
    ConsumptionNotAvailable = 21,
  };

  // False (last error 7) for an event other than 1 and 2.
  static bool setEventTarget(int event, std::weak_ptr<void> object, std::function<void()> operation);
  static void setKeywords(std::vector<std::string> keywords);
  static const std::vector<std::string>& keywords();
  // Shows the wall over `controller`; NO when the client refuses (last error tells why):
  // a publish id that is not 32 characters, no controller, or a wall already showing.
  static bool presentWall(const std::shared_ptr<ViewController>& controller, const std::string& publishId);
  static int lastErrorCode();
  // Spends `amount` points; answers with the points left in `currentPoints`. 0 reads them.
  static bool consumePoints(int amount, int& currentPoints);

  static std::shared_ptr<NetworkWallScreen> wallScreen();

  // Tests: what the network answers.
  struct TestControls {
    std::optional<int> refusePresentCode;  // set: present calls answer NO with this code
    int loginErrorCode = 0;                // the last error when event 1 comes
    std::optional<int> refuseConsumeCode;  // set: consume calls answer NO with this code
    int points = 0;
  };
  static TestControls& testControls();
  static void resetForTesting();
};

}  // namespace platform
