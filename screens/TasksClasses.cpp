#include "screens/TasksClasses.h"

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screens/FirstTableCell.h"
#include "screens/FirstViewController.h"
#include "screens/WebViewController.h"
#include "screens/WidgetClasses.h"

namespace ombrix {
namespace {

using platform::InterfaceRegistry;

template <typename Owner, typename Value>
void outlet(InterfaceRegistry& registry, const char* className, const char* name,
            void (Owner::*setter)(std::shared_ptr<Value>)) {
  registry.registerOutlet<Owner, Value>(className, name,
                                        std::function<void(Owner&, std::shared_ptr<Value>)>(
                                            [setter](Owner& owner, std::shared_ptr<Value> value) {
                                              (owner.*setter)(std::move(value));
                                            }));
}

template <typename Target>
void action(InterfaceRegistry& registry, const char* className, const char* name,
            std::function<void(Target&, platform::Object&)> handler) {
  registry.registerAction<Target>(className, name, std::move(handler));
}

}  // namespace

void registerTasksClasses() {
  registerWidgetClasses();
  auto& r = InterfaceRegistry::shared();
  if (r.hasClass("FirstViewController")) return;

  r.registerAbstractClass<FirstViewController>("FirstViewController", "PullRefreshViewController");
  outlet(r, "FirstViewController", "pageCoverImageView", &FirstViewController::setPageCoverImageView);
  outlet(r, "FirstViewController", "tableView", &FirstViewController::setTableView);
  action<FirstViewController>(r, "FirstViewController", "clickAdImage:",
                              [](FirstViewController& tab, platform::Object& sender) { tab.clickAdImage(sender); });

  r.registerClass<FirstTableCell>("FirstTableCell", "BasicCell");
  outlet(r, "FirstTableCell", "title1Label", &FirstTableCell::setTitle1Label);
  outlet(r, "FirstTableCell", "title2Label", &FirstTableCell::setTitle2Label);

  r.registerAbstractClass<WebViewController>("WebViewController", "ViewController");
  outlet(r, "WebViewController", "webviewTabView", &WebViewController::setWebviewTabView);
  outlet(r, "WebViewController", "webviewBackButton", &WebViewController::setWebviewBackButton);
  outlet(r, "WebViewController", "webviewForwardButton", &WebViewController::setWebviewForwardButton);
  outlet(r, "WebViewController", "webviewRefreshButton", &WebViewController::setWebviewRefreshButton);
  action<WebViewController>(r, "WebViewController", "webGoBack",
                            [](WebViewController& page, platform::Object&) { page.webGoBack(); });
  action<WebViewController>(r, "WebViewController", "webGoForward",
                            [](WebViewController& page, platform::Object&) { page.webGoForward(); });
  action<WebViewController>(r, "WebViewController", "reloadWebView",
                            [](WebViewController& page, platform::Object&) { page.reloadWebView(); });
}

}  // namespace ombrix
