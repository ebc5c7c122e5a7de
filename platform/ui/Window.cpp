/*
 * Puts a root controller's view into the window as a subview that fills its bounds, and makes the
 * window key through the shared application. Key status is not stored here; it is read back from
 * the application each time.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewDescription.h"

namespace platform {

Window::Window() : Window(Application::mainScreenBounds()) {}

Window::Window(Rect frame) : View(frame) { isWindow_ = true; }

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  // Setting the same controller again does nothing, so its view is not removed and re-added and no
  // appearance calls repeat.
  if (controller == rootViewController_) return;
  if (rootViewController_ && rootViewController_->isViewLoaded()) {
    auto oldView = rootViewController_->view();
    if (oldView->superview().get() == this) oldView->removeFromSuperview();
  }
  rootViewController_ = std::move(controller);
  if (rootViewController_) {
    auto view = rootViewController_->view();
    view->setFrame(bounds());
    rootViewController_->beginAppearance(false);
    addSubview(view);
    rootViewController_->endAppearance(false);
  }
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

void Window::makeKeyWindow() {
  // shared_from_this requires the window to be owned by a shared_ptr already, which make()
  // ensures.
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  Application::sharedApplication().makeKey(self);
}

bool Window::isKeyWindow() const { return Application::sharedApplication().keyWindow().get() == this; }

void Window::describe(ViewDescription& description) const {
  if (isKeyWindow()) description.addWord("(key)");
}

}  // namespace platform
