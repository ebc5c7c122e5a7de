/*
 * Fetches pages through a lazily made HTTP client and keeps one load at a time in loading_, tagged
 * with an increasing id. The posted start notice, the reply and the error callbacks each compare
 * that id, so a superseded or stopped load never reaches the delegate. finish parses the page,
 * renames both requests to the final address and records history by navigation type, while fail
 * and cancellation put request_ back to the shown page's request. Moves within a page, and back or
 * forward between entries of one document, change only the address and the history.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ContentClient.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/ViewDescription.h"

namespace platform {
namespace {

// This is the error the delegate gets when stopLoading ends a load.
Error cancelledError() { return Error{WebView::errorDomain, WebView::cancelledErrorCode, "cancelled"}; }

}  // namespace

WebView::WebView(Rect frame) : View(frame) {
  scrollView_ = ScrollView::make(Rect(Point{}, frame.size));
  addSubview(scrollView_);
}

WebView::~WebView() = default;

HttpClient& WebView::client() {
  // The client is made on first use and kept for the view's life.
  if (!client_) client_ = makeContentClient();
  return *client_;
}

void WebView::cancelSilently() {
  if (!loading_) return;
  loading_->task.cancel();
  loading_.reset();
  // request_ returns to the shown page's request, or to none before any page, and the delegate
  // hears nothing.
  request_ = pageRequest_;
}

void WebView::loadRequest(const URLRequest& request) { start(request, WebViewNavigationType::Other, std::nullopt); }

void WebView::start(URLRequest request, WebViewNavigationType type, std::optional<std::size_t> historyIndex) {
  // Holding self keeps the view alive while delegate calls run, even if a delegate drops its last
  // reference.
  auto self = shared_from_this();
  // A refusal is checked before cancelSilently, so a load already under way goes on untouched.
  if (auto listener = delegate(); listener && !listener->shouldStartLoadWithRequest(*this, request, type)) return;
  cancelSilently();
  request_ = request;
  const std::uint64_t id = nextLoadId_++;
  loading_ = Load{id, request, type, historyIndex, HttpTask{}};

  std::weak_ptr<View> weak = weak_from_this();
  // If by the next turn this load was stopped or replaced, so that the id differs, no start is
  // reported.
  RunLoop::main().post([weak, id] {
    auto view = std::static_pointer_cast<WebView>(weak.lock());
    if (!view || !view->loading_ || view->loading_->id != id) return;
    if (auto listener = view->delegate()) listener->webViewDidStartLoad(*view);
  });

  // A zero or negative timeout uses the default.
  const double timeout = request.timeoutInterval > 0 ? request.timeoutInterval : URLRequest::defaultTimeoutInterval;
  client().setTimeout(seconds(timeout));
  // The callbacks hold only a weak pointer, so a pending reply does not keep a dropped view alive.
  loading_->task = client().get(
      request.url, Json::object(),
      [weak, id](const HttpReply& reply) {
        if (auto view = std::static_pointer_cast<WebView>(weak.lock())) view->finish(id, reply.url, reply.body);
      },
      [weak, id](const Error& error) {
        if (auto view = std::static_pointer_cast<WebView>(weak.lock())) view->fail(id, error);
      });
}

void WebView::finish(std::uint64_t id, const std::string& url, const std::string& body) {
  if (!loading_ || loading_->id != id) return;
  auto self = shared_from_this();
  // loading_ is cleared before the delegate hears, so isLoading is false during
  // webViewDidFinishLoad.
  const Load load = std::move(*loading_);
  loading_.reset();
  page_ = HtmlPage::parse(body);
  pageURL_ = url;
  // The page is known by the address it came from, after redirects, as a browser knows it:
  // its links resolve against it, and its request and history entry name it.
  URLRequest shown = load.request;
  shown.url = url;
  request_ = shown;
  pageRequest_ = std::move(shown);
  scrollView_->setContentOffset(Point{});
  WebHistory::Item item{url, page_.title};
  switch (load.type) {
    case WebViewNavigationType::BackForward:
      // The load lands on its recorded entry and replaces it; when that index no longer exists,
      // the page is pushed instead.
      if (load.historyIndex && history_.moveTo(*load.historyIndex)) {
        history_.replaceCurrent(std::move(item));
      } else {
        history_.push(std::move(item));
      }
      break;
    case WebViewNavigationType::Reload:
      // replaceCurrent pushes when the history is still empty.
      history_.replaceCurrent(std::move(item));
      break;
    default:
      // Link clicks, HTML strings and plain requests add an entry and drop the forward ones.
      history_.push(std::move(item));
      break;
  }
  if (auto listener = delegate()) listener->webViewDidFinishLoad(*this);
}

void WebView::fail(std::uint64_t id, const Error& error) {
  if (!loading_ || loading_->id != id) return;
  auto self = shared_from_this();
  loading_.reset();
  request_ = pageRequest_;
  if (auto listener = delegate()) listener->didFailLoadWithError(*this, error);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  auto self = shared_from_this();
  // No HTTP task is made: the posted task reports the start and then finishes at once, with `html`
  // as the body and `baseURL` as the page's address.
  const URLRequest request = URLRequest::requestWithURL(baseURL);
  if (auto listener = delegate(); listener && !listener->shouldStartLoadWithRequest(*this, request, WebViewNavigationType::Other)) {
    return;
  }
  cancelSilently();
  const std::uint64_t id = nextLoadId_++;
  loading_ = Load{id, request, WebViewNavigationType::Other, std::nullopt, HttpTask{}};
  request_ = request;
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().post([weak, id, html, baseURL] {
    auto view = std::static_pointer_cast<WebView>(weak.lock());
    if (!view || !view->loading_ || view->loading_->id != id) return;
    if (auto listener = view->delegate()) listener->webViewDidStartLoad(*view);
    view->finish(id, baseURL, html);
  });
}

std::string WebView::linkBase() const {
  // A base that is no web address is passed over, as browsers fall back to the page's own.
  if (page_.baseHref) {
    // An empty resolution falls back to the page's own address.
    if (std::string base = resolveURL(*pageURL_, *page_.baseHref); !base.empty()) return base;
  }
  return *pageURL_;
}

bool WebView::followLink(std::size_t index) {
  if (index >= page_.links.size() || !pageURL_) return false;
  const std::string target = resolveURL(linkBase(), page_.links[index].href);
  if (target.empty()) return false;
  // The followed link inherits the timeout and cache policy of the current request, or the
  // defaults when there is none.
  const double timeout = request_ ? request_->timeoutInterval : URLRequest::defaultTimeoutInterval;
  const auto policy = request_ ? request_->cachePolicy : URLRequestCachePolicy::UseProtocolCachePolicy;
  const URLRequest request = URLRequest::requestWithURL(target, policy, timeout);
  // Only an address with a fragment stays on the page: the page's own address without one
  // is fetched again, as browsers do.
  if (target.find('#') != std::string::npos && urlWithoutFragment(target) == resolveURL(*pageURL_, "")) {
    moveWithinPage(request);
  } else {
    start(request, WebViewNavigationType::LinkClicked, std::nullopt);
  }
  return true;
}

void WebView::moveWithinPage(const URLRequest& request) {
  auto self = shared_from_this();
  if (auto listener = delegate(); listener && !listener->shouldStartLoadWithRequest(*this, request, WebViewNavigationType::LinkClicked)) {
    return;
  }
  // Nothing would ever finish a load left under way: it ends here, and its delegate hears so.
  stopLoading();
  // A move to where the page already is replaces its entry, as browsers do, so that a link
  // to the top taken again and again leaves one entry.
  WebHistory::Item item{request.url, page_.title};
  if (request.url == resolveURL(*pageURL_, *pageURL_)) {
    history_.replaceCurrent(std::move(item));
  } else {
    history_.pushWithinPage(std::move(item));
  }
  showWithinPage(request.url);
}

void WebView::showWithinPage(const std::string& url) {
  pageURL_ = url;
  // The page content and scroll offset stay, and only the requests take the new address.
  URLRequest shown = pageRequest_.value_or(URLRequest{});
  shown.url = url;
  request_ = shown;
  pageRequest_ = std::move(shown);
}

void WebView::reload() {
  const WebHistory::Item* current = history_.currentItem();
  if (current == nullptr) {
    // Without any entry, the last request made, even a failed one, is retried.
    if (request_) start(*request_, WebViewNavigationType::Reload, std::nullopt);
    return;
  }
  URLRequest request = request_.value_or(URLRequest{});
  request.url = current->url;
  request.cachePolicy = URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
  start(request, WebViewNavigationType::Reload, history_.currentIndex());
}

void WebView::stopLoading() {
  if (!loading_) return;
  auto self = shared_from_this();
  // Unlike cancelSilently, the delegate is told the load was cancelled.
  cancelSilently();
  if (auto listener = delegate()) listener->didFailLoadWithError(*this, cancelledError());
}

void WebView::goBack() {
  // canGoBack ensures the current index is at least 1.
  if (history_.canGoBack()) goToEntry(*history_.currentIndex() - 1);
}

void WebView::goForward() {
  if (history_.canGoForward()) goToEntry(*history_.currentIndex() + 1);
}

void WebView::goToEntry(std::size_t index) {
  // The same document is neither fetched nor asked about, but a load under way is stopped and
  // reported as cancelled.
  if (history_.sameDocument(*history_.currentIndex(), index)) {
    // The page shown is that entry's document: only its address changes.
    auto self = shared_from_this();
    stopLoading();
    history_.moveTo(index);
    showWithinPage(history_.currentItem()->url);
    return;
  }
  // The history moves only when this load finishes, so a failed one leaves the current entry in
  // place.
  URLRequest request = request_.value_or(URLRequest{});
  request.url = history_.items()[index].url;
  start(request, WebViewNavigationType::BackForward, index);
}

void WebView::describe(ViewDescription& description) const {
  if (page_.title) description.addText(page_.title);
  description.addWord("url=" + (pageURL_ ? ViewDescription::address(*pageURL_) : std::string("(none)")));
  if (isLoading()) description.addWord("loading");
  if (canGoBack()) description.addWord("can-go-back");
  if (canGoForward()) description.addWord("can-go-forward");
}

}  // namespace platform
