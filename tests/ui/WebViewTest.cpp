/*
 * Tests the web view against a local fake server: loading, delegate callbacks, history, redirects,
 * failures, time-outs, cancelling, moves to fragments within a page, base addresses and the
 * driver's screen dump. Separate tests then check the HTML parser, URL resolution and the history
 * list on their own. The fixture serves three linked pages and makes a web view with a recording
 * delegate. Its open helper loads a path and runs the main loop until no load is under way. A
 * ReplyGate holds a slow page's reply until the test releases it, which is how stopping, replacing
 * and dropping a view mid-load are checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/html/HtmlPage.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ViewDescription.h"
#include "platform/ui/WebHistory.h"
#include "platform/ui/WebView.h"
#include "tests/support/FakeServer.h"
#include "tests/support/RequestsOut.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using testsupport::FakeReply;
using testsupport::FakeServer;
using testsupport::ReplyGate;
using test::UiTest;

// Turns each delegate callback into a string in events and keeps each error. It refuses any load
// whose URL contains the first entry of refused; later entries are never consulted.
class RecordingWebDelegate : public WebViewDelegate {
 public:
  std::vector<std::string> events;
  std::vector<Error> errors;
  std::vector<std::string> refused;

  bool shouldStartLoadWithRequest(WebView&, const URLRequest& request, WebViewNavigationType) override {
    // This is a substring match, so the entry "/b" also refuses a URL such as "/bar".
    if (!refused.empty() && request.url.find(refused.front()) != std::string::npos) return false;
    return true;
  }
  void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
  // Records "-" when the finished page has no title, so an untitled page can still be told apart
  // in the event list.
  void webViewDidFinishLoad(WebView& view) override { events.push_back("finish " + view.page().title.value_or("-")); }
  void didFailLoadWithError(WebView&, const Error& error) override {
    events.push_back("fail");
    errors.push_back(error);
  }
};

class WebViewTest : public UiTest {
 protected:
  // Page /a links to /b with an absolute href and to c with a relative one; /b links back to /a;
  // /c has only a title.
  void SetUp() override {
    UiTest::SetUp();
    html("/a", "<html><head><title>Page A</title></head><body>"
               "<a href=\"/b\">to B</a> <a href='c'>to C</a></body></html>");
    html("/b", "<html><title>Page B</title><a href=\"/a\">back to A</a></html>");
    html("/c", "<title>Page C</title>");
    view = WebView::make(Rect(0, 0, 320, 436));
    delegate = std::make_shared<RecordingWebDelegate>();
    view->setDelegate(delegate);
  }

  // The page at `path`; held at `gate`, when one is given, until the test opens it.
  void html(const std::string& path, const std::string& body, std::shared_ptr<ReplyGate> gate = nullptr) {
    // Registering a path again serves the new body from then on, which the reload test relies on.
    server.reply(path, FakeReply::text(body, "text/html; charset=utf-8").heldAt(std::move(gate)));
  }
  // Runs the main loop (real time, manual clock) until the view has no load under way.
  void settle() {
    // Because this is an ASSERT in a void helper, a time-out ends only this helper, not the
    // calling test. The pump afterwards runs whatever is already queued, so callbacks posted as
    // the load ended are recorded before the test reads them.
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return !view->isLoading(); }, kWait));
    RunLoop::main().pump();
  }
  void open(const std::string& path) {
    // The 10-second time-out is checked later through request()->timeoutInterval, including after
    // moves within a page.
    view->loadRequest(URLRequest::requestWithURL(server.url(path), URLRequestCachePolicy::UseProtocolCachePolicy, 10));
    settle();
  }
  std::string title() const { return view->page().title.value_or("-"); }

  FakeServer server;
  std::shared_ptr<WebView> view;
  std::shared_ptr<RecordingWebDelegate> delegate;
};

// Link hrefs are kept as written: "c" stays relative and is resolved only when the link is
// followed.
TEST_F(WebViewTest, LoadsAPageAndKeepsItsTitleAndLinks) {
  open("/a");
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish Page A"}));
  EXPECT_EQ(title(), "Page A");
  ASSERT_EQ(view->page().links.size(), 2u);
  EXPECT_EQ(view->page().links[0], (HtmlLink{"/b", "to B"}));
  EXPECT_EQ(view->page().links[1], (HtmlLink{"c", "to C"}));
  EXPECT_EQ(view->pageURL(), server.url("/a"));
  EXPECT_EQ(view->request()->timeoutInterval, 10);
  EXPECT_FALSE(view->canGoBack());
  EXPECT_FALSE(view->canGoForward());
}

// isLoading turns true during the call, but the start callback comes only from the run loop.
TEST_F(WebViewTest, TheStartIsHeardOnTheRunLoopNotDuringTheCall) {
  view->loadRequest(URLRequest::requestWithURL(server.url("/a")));
  EXPECT_TRUE(view->isLoading());
  EXPECT_TRUE(delegate->events.empty());
  settle();
  EXPECT_EQ(delegate->events.front(), "start");
}

// History trace: A, then B; back to A; forward to B; back to A again; then C replaces the forward
// entry B, leaving A and C.
TEST_F(WebViewTest, BackAndForwardThroughTheHistory) {
  open("/a");
  ASSERT_TRUE(view->followLink(0));  // /b
  settle();
  EXPECT_EQ(title(), "Page B");
  EXPECT_TRUE(view->canGoBack());
  EXPECT_FALSE(view->canGoForward());

  view->goBack();
  settle();
  EXPECT_EQ(title(), "Page A");
  EXPECT_FALSE(view->canGoBack());
  EXPECT_TRUE(view->canGoForward());

  view->goForward();
  settle();
  EXPECT_EQ(title(), "Page B");
  EXPECT_TRUE(view->canGoBack());
  EXPECT_FALSE(view->canGoForward());

  // A new page from the middle of the history drops what lay ahead.
  view->goBack();
  settle();
  ASSERT_TRUE(view->followLink(1));  // relative "c" from /a
  settle();
  EXPECT_EQ(title(), "Page C");
  EXPECT_EQ(view->pageURL(), server.url("/c"));
  EXPECT_FALSE(view->canGoForward());
  ASSERT_EQ(view->history().items().size(), 2u);
  EXPECT_EQ(view->history().items()[0].title, "Page A");
}

// After a redirect, pageURL, the request and the history entry all carry the final /sub/x, not
// /redirect/x.
TEST_F(WebViewTest, APageReachedThroughARedirectIsKnownByTheAddressItCameFrom) {
  server.reply("/redirect/x", FakeReply::redirect("/sub/x"));
  html("/sub/x", "<title>Sub X</title><a href=\"y\">to Y</a>");
  html("/sub/y", "<title>Sub Y</title>");
  open("/redirect/x");
  EXPECT_EQ(title(), "Sub X");
  EXPECT_EQ(view->pageURL(), server.url("/sub/x"));
  EXPECT_EQ(view->request()->url, server.url("/sub/x"));

  // The relative link resolves against the page's own address.
  ASSERT_TRUE(view->followLink(0));
  // The request changes as soon as followLink returns, before the run loop runs.
  EXPECT_EQ(view->request()->url, server.url("/sub/y"));
  settle();
  EXPECT_EQ(delegate->events.back(), "finish Sub Y");
  EXPECT_EQ(server.requestsTo("/sub/y").size(), 1u);
  EXPECT_TRUE(server.requestsTo("/redirect/y").empty());
  ASSERT_EQ(view->history().items().size(), 2u);
  EXPECT_EQ(view->history().items()[0], (WebHistory::Item{server.url("/sub/x"), "Sub X"}));
  EXPECT_EQ(view->history().items()[1], (WebHistory::Item{server.url("/sub/y"), "Sub Y"}));

  // Going back asks for the page itself, not the address that redirected to it.
  view->goBack();
  settle();
  EXPECT_EQ(title(), "Sub X");
  // Two requests reached /sub/x: one from following the redirect and one from going back.
  // /redirect/x was asked only once.
  EXPECT_EQ(server.requestsTo("/sub/x").size(), 2u);
  EXPECT_EQ(server.requestsTo("/redirect/x").size(), 1u);
}

// No reply is registered for /missing, so the load fails; page, address, history and request stay
// those of /a.
TEST_F(WebViewTest, AFailedLoadLeavesPageAndHistoryAsTheyWere) {
  open("/a");
  view->loadRequest(URLRequest::requestWithURL(server.url("/missing")));
  settle();
  EXPECT_EQ(delegate->events.back(), "fail");
  EXPECT_EQ(title(), "Page A");
  EXPECT_EQ(view->pageURL(), server.url("/a"));
  EXPECT_FALSE(view->canGoBack());
  EXPECT_EQ(view->request()->url, server.url("/a"));
}

// The address cannot load. Both start and fail arrive through the run loop, in that order, and no
// page address is set.
TEST_F(WebViewTest, AnAddressThatCannotLoadFailsOnTheRunLoop) {
  view->loadRequest(URLRequest::requestWithURL("(null)?id=(null)&uid=(null)"));
  EXPECT_TRUE(delegate->events.empty());
  settle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
  EXPECT_FALSE(view->pageURL().has_value());
}

// With a 0.2-second time-out and a gate that is never opened, the load must fail on its own
// time-out; kWait only bounds the test.
TEST_F(WebViewTest, TheTimeOutOfTheRequestApplies) {
  // Never answered while the view waits.
  html("/slow", "<title>Slow</title>", std::make_shared<ReplyGate>());
  view->loadRequest(URLRequest::requestWithURL(server.url("/slow"), URLRequestCachePolicy::UseProtocolCachePolicy, 0.2));
  settle();
  EXPECT_EQ(delegate->events.back(), "fail");
  ASSERT_FALSE(delegate->errors.empty());
}

// Waiting for the request to arrive at the server first makes sure the stop cancels a request that
// is really out. Unlike start, the cancel's fail is reported during stopLoading itself, and the
// pump that follows must add nothing.
TEST_F(WebViewTest, StopLoadingReportsACancelAndANewLoadReplacesTheOldSilently) {
  // The stopped and the replaced loads are answered only at the end.
  const auto slow = std::make_shared<ReplyGate>();
  html("/slow", "<title>Slow</title>", slow);
  view->loadRequest(URLRequest::requestWithURL(server.url("/slow")));
  ASSERT_TRUE(slow->waitForArrivals(1, kWait));
  view->stopLoading();
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), 0u) << "its request was cancelled";
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_EQ(delegate->errors[0].code, WebView::cancelledErrorCode);
  RunLoop::main().pump();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail"})) << "a stopped load is never heard of again";

  delegate->events.clear();
  // The second slow load is replaced by /b once it has reached the server. Only /b's request
  // remains pending, and the replaced load gets no fail callback.
  view->loadRequest(URLRequest::requestWithURL(server.url("/slow")));
  ASSERT_TRUE(slow->waitForArrivals(2, kWait));
  view->loadRequest(URLRequest::requestWithURL(server.url("/b")));
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), 1u) << "the replaced request was cancelled";
  settle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish Page B"}));
  // Both late replies are sent only now; once the server has sent them and no request is
  // out, a reply the view had kept waiting for has been delivered.
  slow->open();
  ASSERT_TRUE(slow->waitForPassed(2, kWait));
  ASSERT_TRUE(testsupport::waitUntilNoRequestIsOut(kWait));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish Page B"})) << "nor is a replaced one";
  EXPECT_EQ(title(), "Page B");
}

// /a is registered again with a new body. The reload fetches it a second time and updates the
// title of the current entry in place, keeping one history entry.
TEST_F(WebViewTest, ReloadFetchesTheCurrentPageAgainWithoutANewEntry) {
  open("/a");
  html("/a", "<title>Page A again</title>");
  view->reload();
  settle();
  EXPECT_EQ(title(), "Page A again");
  EXPECT_EQ(server.requestsTo("/a").size(), 2u);
  EXPECT_EQ(view->history().items().size(), 1u);
  EXPECT_EQ(view->history().currentItem()->title, "Page A again");
}

// followLink still returns true, since the link exists and is a web address. The refusal shows up
// only as no load starting and the page staying A.
TEST_F(WebViewTest, TheDelegateMayRefuseALoad) {
  delegate->refused = {"/b"};
  open("/a");
  ASSERT_TRUE(view->followLink(0));
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(title(), "Page A");
}

// javascript: and mailto: links are not followed, and index 2 is out of range; all three calls
// return false.
TEST_F(WebViewTest, LinksThatAreNotWebAddressesAreNotFollowed) {
  view->loadHTMLString("<a href='javascript:void(0)'>js</a><a href='mailto:x@y'>mail</a>", server.url("/page"));
  settle();
  EXPECT_FALSE(view->followLink(0));
  EXPECT_FALSE(view->followLink(1));
  EXPECT_FALSE(view->followLink(2));
}

// The only child, cast to ScrollView, is expected to be the same object scrollView() returns,
// since a change made through the cast shows up there.
TEST_F(WebViewTest, ItsOnlyChildIsTheScrollViewThatCanStopBouncing) {
  ASSERT_EQ(view->subviews().size(), 1u);
  auto scroll = std::dynamic_pointer_cast<ScrollView>(view->subviews()[0]);
  ASSERT_NE(scroll, nullptr);
  scroll->setBounces(false);
  EXPECT_FALSE(view->scrollView()->bounces());
}

// The fixture drops its reference to the view while its request is held at the gate. After the
// reply has passed and no request is out, the delegate, which the fixture still holds, must have
// heard nothing at all.
TEST_F(WebViewTest, AViewGoneBeforeItsReplyHearsNothing) {
  const auto gate = std::make_shared<ReplyGate>();
  html("/slow", "<title>Slow</title>", gate);
  view->loadRequest(URLRequest::requestWithURL(server.url("/slow")));
  ASSERT_TRUE(gate->waitForArrivals(1, kWait));
  view.reset();
  gate->open();
  ASSERT_TRUE(gate->waitForPassed(1, kWait));
  ASSERT_TRUE(testsupport::waitUntilNoRequestIsOut(kWait));
  EXPECT_TRUE(delegate->events.empty());
}

// The view is put in a key window so the driver can see it. The screen dump lists each link by
// index with its text and its href as written. Tapping by text follows a link, but find returns
// null because links are not views.
TEST_F(WebViewTest, TheDriverFollowsALinkByItsTextAndTheScreenListsTheLinks) {
  auto window = makeKeyWindow();
  window->addSubview(view);
  open("/a");
  Driver driver;
  EXPECT_NE(driver.dumpScreen().find("link 1 \"to C\" -> c"), std::string::npos) << driver.dumpScreen();
  ASSERT_TRUE(driver.tap(ViewQuery::text("to B")));
  settle();
  EXPECT_EQ(title(), "Page B");
  const std::string screen = driver.dumpScreen();
  EXPECT_NE(screen.find("WebView \"Page B\" url=" + server.url("/b") + " can-go-back"), std::string::npos) << screen;
  EXPECT_EQ(driver.find(ViewQuery::text("back to A")), nullptr) << "a link is no view";
}

// Also records what it is asked, and why.
class AskedWebDelegate : public RecordingWebDelegate {
 public:
  // One pair for each question: the requested URL and the navigation type that caused it.
  std::vector<std::pair<std::string, WebViewNavigationType>> asked;

  // Records the question before deferring to the base class, so refused requests are recorded too.
  bool shouldStartLoadWithRequest(WebView& view, const URLRequest& request, WebViewNavigationType type) override {
    asked.emplace_back(request.url, type);
    return RecordingWebDelegate::shouldStartLoadWithRequest(view, request, type);
  }
};

// Serves a page in a directory with a query. Its links are, in order, #top, #rules, an empty href
// and /b.
class WebViewFragmentTest : public WebViewTest {
 protected:
  void SetUp() override {
    WebViewTest::SetUp();
    asking = std::make_shared<AskedWebDelegate>();
    view->setDelegate(asking);
    html("/dir/page.html", "<title>Page</title><a href='#top'>top</a><a href='#rules'>rules</a><a href=''>again</a>"
                           "<a href='/b'>to B</a>");
    // The query is kept, so fragments are appended after "?x=1".
    pageURL = server.url("/dir/page.html?x=1");
  }
  std::vector<std::string> historyURLs() const {
    std::vector<std::string> urls;
    for (const auto& item : view->history().items()) urls.push_back(item.url);
    return urls;
  }

  std::shared_ptr<AskedWebDelegate> asking;
  std::string pageURL;
};

// Following #top asks the delegate once with LinkClicked but fetches nothing. It changes pageURL
// and the request, which keeps the 10-second time-out, and adds a history entry that shares the
// page's title.
TEST_F(WebViewFragmentTest, ALinkToAFragmentOfThePageMovesWithinItWithoutALoad) {
  open("/dir/page.html?x=1");
  asking->events.clear();
  asking->asked.clear();

  ASSERT_TRUE(view->followLink(0));
  EXPECT_FALSE(view->isLoading()) << "nothing is fetched";
  ASSERT_EQ(asking->asked.size(), 1u);
  EXPECT_EQ(asking->asked[0], std::make_pair(pageURL + "#top", WebViewNavigationType::LinkClicked));
  EXPECT_EQ(view->pageURL(), pageURL + "#top");
  EXPECT_EQ(view->request()->url, pageURL + "#top");
  EXPECT_EQ(view->request()->timeoutInterval, 10);
  EXPECT_EQ(title(), "Page");
  EXPECT_EQ(view->page().links.size(), 4u);
  EXPECT_EQ(historyURLs(), (std::vector<std::string>{pageURL, pageURL + "#top"}));
  EXPECT_EQ(view->history().currentItem()->title, "Page");
  EXPECT_TRUE(view->canGoBack());

  // The same place again replaces its entry; another place adds one.
  ASSERT_TRUE(view->followLink(0));
  ASSERT_TRUE(view->followLink(1));
  EXPECT_EQ(historyURLs(), (std::vector<std::string>{pageURL, pageURL + "#top", pageURL + "#rules"}));

  // Back and forward between the page's entries only move within it, unasked.
  view->goBack();
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(view->pageURL(), pageURL + "#top");
  view->goBack();
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(view->pageURL(), pageURL);
  EXPECT_EQ(view->request()->url, pageURL);
  EXPECT_FALSE(view->canGoBack());
  EXPECT_TRUE(view->canGoForward());
  view->goForward();
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(view->pageURL(), pageURL + "#top");
  EXPECT_EQ(view->history().currentIndex(), 1u);
  RunLoop::main().pump();
  EXPECT_TRUE(asking->events.empty()) << "no load starts, finishes or fails";
  EXPECT_EQ(asking->asked.size(), 3u);

  // The page's own address without a fragment is fetched again, as browsers do; by the time
  // it has come, a fetch of any move before it would have come too.
  ASSERT_TRUE(view->followLink(2));
  EXPECT_TRUE(view->isLoading());
  settle();
  EXPECT_EQ(asking->events, (std::vector<std::string>{"start", "finish Page"}));
  EXPECT_EQ(view->pageURL(), pageURL);
  EXPECT_EQ(server.requestsTo("/dir/page.html").size(), 2u);
  // No request went to "/dir/", so the empty href was not resolved to the directory.
  EXPECT_TRUE(server.requestsTo("/dir/").empty());
  EXPECT_EQ(historyURLs(), (std::vector<std::string>{pageURL, pageURL + "#top", pageURL}));
}

// History built here: the page, its #top entry, then /b.
TEST_F(WebViewFragmentTest, EntriesOfOnePageReachedFromAnotherAreFetchedOnceThenMovedBetween) {
  open("/dir/page.html?x=1");
  ASSERT_TRUE(view->followLink(0));  // #top
  ASSERT_TRUE(view->followLink(3));  // /b
  settle();
  EXPECT_EQ(title(), "Page B");

  // Back to the fragment: the page is fetched, since the one shown is another.
  view->goBack();
  EXPECT_TRUE(view->isLoading());
  settle();
  EXPECT_EQ(title(), "Page");
  EXPECT_EQ(view->pageURL(), pageURL + "#top");
  // Two fetches so far: the first open and this return from B.
  EXPECT_EQ(server.requestsTo("/dir/page.html").size(), 2u);

  // Back again: the entry of the same page, now shown, needs no fetch.
  view->goBack();
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(view->pageURL(), pageURL);
  // Forward twice: to the fragment within the page, then to B, fetched.
  view->goForward();
  EXPECT_FALSE(view->isLoading());
  view->goForward();
  EXPECT_TRUE(view->isLoading());
  settle();
  EXPECT_EQ(title(), "Page B");
  // Still two fetches: going back to the bare page and forward to #top moved within the shown
  // document.
  EXPECT_EQ(server.requestsTo("/dir/page.html").size(), 2u);
  EXPECT_EQ(historyURLs(), (std::vector<std::string>{pageURL, pageURL + "#top", server.url("/b")}));
}

// A load of /slow is under way while the page is shown. A refused move within the page leaves it
// running. An allowed move cancels it at once, reporting fail with cancelledErrorCode during
// followLink, and then changes the address.
TEST_F(WebViewFragmentTest, AMoveWithinThePageEndsALoadUnderWayAsCancelledUnlessRefused) {
  open("/dir/page.html?x=1");
  const auto gate = std::make_shared<ReplyGate>();
  html("/slow", "<title>Slow</title>", gate);
  view->loadRequest(URLRequest::requestWithURL(server.url("/slow")));
  asking->events.clear();

  asking->refused = {"#rules"};
  ASSERT_TRUE(view->followLink(1));
  EXPECT_TRUE(view->isLoading()) << "a refused move changes nothing";
  EXPECT_EQ(view->pageURL(), pageURL);
  EXPECT_EQ(historyURLs(), (std::vector<std::string>{pageURL}));
  EXPECT_TRUE(asking->events.empty());

  asking->refused.clear();
  ASSERT_TRUE(view->followLink(1));  // #rules
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(asking->events, (std::vector<std::string>{"fail"}));
  ASSERT_EQ(asking->errors.size(), 1u);
  EXPECT_EQ(asking->errors[0].code, WebView::cancelledErrorCode);
  EXPECT_EQ(view->pageURL(), pageURL + "#rules");
  EXPECT_EQ(view->request()->url, pageURL + "#rules");
  // Releases the held reply before the test ends.
  gate->open();
}

// A page's links resolve against its <base>, itself resolved against the page's address; a
// base that is no web address is passed over.
TEST_F(WebViewTest, LinksResolveAgainstThePagesBase) {
  // base is the markup put in the page's head; expectedPath is the server path the link should
  // fetch.
  struct Case {
    std::string base;
    std::string href;
    std::string expectedPath;
  };
  const std::vector<Case> cases = {
      {"<base href=\"/other/\">", "z", "/other/z"},
      {"<base href=' sub/ '>", "z", "/dir/sub/z"},
      {"<base href='" + server.url("/absolute/") + "'>", "z", "/absolute/z"},
      {"<base href='/other/'>", "#top", "/other/"},  // as in a browser: another page's fragment
      {"<base href='mailto:x@y'>", "z", "/dir/z"},
      {"<base href='http://'>", "z", "/dir/z"},
      {"<base target=_self>", "z", "/dir/z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    // Both pages are registered again for each case, and the request log is cleared, so each count
    // below covers one case only.
    html("/dir/page", "<head>" + c.base + "<title>Based</title></head><a href='" + c.href + "'>link</a>");
    html(c.expectedPath, "<title>Target</title>");
    server.clearRequests();
    open("/dir/page");
    ASSERT_TRUE(view->followLink(0));
    settle();
    EXPECT_EQ(title(), "Target");
    EXPECT_EQ(server.requestsTo(c.expectedPath).size(), 1u);
    // The fragment is not sent to the server but is kept in the page address.
    EXPECT_EQ(view->pageURL(), server.url(c.expectedPath) + (c.href == "#top" ? "#top" : ""));
  }
}

// The long path has 5006 characters. The screen line and the tap message must cut it to
// ViewDescription::longestText display columns. Following the link must still request the whole
// path with its query and fragment, and the dump must stay under 2000 bytes.
TEST_F(WebViewTest, TheScreenAndTheDriverShowLongAddressesCutShort) {
  auto window = makeKeyWindow();
  window->addSubview(view);
  const std::string longPath = "/long/" + std::string(5000, 'x');
  html(longPath, "<title>Long</title><a href='/a'>short</a>");
  view->loadHTMLString("<title>Start</title><a href='" + longPath + "?q=1#f'>long</a>", server.url("/start"));
  settle();
  Driver driver;
  const std::string start = driver.dumpScreen();
  const std::size_t link = start.find("link 0 \"long\" -> /long/xxx");
  ASSERT_NE(link, std::string::npos) << start;
  const std::string linkLine = start.substr(link, start.find('\n', link) - link);
  // The ellipsis U+2026 takes three bytes in UTF-8, hence the last three bytes.
  EXPECT_EQ(linkLine.substr(linkLine.size() - 3), "\u2026");
  EXPECT_EQ(displayWidth(linkLine), static_cast<int>(std::string("link 0 \"long\" -> ").size()) + ViewDescription::longestText);

  const DriverResult tapped = driver.tap(ViewQuery::text("long"));
  ASSERT_TRUE(tapped) << tapped.message;
  EXPECT_EQ(tapped.message, "followed the link \"long\" to " + truncateToDisplayWidth(longPath, ViewDescription::longestText));
  settle();
  EXPECT_EQ(title(), "Long");
  EXPECT_EQ(view->pageURL(), server.url(longPath) + "?q=1#f") << "the link leads to the whole address";
  EXPECT_EQ(server.requestsTo(longPath).size(), 1u);

  const std::string screen = driver.dumpScreen();
  const std::string shownURL = "url=" + truncateToDisplayWidth(server.url(longPath), ViewDescription::longestText) + " ";
  EXPECT_NE(screen.find("WebView \"Long\" " + shownURL), std::string::npos) << screen;
  EXPECT_LT(screen.size(), 2000u) << screen;
}

// Covers relative, parent, root, query-only, scheme-relative and absolute references. A scheme the
// resolver does not take, or a base it cannot parse, gives an empty string.
TEST(ResolveUrlTest, ResolvesAgainstThePage) {
  const std::string base = "http://example.com/dir/page.html?x=1";
  EXPECT_EQ(resolveURL(base, "other.html"), "http://example.com/dir/other.html");
  EXPECT_EQ(resolveURL(base, "../up"), "http://example.com/up");
  EXPECT_EQ(resolveURL(base, "/root"), "http://example.com/root");
  EXPECT_EQ(resolveURL(base, "?y=2"), "http://example.com/dir/page.html?y=2");
  EXPECT_EQ(resolveURL(base, "//cdn.example.com/a"), "http://cdn.example.com/a");
  EXPECT_EQ(resolveURL(base, "https://secure.example.com/"), "https://secure.example.com/");
  EXPECT_EQ(resolveURL(base, "ftp://files.example.com/"), "");
  EXPECT_EQ(resolveURL("not a url", "relative"), "");
}

// Tags and attribute names are matched in any case, and entities are decoded. The title is
// trimmed. Script, style and comment contents yield no links or text. An anchor without href adds
// text but no link.
TEST(HtmlPageTest, TitleLinksAndTextOfAnOrdinaryPage) {
  const auto page = HtmlPage::parse(
      "<!DOCTYPE html><HTML><HEAD><TITLE>\n  活动 &amp; 说明 </TITLE>"
      "<script>var s = '<a href=\"/no\">';</script><style>a{}</style></HEAD>"
      "<BODY><!-- <a href='/hidden'>x</a> --><p>第一段</p>"
      "<A HREF = \"/one?a=1&amp;b=2\" class=x><b>一</b> two</A>"
      "<a name=anchor>no href</a><a href=/bare>bare</a></BODY></HTML>");
  EXPECT_EQ(page.title, "活动 & 说明");
  ASSERT_EQ(page.links.size(), 2u);
  EXPECT_EQ(page.links[0], (HtmlLink{"/one?a=1&b=2", "一 two"}));
  EXPECT_EQ(page.links[1], (HtmlLink{"/bare", "bare"}));
  // Text pieces are joined by single spaces, and the title is not part of the text.
  EXPECT_EQ(page.text, "第一段 一 two no href bare");
}

// The loop checks only that parsing each broken input returns. The asserts that follow pin the
// results for a few of them.
TEST(HtmlPageTest, BrokenMarkupEndsAtTheEndOfTheText) {
  const char* inputs[] = {"<title>open", "<a href=\"never closed", "<a href='x'>open link", "<", "a < b > c",
                          "<!-- open comment", "<script>no end", "&#xFFFFFFFF; &#0; &#55296; &bogus; &#12345678901;",
                          "<a href=x><a href=y>two</a>", ""};
  for (const char* input : inputs) {
    const auto page = HtmlPage::parse(input);
    (void)page;
  }
  EXPECT_EQ(HtmlPage::parse("<title>open").title, "open");
  EXPECT_EQ(HtmlPage::parse("<a href='x'>open link").links.size(), 1u);
  EXPECT_EQ(HtmlPage::parse("<a href=x><a href=y>two</a>").links.size(), 2u);
  EXPECT_EQ(HtmlPage::parse("a < b > c").text, "a < b > c");
  EXPECT_EQ(HtmlPage::parse("&#x4E2D;&#25991; &lt;&gt; &#0; &#55296; &bogus;").text, "中文 <> \uFFFD \uFFFD &bogus;")
      << "references to no character read as U+FFFD, unknown ones stay as written";
}

// Each case captures stdout and stderr to check that the parser prints nothing while mending the
// markup.
TEST(HtmlPageTest, MalformedTagsKeepTheTextAroundThem) {
  struct Case {
    std::string html;
    std::optional<std::string> title;
    std::vector<HtmlLink> links;
    std::string text;
  };
  const Case cases[] = {
      // Attributes without a name are dropped, not the tag's end or the text after it.
      {"<p =>Hello</p> world", std::nullopt, {}, "Hello world"},
      {"<a href=x =>link</a> after", std::nullopt, {{"x", "link"}}, "link after"},
      {"<div ==\"x\">kept</div>", std::nullopt, {}, "kept"},
      {"<title =>Name</title>body", "Name", {}, "body"},
      // Stray quotes where a name should be are dropped; a quote left open runs to the end.
      {"<p \">Hello</p> world", std::nullopt, {}, "Hello world"},
      {"<p a\"b>Hello</p> world", std::nullopt, {}, "Hello world"},
      {"before <a href=\"never closed", std::nullopt, {{"never closed", ""}}, "before"},
      {"before <p class='open>Hello</p>", std::nullopt, {}, "before"},
      // A tag cut off by the end of the page.
      {"text <b", std::nullopt, {}, "text"},
      {"Hello <a href=x", std::nullopt, {{"x", ""}}, "Hello"},
      {"Hello <title =", "", {}, "Hello"},
      {"Hello <title", "", {}, "Hello"},
      {"<title Name</title> body", "body", {}, ""},
      {"x <title>Name", "Name", {}, "x"},
      {"<a href=1 href=2>twice</a>", std::nullopt, {{"1", "twice"}}, "twice"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const auto page = HtmlPage::parse(c.html);
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "")
        << "the parser mends quietly: " << c.html;
    EXPECT_EQ(page.title, c.title) << c.html;
    EXPECT_EQ(page.links, c.links) << c.html;
    EXPECT_EQ(page.text, c.text) << c.html;
  }
}

// The declared charset is ignored. Each bad byte becomes one U+FFFD, so "\xe4\xb8" gives two. The
// NUL stays in the text, making 5 bytes. A "</div>" inside script text does not end the script.
TEST(HtmlPageTest, ThePageIsReadAsUtf8WhateverItSays) {
  EXPECT_EQ(HtmlPage::parse("<meta charset=gbk><title>中文</title>").title, "中文");
  EXPECT_EQ(HtmlPage::parse("a\xff b <a href=x>\xe4\xb8 中</a>").text, "a\uFFFD b \uFFFD\uFFFD 中")
      << "bad bytes are replaced one by one, and the text after them stays UTF-8";
  EXPECT_EQ(HtmlPage::parse(std::string("ab\0cd", 5)).text.size(), 5u) << "a NUL ends nothing";
  EXPECT_EQ(HtmlPage::parse("<script>document.write(\"</div>\")</script>after").text, "after");
}

// 5000 links are capped at maximumLinks. For the Chinese text, the expected byte count of three
// per character shows that the leading spaces are dropped and that the limit counts whole
// characters, not bytes.
TEST(HtmlPageTest, AHostilePageIsBounded) {
  std::string html;
  for (int i = 0; i < 5000; ++i) html += "<a href='/" + std::to_string(i) + "'>link text</a>";
  const auto page = HtmlPage::parse(html);
  EXPECT_EQ(page.links.size(), HtmlPage::maximumLinks);
  EXPECT_LE(page.text.size(), HtmlPage::maximumTextCharacters);
  const auto chinese = HtmlPage::parse(std::string(3000, ' ') + [] {
    std::string s;
    for (int i = 0; i < 5000; ++i) s += "中";
    return s;
  }());
  EXPECT_EQ(chinese.text.size(), 3 * HtmlPage::maximumTextCharacters) << "as many characters, whole ones";
}

// A tag of countless attributes, quoted or not, still yields its link, the link's first
// href and the text around it.
TEST(HtmlPageTest, ATagOfCountlessAttributesKeepsItsLinkAndTheTextAroundIt) {
  // The quoted values contain "> y", so a '>' inside quotes must not end the tag. With 300000
  // attributes, the first href must still be kept and the text on both sides found.
  for (const std::string quote : {"", "'", "\""}) {
    const std::string value = quote.empty() ? "x" : quote + "x> y" + quote;
    std::string tag = "<a href=" + quote + "/first" + quote;
    for (int i = 0; i < 300000; ++i) tag += " a" + std::to_string(i) + "=" + value;
    const auto page = HtmlPage::parse("before " + tag + ">link</a> after");
    ASSERT_EQ(page.links.size(), 1u) << "quote " << quote;
    EXPECT_EQ(page.links[0].href, "/first");
    EXPECT_EQ(page.links[0].text, "link");
    EXPECT_EQ(page.text, "before link after");
  }
  // Checks a quoted '>', a bare "/", and value-less attributes before href in an ordinary tag.
  const auto ordinary = HtmlPage::parse("<p a=1 b='2>' / c>one</p><a x y z href=/z>two</a>");
  EXPECT_EQ(ordinary.text, "one two");
  ASSERT_EQ(ordinary.links.size(), 1u);
  EXPECT_EQ(ordinary.links[0].href, "/z");
}

// Trace: after a, b, c, moving to 0 and pushing d drops b and c, leaving a, d. Index 5 does not
// exist, so the move fails. 150 more pushes trim the oldest entries to capacity, with the newest
// current.
TEST(WebHistoryTest, PushBackForwardAndCapacity) {
  WebHistory history;
  EXPECT_EQ(history.currentItem(), nullptr);
  EXPECT_FALSE(history.canGoBack());
  history.push({"a", "A"});
  history.push({"b", "B"});
  history.push({"c", "C"});
  ASSERT_TRUE(history.moveTo(0));
  EXPECT_TRUE(history.canGoForward());
  EXPECT_EQ(history.forwardItem()->url, "b");
  history.push({"d", "D"});
  EXPECT_EQ(history.items().size(), 2u);
  EXPECT_FALSE(history.canGoForward());
  EXPECT_FALSE(history.moveTo(5));
  for (int i = 0; i < 150; ++i) history.push({std::to_string(i), std::nullopt});
  EXPECT_EQ(history.items().size(), WebHistory::capacity);
  EXPECT_EQ(history.currentItem()->url, "149");
  EXPECT_EQ(*history.currentIndex(), WebHistory::capacity - 1);
}

// Entries added with pushWithinPage join the document of the entry before them, and push starts a
// new document. Index 4 has no entry, so it is in no document.
TEST(WebHistoryTest, MovesWithinAPageShareItsDocumentUntilANewPage) {
  WebHistory history;
  history.pushWithinPage({"a", "A"});  // with nothing shown, a page of its own
  history.pushWithinPage({"a#x", "A"});
  history.push({"b", "B"});
  history.pushWithinPage({"b#y", "B"});
  EXPECT_TRUE(history.sameDocument(0, 1));
  EXPECT_FALSE(history.sameDocument(1, 2));
  EXPECT_TRUE(history.sameDocument(2, 3));
  EXPECT_FALSE(history.sameDocument(3, 4)) << "no entry there";

  // A load landing on an entry loads that entry's document: its moves stay with it.
  ASSERT_TRUE(history.moveTo(1));
  history.replaceCurrent({"a#x", "A again"});
  EXPECT_TRUE(history.sameDocument(0, 1));
  // A new page from the middle drops what lay ahead, documents and all.
  history.push({"c", "C"});
  history.pushWithinPage({"c#z", "C"});
  ASSERT_EQ(history.items().size(), 4u);
  EXPECT_TRUE(history.sameDocument(0, 1));
  EXPECT_FALSE(history.sameDocument(1, 2));
  EXPECT_TRUE(history.sameDocument(2, 3));

  // The oldest entries go with their documents.
  for (std::size_t i = 0; i < WebHistory::capacity; ++i) history.pushWithinPage({"c#" + std::to_string(i), "C"});
  ASSERT_EQ(history.items().size(), WebHistory::capacity);
  EXPECT_EQ(history.items().front().url, "c#0");
  EXPECT_TRUE(history.sameDocument(0, WebHistory::capacity - 1));
  history.push({"d", "D"});
  EXPECT_FALSE(history.sameDocument(WebHistory::capacity - 2, WebHistory::capacity - 1));
}

}  // namespace
}  // namespace platform
