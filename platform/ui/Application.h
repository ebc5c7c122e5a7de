#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Geometry.h"

namespace platform {

class AlertView;
class Responder;
class Window;

// Remote-notification types (a mask).
enum RemoteNotificationType : unsigned {
  RemoteNotificationTypeNone = 0,
  RemoteNotificationTypeBadge = 1,
  RemoteNotificationTypeSound = 2,
  RemoteNotificationTypeAlert = 4,
};

// The one application of the process: its delegate, its windows and key window, the first
// responder, the standing alerts, and what the app asked of the system (addresses opened,
// notification types registered, status bar).
class Application {
 public:
  static constexpr const char* didBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
  static constexpr const char* willResignActiveNotification = "UIApplicationWillResignActiveNotification";
  static constexpr const char* didReceiveMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";

  static Application& sharedApplication();

  // The screen: 320 points wide, as tall as the screen-height setting.
  static Rect mainScreenBounds();

  const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  // Starts the app: tells the delegate it has launched, then makes the app active.
  void launch(std::shared_ptr<ApplicationDelegate> delegate, const Json& launchOptions = nullptr);
  // Posts the did-become-active notification after telling the delegate.
  void becomeActive();
  void resignActive();
  bool isActive() const { return active_; }
  // A memory warning: the delegate, then every controller of every window (the root's
  // children and what they present, parents first), then the notification.
  void receiveMemoryWarning();

  // Windows.
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  // Visible windows in the order they were made visible, lowest level first.
  std::vector<std::shared_ptr<Window>> windows() const;
  void makeKey(const std::shared_ptr<Window>& window);
  void addWindow(const std::shared_ptr<Window>& window);
  void removeWindow(const Window* window);

  // The responder holding the keyboard focus, if any.
  std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
  void setFirstResponder(const std::shared_ptr<Responder>& responder) { firstResponder_ = responder; }

  // Alerts shown and not yet dismissed, the first shown first.
  std::vector<std::shared_ptr<AlertView>> standingAlerts() const { return alerts_; }
  void alertDidShow(const std::shared_ptr<AlertView>& alert);
  void alertDidDismiss(const AlertView* alert);

  // Opening an address outside the app is recorded, not done.
  bool canOpenURL(const std::string& url) const;
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // Remote notifications: registration records the types; a test or the shell delivers the
  // outcome with the deliver operations.
  void registerForRemoteNotificationTypes(unsigned types);
  std::optional<unsigned> registeredNotificationTypes() const { return registeredTypes_; }
  void deliverDeviceToken(const std::vector<std::uint8_t>& token);
  void deliverRegistrationFailure(const Error& error);
  void deliverRemoteNotification(const Json& userInfo);

  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden, bool animated = false);
  // The status bar's spinner that tells the user the network is in use.
  bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
  void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }
  int applicationIconBadgeNumber() const { return badgeNumber_; }
  void setApplicationIconBadgeNumber(int number) { badgeNumber_ = number; }

  // Tests: forget the delegate, windows, alerts and records.
  void reset();

 private:
  Application() = default;

  std::shared_ptr<ApplicationDelegate> delegate_;
  std::vector<std::shared_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  std::weak_ptr<Responder> firstResponder_;
  std::vector<std::shared_ptr<AlertView>> alerts_;
  std::vector<std::string> openedURLs_;
  std::optional<unsigned> registeredTypes_;
  bool statusBarHidden_ = false;
  bool networkActivityIndicatorVisible_ = false;
  bool active_ = false;
  int badgeNumber_ = 0;
};

}  // namespace platform
