#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace platform {

class AppDriverWallController;
class NetworkWallScreen;
class ViewController;

// What an AppDriver wall controller tells its delegate, on the main run loop.
class AppDriverWallControllerDelegate {
 public:
  virtual ~AppDriverWallControllerDelegate() = default;
  virtual void appDriverScoreDidArrive(AppDriverWallController&, double /*score*/) {}
  virtual void appDriverScoreQueryDidFail(AppDriverWallController&, const Error&) {}
};

// The site, media and user an AppDriver wall is for.
struct AppDriverSite {
  std::optional<std::string> siteId;
  std::optional<std::string> siteKey;
  std::optional<std::string> mediaId;
  std::optional<std::string> userIdentifier;
};

// An AppDriver wall controller: answers score queries for its site and user.
class AppDriverWallController : public std::enable_shared_from_this<AppDriverWallController> {
 public:
  AppDriverWallController(AppDriverSite site, bool sandbox, bool reward,
                          std::weak_ptr<AppDriverWallControllerDelegate> delegate);

  const AppDriverSite& site() const { return site_; }
  bool sandbox() const { return sandbox_; }
  bool reward() const { return reward_; }
  // The score comes to the delegate on a later turn.
  void queryScore();

 private:
  AppDriverSite site_;
  bool sandbox_;
  bool reward_;
  std::weak_ptr<AppDriverWallControllerDelegate> delegate_;
};

// The AppDriver network's client: makes wall controllers and shows the wall.
class AppDriverWall {
 public:
  static constexpr const char* errorDomain = "AppDriverErrorDomain";

  static std::shared_ptr<AppDriverWallController> makeWallController(
      AppDriverSite site, bool sandbox, bool reward, std::weak_ptr<AppDriverWallControllerDelegate> delegate);
  static void showWall(const std::shared_ptr<ViewController>& controller, const AppDriverSite& site, bool reward,
                       bool sandbox);

  static std::shared_ptr<NetworkWallScreen> wallScreen();
  // The site, reward and sandbox flags of the last show call.
  struct ShowCall {
    AppDriverSite site;
    bool reward = false;
    bool sandbox = false;
  };
  static const std::optional<ShowCall>& lastShowCall();

  // Tests: what the network answers.
  struct TestControls {
    double score = 0;
    bool scoreQueryFails = false;
  };
  static TestControls& testControls();
  static void resetForTesting();
};

}  // namespace platform
