/*
 * Installs the navigation-bar drawing first, then registers each shared widget class under its
 * name and its base class's name in the interface registry; the check-box button's delegate outlet
 * is bound to its setter.
 */
#include "screens/WidgetClasses.h"

#include "platform/ui/InterfaceRegistry.h"
#include "screens/BasicCell.h"
#include "screens/CheckBoxButton.h"
#include "screens/MaskView.h"
#include "screens/MyCustomNavBar.h"
#include "screens/PullRefreshViewController.h"

namespace ombrix {

void registerWidgetClasses() {
  installCustomNavBarDrawing();
  auto& registry = platform::InterfaceRegistry::shared();

  registry.registerClass<CheckBoxButton>("CheckBoxButton", "Button");
  registry.registerOutlet("CheckBoxButton", "delegate", &CheckBoxButton::setDelegate);

  registry.registerClass<MaskView>("MaskView", "View");
  registry.registerClass<BasicCell>("BasicCell", "TableViewCell");
  registry.registerAbstractClass<PullRefreshViewController>("PullRefreshViewController", "ViewController");
}

}  // namespace ombrix
