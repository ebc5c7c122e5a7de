/*
 * Makes the tasks screens buildable from interface files by name through the shared registry. Each
 * class is registered under its name with a parent class name, then its outlets are mapped to
 * setter methods and its actions to member functions.
 */
#include "screens/TasksClasses.h"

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

using platform::InterfaceRegistry;

void registerTasksClasses() {
  // The shared widget classes are registered before the classes below, which name their parent
  // classes only by string.
  registerWidgetClasses();
  auto& r = InterfaceRegistry::shared();

  // The outlet and action names are the keys interface files use and are matched as written:
  // "clickAdImage:" keeps its colon, while the web actions have none.
  r.registerAbstractClass<FirstViewController>("FirstViewController", "PullRefreshViewController");
  r.registerOutlet("FirstViewController", "pageCoverImageView", &FirstViewController::setPageCoverImageView);
  r.registerOutlet("FirstViewController", "tableView", &FirstViewController::setTableView);
  r.registerAction("FirstViewController", "clickAdImage:", &FirstViewController::clickAdImage);

  // Unlike the two controllers, the cell goes through registerClass rather than
  // registerAbstractClass.
  r.registerClass<FirstTableCell>("FirstTableCell", "BasicCell");
  r.registerOutlet("FirstTableCell", "title1Label", &FirstTableCell::setTitle1Label);
  r.registerOutlet("FirstTableCell", "title2Label", &FirstTableCell::setTitle2Label);

  r.registerAbstractClass<WebViewController>("WebViewController", "ViewController");
  r.registerOutlet("WebViewController", "webviewTabView", &WebViewController::setWebviewTabView);
  r.registerOutlet("WebViewController", "webviewBackButton", &WebViewController::setWebviewBackButton);
  r.registerOutlet("WebViewController", "webviewForwardButton", &WebViewController::setWebviewForwardButton);
  r.registerOutlet("WebViewController", "webviewRefreshButton", &WebViewController::setWebviewRefreshButton);
  r.registerAction("WebViewController", "webGoBack", &WebViewController::webGoBack);
  r.registerAction("WebViewController", "webGoForward", &WebViewController::webGoForward);
  r.registerAction("WebViewController", "reloadWebView", &WebViewController::reloadWebView);
}

}  // namespace ombrix
