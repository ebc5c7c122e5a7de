#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/net/HttpTask.h"
#include "platform/html/HtmlPage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/URLRequest.h"
#include "platform/ui/WebHistory.h"

namespace platform {

class HttpClient;
class WebView;

// Why a page is about to load, with the platform's values.
enum class WebViewNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

// What a web view tells its delegate, always on the main run loop. Every operation is optional.
// A move within the page shown (a link to one of its fragments) is asked about but loads
// nothing, so it makes no start and no finish; going back or forward between entries of one
// page asks nothing either. Such a move ends a load under way, which is reported cancelled.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Answering false stops the load before it starts.
  virtual bool shouldStartLoadWithRequest(WebView&, const URLRequest&, WebViewNavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  // The load failed, or was stopped (the error code is then `cancelledErrorCode`).
  virtual void didFailLoadWithError(WebView&, const Error&) {}
};

// A browser view. Nothing is rendered: it fetches pages over HTTP and keeps what a screen
// dump and the driver need of the page shown (address, title, links, text) and the
// back/forward history. A page enters the history once it has loaded; a failed load
// leaves the page and the history as they were. A link to a fragment of the page shown moves
// within it, as a browser's does: the page's address takes the fragment and the history an
// entry, with no fetch, and going back and forward between such entries fetches nothing
// either. Its one child is the scroll view the page would scroll in.
class WebView : public View {
 public:
  static constexpr const char* errorDomain = "NSURLErrorDomain";
  static constexpr long long cancelledErrorCode = -999;

  explicit WebView(Rect frame = {});
  ~WebView() override;
  static std::shared_ptr<WebView> make(Rect frame = {}) { return std::make_shared<WebView>(frame); }

  std::string className() const override { return "WebView"; }
  void describe(ViewDescription& description) const override;
  bool describesItsSubviews() const override { return true; }

  // Not owned.
  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

  // Starts loading a page; one still loading is stopped first (silently: it neither
  // finishes nor fails). The delegate hears the start at the next turn of the run loop.
  void loadRequest(const URLRequest& request);
  // Shows the given page as though it had loaded from `baseURL`.
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  // Follows the link at `index` of the page shown, resolved against the page's <base> when
  // it has a web address, else against the page's address; false when there is no such link
  // or its address is not a web address.
  bool followLink(std::size_t index);
  void reload();
  void stopLoading();
  bool canGoBack() const { return history_.canGoBack(); }
  bool canGoForward() const { return history_.canGoForward(); }
  void goBack();
  void goForward();
  bool isLoading() const { return loading_.has_value(); }

  // The request of the load under way, else of the page shown (with the address the page
  // came from, after redirects); none before any load.
  const std::optional<URLRequest>& request() const { return request_; }
  // What is shown: the page's address (where it came from, after redirects), title, links
  // and text.
  const std::optional<std::string>& pageURL() const { return pageURL_; }
  const HtmlPage& page() const { return page_; }
  const WebHistory& history() const { return history_; }

 private:
  struct Load {
    std::uint64_t id = 0;
    URLRequest request;
    WebViewNavigationType type = WebViewNavigationType::Other;
    std::optional<std::size_t> historyIndex;  // for back and forward
    HttpTask task;
  };

  void start(URLRequest request, WebViewNavigationType type, std::optional<std::size_t> historyIndex);
  // The address the page's links resolve against.
  std::string linkBase() const;
  void moveWithinPage(const URLRequest& request);
  void goToEntry(std::size_t index);
  void showWithinPage(const std::string& url);
  void finish(std::uint64_t id, const std::string& url, const std::string& body);
  void fail(std::uint64_t id, const Error& error);
  void cancelSilently();
  HttpClient& client();

  std::weak_ptr<WebViewDelegate> delegate_;
  std::shared_ptr<ScrollView> scrollView_;
  std::unique_ptr<HttpClient> client_;
  bool scalesPageToFit_ = false;
  std::optional<Load> loading_;
  std::uint64_t nextLoadId_ = 1;
  std::optional<URLRequest> request_;
  std::optional<URLRequest> pageRequest_;
  std::optional<std::string> pageURL_;
  HtmlPage page_;
  WebHistory history_;
};

}  // namespace platform
