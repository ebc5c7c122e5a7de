#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace platform {

class DomobWallController;
class NetworkWallScreen;
class ViewController;

// What the Domob wall controller tells its delegate, on the main run loop.
class DomobWallControllerDelegate {
 public:
  virtual ~DomobWallControllerDelegate() = default;
  virtual void domobWallDidStartLoading(DomobWallController&) {}
  virtual void domobWallDidFinishLoading(DomobWallController&) {}
  virtual void domobWallDidFailLoading(DomobWallController&, const Error&) {}
  virtual void domobWallDidClose(DomobWallController&) {}
  virtual void domobWallDidCheckPoints(DomobWallController&, int /*totalPoints*/, int /*consumedPoints*/) {}
  virtual void domobWallDidFailCheckingPoints(DomobWallController&, const Error&) {}
  virtual void domobWallDidConsumePoints(DomobWallController&, int /*consumed*/, int /*totalConsumed*/) {}
  virtual void domobWallDidFailConsumingPoints(DomobWallController&, const Error&) {}
};

// The Domob network's client: a wall controller for one publisher and user. Presenting it
// loads the wall and shows it over the given controller.
class DomobWallController : public std::enable_shared_from_this<DomobWallController> {
 public:
  static constexpr const char* errorDomain = "DomobErrorDomain";

  DomobWallController(std::optional<std::string> publisherId, std::optional<std::string> userId);

  const std::optional<std::string>& publisherId() const { return publisherId_; }
  const std::optional<std::string>& userId() const { return userId_; }
  std::shared_ptr<DomobWallControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<DomobWallControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Loading starts at once; it finishes (the wall shows) or fails on a later turn.
  void presentOver(const std::shared_ptr<ViewController>& controller);
  // The total and consumed points come to the delegate on a later turn.
  void checkPointsOnline();

  const std::shared_ptr<NetworkWallScreen>& wallScreen() const { return wallScreen_; }

  // Tests: what the network answers.
  struct TestControls {
    std::optional<std::string> loadingFailure;  // set: loading fails with this description
    int totalPoints = 0;
    int consumedPoints = 0;
    bool pointsCheckFails = false;
  };
  static TestControls& testControls();
  static void resetForTesting();

 private:
  std::optional<std::string> publisherId_;
  std::optional<std::string> userId_;
  std::weak_ptr<DomobWallControllerDelegate> delegate_;
  std::shared_ptr<NetworkWallScreen> wallScreen_;
};

}  // namespace platform
