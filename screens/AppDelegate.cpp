#include "screens/AppDelegate.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace ombrix {

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  return std::dynamic_pointer_cast<AppDelegate>(platform::Application::sharedApplication().delegate());
}

}  // namespace ombrix
