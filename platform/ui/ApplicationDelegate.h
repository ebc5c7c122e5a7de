#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

namespace platform {

class Application;
class Window;

// What the application tells its delegate. Every operation is optional.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  // Launch; `launchOptions` is null for an ordinary start. The answer is not used.
  virtual bool didFinishLaunching(Application&, const Json& /*launchOptions*/) { return true; }
  virtual void didBecomeActive(Application&) {}
  virtual void willResignActive(Application&) {}
  virtual void didEnterBackground(Application&) {}
  virtual void willEnterForeground(Application&) {}
  virtual void willTerminate(Application&) {}
  virtual void didReceiveMemoryWarning(Application&) {}

  // Remote notifications: the device token's bytes, a failed registration, a notification
  // arriving while the app runs (its dictionary, "aps" and the rest).
  virtual void didRegisterForRemoteNotifications(Application&, const std::vector<std::uint8_t>& /*deviceToken*/) {}
  virtual void didFailToRegisterForRemoteNotifications(Application&, const Error&) {}
  virtual void didReceiveRemoteNotification(Application&, const Json& /*userInfo*/) {}

  // The app's main window, when the delegate keeps one.
  virtual std::shared_ptr<Window> window() const { return nullptr; }
};

}  // namespace platform
