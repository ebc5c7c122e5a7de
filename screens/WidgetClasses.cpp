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
  if (registry.hasClass("CheckBoxButton")) return;

  registry.registerClass<CheckBoxButton>("CheckBoxButton", "Button");
  registry.registerOutlet<CheckBoxButton, CheckBoxButtonDelegate>(
      "CheckBoxButton", "delegate",
      [](CheckBoxButton& button, std::shared_ptr<CheckBoxButtonDelegate> delegate) { button.setDelegate(delegate); });

  registry.registerClass<MaskView>("MaskView", "View");
  registry.registerClass<BasicCell>("BasicCell", "TableViewCell");
  registry.registerAbstractClass<PullRefreshViewController>("PullRefreshViewController", "ViewController");
}

}  // namespace ombrix
