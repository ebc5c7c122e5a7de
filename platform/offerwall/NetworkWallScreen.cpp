/*
 * Builds and drives the wall screen each network client shows. loadView lays out a white
 * full-screen root with a title, the user id and a Close button; the label and button accessors
 * call view() first so that this layout exists. The screen is either presented modally or added
 * straight to a window. isShowing covers both ways, and the presenters and close use it, so a
 * screen is shown at most once at a time.
 */
#include "platform/offerwall/NetworkWallScreen.h"

#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace platform {

NetworkWallScreen::NetworkWallScreen(std::string networkName, std::optional<std::string> userId)
    : networkName_(std::move(networkName)), userId_(std::move(userId)) {}

void NetworkWallScreen::loadView() {
  const Rect bounds = Application::mainScreenBounds();
  auto root = View::make(bounds);
  root->setBackgroundColor(Color::white());

  titleLabel_ = Label::make(Rect(0, 40, bounds.size.width, 30));
  titleLabel_->setText(networkName_ + " offer wall");
  titleLabel_->setFont(Font::boldSystemFont(18));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  root->addSubview(titleLabel_);

  userLabel_ = Label::make(Rect(0, 80, bounds.size.width, 24));
  userLabel_->setText("user id: " + userId_.value_or("(none)"));
  userLabel_->setTextAlignment(TextAlignment::Center);
  root->addSubview(userLabel_);

  closeButton_ = Button::make(ButtonType::RoundedRect, Rect(bounds.size.width - 80, 0, 80, 40));
  closeButton_->setTitle("Close");
  // Weak capture: the button is held by the screen, so a strong capture in its handler would keep
  // the screen alive.
  std::weak_ptr<ViewController> weak = shared_from_this();
  closeButton_->addTarget(ControlEventTouchUpInside, [weak](Control&) {
    if (const auto screen = std::static_pointer_cast<NetworkWallScreen>(weak.lock())) screen->close();
  });
  root->addSubview(closeButton_);
  // Held weakly so that isShowing can later check whether the root sits in a window without
  // keeping the view alive.
  rootView_ = root;
  setView(root);
}

std::shared_ptr<Label> NetworkWallScreen::titleLabel() {
  view();
  return titleLabel_;
}

std::shared_ptr<Label> NetworkWallScreen::userLabel() {
  view();
  return userLabel_;
}

std::shared_ptr<Button> NetworkWallScreen::closeButton() {
  view();
  return closeButton_;
}

bool NetworkWallScreen::isShowing() const {
  // Window mode is detected by the root having a superview; isViewLoaded is checked first so the
  // test never loads the view.
  return presentingViewController() != nullptr || (isViewLoaded() && rootView_.lock() && rootView_.lock()->superview() != nullptr);
}

bool NetworkWallScreen::presentOver(const std::shared_ptr<ViewController>& controller, bool animated) {
  if (!controller || isShowing()) return false;
  const auto self = shared_from_this();
  controller->presentViewController(self, animated);
  // Success is read back from the controller instead of assumed, so a refused presentation returns
  // false.
  return controller->presentedViewController() == self;
}

bool NetworkWallScreen::showInWindow(const std::shared_ptr<Window>& window) {
  if (!window || isShowing()) return false;
  const auto root = view();
  root->setFrame(window->bounds());
  // The appearance calls bracket addSubview, giving the window path the same notifications a
  // presentation sends.
  beginAppearance(true);
  window->addSubview(root);
  endAppearance(true);
  return true;
}

void NetworkWallScreen::close() {
  if (!isShowing()) return;
  // Holds the screen alive until close ends, so dismissing or removing its view cannot free it
  // midway.
  const auto self = shared_from_this();
  if (presentingViewController()) {
    dismissViewController(true);
  } else {
    beginDisappearance(true);
    view()->removeFromSuperview();
    endDisappearance(true);
  }
  // exchange clears the callback before running it, so it runs at most once even if it closes the
  // screen again.
  if (auto onClose = std::exchange(onClose_, nullptr)) onClose();
}

}  // namespace platform
