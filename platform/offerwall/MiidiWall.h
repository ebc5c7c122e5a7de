#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace platform {

class NetworkWallScreen;
class ViewController;

// What the Miidi client tells its delegates, on the main run loop.
class MiidiWallDelegate {
 public:
  virtual ~MiidiWallDelegate() = default;
  virtual void miidiWallStateDidArrive(bool /*on*/) {}
  virtual void miidiWallStateRequestDidFail() {}
  virtual void miidiOffersDidArrive() {}
  virtual void miidiOffersDidFail(const Error&) {}
  virtual void miidiWallDidShow() {}
  virtual void miidiWallDidDismiss() {}
  virtual void miidiPointsDidArrive(int /*points*/, const std::string& /*pointName*/) {}
  virtual void miidiPointsRequestDidFail() {}
  virtual void miidiSpendPointsDidSucceed(int /*totalPoints*/) {}
  virtual void miidiSpendPointsDidFail() {}
};

// The Miidi network's client: class operations only.
class MiidiWall {
 public:
  static constexpr const char* errorDomain = "MiidiErrorDomain";

  static void setPublisher(std::optional<std::string> publisherId, std::optional<std::string> appSecret,
                           bool testMode);
  // The wall's on/off state goes to `delegate`.
  static void requestWallState(std::weak_ptr<MiidiWallDelegate> delegate);
  static void setUserParameter(std::optional<std::string> userParameter);
  // Fetches the offers and shows them over `controller`: the delegate hears that they
  // arrived and were shown, or that they failed; later that the wall was dismissed.
  static void showOffers(const std::shared_ptr<ViewController>& controller, std::weak_ptr<MiidiWallDelegate> delegate);
  static void requestPoints(std::weak_ptr<MiidiWallDelegate> delegate);

  static const std::optional<std::string>& publisherId();
  static const std::optional<std::string>& appSecret();
  static bool testMode();
  static const std::optional<std::string>& userParameter();
  static std::shared_ptr<NetworkWallScreen> wallScreen();

  // Tests: what the network answers.
  struct TestControls {
    std::optional<bool> wallState = true;         // none: the state request fails
    std::optional<std::string> offersFailure;     // set: the offers fail with this description
    int points = 0;
    std::string pointName = "points";
    bool pointsRequestFails = false;
  };
  static TestControls& testControls();
  static void resetForTesting();
};

}  // namespace platform
