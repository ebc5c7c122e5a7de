#include "screens/WebViewController.h"

#include "core/SystemUtilities.h"
#include "core/UserInfo.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ValueDescription.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/URLRequest.h"
#include "screens/AppDelegate.h"
#include "screens/GeometryAddition.h"

namespace ombrix {

namespace {

std::shared_ptr<platform::NavigationController> outerNavigation() {
  const auto delegate = AppDelegate::shared();
  return delegate ? delegate->nav() : nullptr;
}

}  // namespace

WebViewController::WebViewController(std::optional<std::string> nibName) : ViewController(std::move(nibName)) {}

WebViewController::~WebViewController() = default;

std::optional<std::string> WebViewController::deviceIdentifier() {
  if (platform::SystemVersion::current() < 7.0) return SystemUtilities::macaddress();
  return SystemUtilities::getIOS7IDFA();
}

void WebViewController::setUrlString(const std::optional<std::string>& pageAddress) {
  // The values go in as they are, as the operator's pages expect them; an absent one reads
  // "(null)", as a format shows it.
  const auto device = deviceIdentifier();
  urlString_ = pageAddress.value_or("(null)") + "?id=" + platform::valueDescription(UserInfo::shareUserInfo().userId()) +
               "&uid=" + device.value_or("(null)");
  if (myWebView_) loadURLString();
}

void WebViewController::loadURLString() {
  if (!myWebView_ || !urlString_) return;
  myWebView_->loadRequest(platform::URLRequest::requestWithURL(
      *urlString_, platform::URLRequestCachePolicy::UseProtocolCachePolicy, kTimeoutSeconds));
}

void WebViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  const auto root = view();
  if (platform::Application::mainScreenBounds().size.height > 480) setHeight(*root, 568);
  if (platform::SystemVersion::current() >= 7.0) {
    setExtendedLayoutIncludesOpaqueBars(false);
    setEdgesForExtendedLayout(platform::RectEdgeLeft | platform::RectEdgeRight);
  }
  setNavigation();

  const platform::Float viewHeight = height(*root);
  myWebView_ = platform::WebView::make(platform::Rect(0, 0, 320, viewHeight - kTabBarHeight));
  // The page keeps the bottom of the view free for the bar of the interface file, which
  // stays at the bottom, whatever height the navigation controller gives the view.
  myWebView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
  myWebView_->setScalesPageToFit(true);
  myWebView_->setDelegate(std::static_pointer_cast<WebViewController>(shared_from_this()));
  root->addSubview(myWebView_);

  activityIndicatorView_ = std::make_shared<platform::ActivityIndicatorView>(
      platform::Rect(0, 0, 32, 32), platform::ActivityIndicatorViewStyle::Gray);
  activityIndicatorView_->setCenter(myWebView_->center());
  activityIndicatorView_->setAutoresizingMask(
      platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleRightMargin |
      platform::AutoresizingFlexibleTopMargin | platform::AutoresizingFlexibleBottomMargin);
  root->addSubview(activityIndicatorView_);

  loadURLString();

  for (const auto& child : myWebView_->subviews()) {
    if (auto scroll = std::dynamic_pointer_cast<platform::ScrollView>(child)) scroll->setBounces(false);
  }
  setTitle(activityTitle_);
}

void WebViewController::setNavigation() {
  const auto normal = platform::Image::named("webview_back_btn_normal");
  auto button = platform::Button::make(platform::ButtonType::Custom);
  button->setImage(normal, platform::ControlStateNormal);
  button->setImage(platform::Image::named("webview_back_btn_press"), platform::ControlStateHighlighted);
  setSize(*button, normal ? normal->size() : platform::Size{});
  button->setAccessibilityLabel("back");
  const std::weak_ptr<WebViewController> weakSelf = std::static_pointer_cast<WebViewController>(shared_from_this());
  button->addTarget(platform::ControlEventTouchUpInside, [weakSelf](platform::Control& sender) {
    if (const auto page = weakSelf.lock()) page->goBack(sender);
  });
  navigationItem().setLeftBarButtonItem(platform::BarButtonItem::withCustomView(button));
  if (const auto nav = outerNavigation()) nav->setNavigationBarHidden(false);
}

void WebViewController::goBack(platform::Control&) {
  // Popping may let go of the last owner of this page.
  const auto keepAlive = shared_from_this();
  if (const auto nav = outerNavigation()) nav->setNavigationBarHidden(true);
  if (const auto navigation = navigationController()) navigation->popViewController(true);
}

// Going back or forward within one page loads nothing, so no finished load would set the
// buttons: they are set at once (a load started instead leaves the history as it was).
void WebViewController::webGoBack() {
  if (myWebView_) myWebView_->goBack();
  updateHistoryButtons();
}

void WebViewController::webGoForward() {
  if (myWebView_) myWebView_->goForward();
  updateHistoryButtons();
}

void WebViewController::reloadWebView() {
  if (myWebView_) myWebView_->reload();
}

void WebViewController::updateHistoryButtons() {
  if (!myWebView_) return;
  if (webviewForwardButton_) webviewForwardButton_->setEnabled(myWebView_->canGoForward());
  if (webviewBackButton_) webviewBackButton_->setEnabled(myWebView_->canGoBack());
}

bool WebViewController::shouldStartLoadWithRequest(platform::WebView&, const platform::URLRequest&,
                                                   platform::WebViewNavigationType) {
  // A link within the page moves the history with no load to finish: the buttons are set
  // once the web view has acted on the answer.
  const std::weak_ptr<WebViewController> weakSelf = std::static_pointer_cast<WebViewController>(shared_from_this());
  platform::RunLoop::main().post([weakSelf] {
    if (const auto page = weakSelf.lock()) page->updateHistoryButtons();
  });
  return true;
}

void WebViewController::webViewDidStartLoad(platform::WebView&) {
  if (activityIndicatorView_) activityIndicatorView_->startAnimating();
}

void WebViewController::webViewDidFinishLoad(platform::WebView&) {
  if (activityIndicatorView_) activityIndicatorView_->stopAnimating();
  updateHistoryButtons();
}

void WebViewController::didFailLoadWithError(platform::WebView&, const platform::Error&) {
  if (activityIndicatorView_) activityIndicatorView_->stopAnimating();
}

bool WebViewController::shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) {
  return orientation == platform::InterfaceOrientation::Portrait;
}

}  // namespace ombrix
