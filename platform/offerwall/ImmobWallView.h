#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/View.h"

namespace platform {

class ImmobWallView;
class NetworkWallScreen;
class ViewController;

// What the immob wall view tells and asks its delegate; answers come on the main run loop.
class ImmobWallViewDelegate {
 public:
  virtual ~ImmobWallViewDelegate() = default;
  // The controller to show the wall over.
  virtual std::shared_ptr<ViewController> immobViewController(ImmobWallView&) { return nullptr; }
  virtual void immobViewDidReceiveContent(ImmobWallView&) {}
  virtual void immobViewDidFail(ImmobWallView&, int /*errorCode*/) {}
  virtual void immobViewDidQueryScore(ImmobWallView&, int /*score*/, const std::optional<std::string>& /*message*/) {}
};

// The immob network's client: a wall view for one ad unit. `load` fetches the wall's
// content, `display` shows the wall over the controller the delegate gives.
class ImmobWallView : public View {
 public:
  explicit ImmobWallView(std::optional<std::string> adUnitId);

  std::string className() const override { return "ImmobWallView"; }

  const std::optional<std::string>& adUnitId() const { return adUnitId_; }
  const Json& userAttributes() const { return userAttributes_; }
  void setUserAttributes(Json attributes) { userAttributes_ = std::move(attributes); }
  void setDelegate(std::weak_ptr<ImmobWallViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The content arrives, or the view fails with a code, on a later turn of the run loop.
  void load();
  void display();
  // The score of `adUnitId` goes to the delegate on a later turn.
  void queryScore(const std::optional<std::string>& adUnitId);

  // The wall screen of the last display, if any.
  const std::shared_ptr<NetworkWallScreen>& wallScreen() const { return wallScreen_; }

  // Tests: what the network answers.
  struct TestControls {
    std::optional<int> loadErrorCode;  // set: every load fails with it
    int score = 0;
    std::optional<std::string> scoreMessage = "ok";
    int loads = 0;  // loads asked so far
  };
  static TestControls& testControls();
  static void resetForTesting();

 private:
  std::optional<std::string> adUnitId_;
  Json userAttributes_ = Json::object();
  std::weak_ptr<ImmobWallViewDelegate> delegate_;
  std::shared_ptr<NetworkWallScreen> wallScreen_;
};

}  // namespace platform
