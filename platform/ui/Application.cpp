/*
 * Implements the process-wide application: a single instance built on first use that forwards
 * lifecycle events to the delegate and then to the notification center, walks every window's
 * controllers on a memory warning, keeps the window list and key window, holds standing alerts,
 * records opened addresses and registered notification types, and clears it all for tests.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform {

Application& Application::sharedApplication() {
  static Application application;
  return application;
}

Rect Application::mainScreenBounds() {
  // A setting of 960 gives 568 points, and 480 or below gives 480.
  const int height = Settings::current().screenHeight;
  // Only the two phone sizes exist; anything else is the taller one's neighbour, the short one.
  return Rect(0, 0, 320, height > 480 ? 568 : 480);
}

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Json& launchOptions) {
  delegate_ = std::move(delegate);
  // The local copy keeps the delegate alive even if its callback replaces delegate_.
  if (auto keep = delegate_) keep->didFinishLaunching(*this, launchOptions);
  becomeActive();
}

void Application::becomeActive() {
  // Set before the callbacks, while resignActive clears it after them, so everyone told sees the
  // app as active.
  active_ = true;
  if (auto keep = delegate_) keep->didBecomeActive(*this);
  NotificationCenter::defaultCenter().post(didBecomeActiveNotification, this);
}

void Application::resignActive() {
  if (auto keep = delegate_) keep->willResignActive(*this);
  NotificationCenter::defaultCenter().post(willResignActiveNotification, this);
  active_ = false;
}

namespace {

void warnTree(const std::shared_ptr<ViewController>& controller, std::vector<const ViewController*>& seen) {
  // The seen list visits a controller once even when it is reachable as both a child and a
  // presented controller, and ends any cycle.
  if (!controller || std::find(seen.begin(), seen.end(), controller.get()) != seen.end()) return;
  seen.push_back(controller.get());
  controller->didReceiveMemoryWarning();
  // The loop runs over a local copy of the children, so changes to the controller's list during
  // the warnings do not disturb it.
  const auto children = controller->childViewControllers();
  for (const auto& child : children) warnTree(child, seen);
  warnTree(controller->presentedViewController(), seen);
}

}  // namespace

void Application::receiveMemoryWarning() {
  if (auto keep = delegate_) keep->didReceiveMemoryWarning(*this);
  std::vector<const ViewController*> seen;
  for (const auto& window : windows()) warnTree(window->rootViewController(), seen);
  NotificationCenter::defaultCenter().post(didReceiveMemoryWarningNotification, this);
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
  auto sorted = windows_;
  // Stable sorting keeps windows of equal level in the order they were added.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
  return sorted;
}

void Application::addWindow(const std::shared_ptr<Window>& window) {
  if (!window) return;
  // A null window and a window already listed are both ignored.
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void Application::makeKey(const std::shared_ptr<Window>& window) {
  addWindow(window);
  keyWindow_ = window;
}

void Application::removeWindow(const Window* window) {
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; }),
                 windows_.end());
  if (keyWindow_.lock().get() == window) {
    keyWindow_.reset();
    // When the key window goes, the most recently added remaining window becomes key, whatever its
    // level.
    if (!windows_.empty()) keyWindow_ = windows_.back();
  }
}

void Application::alertDidShow(const std::shared_ptr<AlertView>& alert) {
  if (alert && std::find(alerts_.begin(), alerts_.end(), alert) == alerts_.end()) alerts_.push_back(alert);
}

void Application::alertDidDismiss(const AlertView* alert) {
  alerts_.erase(std::remove_if(alerts_.begin(), alerts_.end(), [&](const auto& a) { return a.get() == alert; }),
                alerts_.end());
}

bool Application::canOpenURL(const std::string& url) const {
  const auto colon = url.find(':');
  // "tel:123" can open; ":x" and "x" cannot, as at least one character must come before the colon.
  return colon != std::string::npos && colon > 0;
}

bool Application::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  openedURLs_.push_back(url);
  SystemLog::log("Application", "open outside the app: " + url);
  return true;
}

// Even a mask of 0 counts as registered, which registeredNotificationTypes tells apart from never
// registering.
void Application::registerForRemoteNotificationTypes(unsigned types) { registeredTypes_ = types; }

void Application::deliverDeviceToken(const std::vector<std::uint8_t>& token) {
  if (auto keep = delegate_) keep->didRegisterForRemoteNotifications(*this, token);
}

void Application::deliverRegistrationFailure(const Error& error) {
  if (auto keep = delegate_) keep->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::deliverRemoteNotification(const Json& userInfo) {
  if (auto keep = delegate_) keep->didReceiveRemoteNotification(*this, userInfo);
}

// The animated flag is ignored.
void Application::setStatusBarHidden(bool hidden, bool) { statusBarHidden_ = hidden; }

void Application::reset() {
  delegate_.reset();
  windows_.clear();
  keyWindow_.reset();
  firstResponder_.reset();
  alerts_.clear();
  openedURLs_.clear();
  registeredTypes_.reset();
  statusBarHidden_ = false;
  networkActivityIndicatorVisible_ = false;
  active_ = false;
  badgeNumber_ = 0;
  // The keyboard's state is reset along with the application's.
  Keyboard::reset();
}

}  // namespace platform
