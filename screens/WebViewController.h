#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace ombrix {

// The in-app page for the operator's web pages (activities, help, the cover image's and
// the banner's targets). Each opening makes a new page, pushed on the application
// delegate's outer navigation controller so that it covers the tab bar; the page shows
// that controller's bar, with its own back button, while it is open and hides it again
// when it closes. The page address gets the user id and a device identifier appended.
// Must live in a shared pointer (it is its web view's delegate).
class WebViewController : public platform::ViewController, public platform::WebViewDelegate {
 public:
  static constexpr const char* kNibName = "WebViewController";
  // Seconds a page may take to load.
  static constexpr double kTimeoutSeconds = 10;
  // The bottom of the view left to the bar of the interface file.
  static constexpr platform::Float kTabBarHeight = 44;

  explicit WebViewController(std::optional<std::string> nibName = std::string(kNibName));
  ~WebViewController() override;

  std::string className() const override { return "WebViewController"; }

  void viewDidLoad() override;
  bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;

  // The complete address, "%@?id=%@&uid=%@" of the page address, the user id and the device
  // identifier; loaded at once when the web view exists.
  const std::optional<std::string>& urlString() const { return urlString_; }
  void setUrlString(const std::optional<std::string>& pageAddress);
  const std::optional<std::string>& activityTitle() const { return activityTitle_; }
  void setActivityTitle(std::optional<std::string> title) { activityTitle_ = std::move(title); }

  // The bar's buttons (actions of the interface file).
  void webGoBack();
  void webGoForward();
  void reloadWebView();
  // Closes the page.
  void goBack(platform::Control& sender);
  // Puts the back button into the navigation bar and shows the outer bar.
  void setNavigation();

  // The web view's question before each move and its loading feedback.
  bool shouldStartLoadWithRequest(platform::WebView& webView, const platform::URLRequest& request,
                                  platform::WebViewNavigationType type) override;
  void webViewDidStartLoad(platform::WebView& webView) override;
  void webViewDidFinishLoad(platform::WebView& webView) override;
  void didFailLoadWithError(platform::WebView& webView, const platform::Error& error) override;

  const std::shared_ptr<platform::WebView>& myWebView() const { return myWebView_; }
  const std::shared_ptr<platform::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
  const std::shared_ptr<platform::View>& webviewTabView() const { return webviewTabView_; }
  void setWebviewTabView(std::shared_ptr<platform::View> view) { webviewTabView_ = std::move(view); }
  const std::shared_ptr<platform::Button>& webviewBackButton() const { return webviewBackButton_; }
  void setWebviewBackButton(std::shared_ptr<platform::Button> button) { webviewBackButton_ = std::move(button); }
  const std::shared_ptr<platform::Button>& webviewForwardButton() const { return webviewForwardButton_; }
  void setWebviewForwardButton(std::shared_ptr<platform::Button> button) { webviewForwardButton_ = std::move(button); }
  const std::shared_ptr<platform::Button>& webviewRefreshButton() const { return webviewRefreshButton_; }
  void setWebviewRefreshButton(std::shared_ptr<platform::Button> button) { webviewRefreshButton_ = std::move(button); }

  // The device identifier the address carries: the Wi-Fi hardware address before system
  // 7.0, the advertising identifier from then on.
  static std::optional<std::string> deviceIdentifier();

 private:
  void loadURLString();
  // The bar's back and forward buttons as the page's history allows.
  void updateHistoryButtons();

  std::shared_ptr<platform::WebView> myWebView_;
  std::shared_ptr<platform::ActivityIndicatorView> activityIndicatorView_;
  std::shared_ptr<platform::View> webviewTabView_;
  std::shared_ptr<platform::Button> webviewBackButton_;
  std::shared_ptr<platform::Button> webviewForwardButton_;
  std::shared_ptr<platform::Button> webviewRefreshButton_;
  std::optional<std::string> urlString_;
  std::optional<std::string> activityTitle_;
};

}  // namespace ombrix
