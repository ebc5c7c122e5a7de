/*
 * Tests the web page controller that the tasks tab opens. It covers how the controller builds its
 * address from the user id and a device identifier, and how it lays out its web view, indicator
 * and bottom bar. It also covers how loading, links, history and the bar's buttons behave against
 * a fake server. SetUp installs an interface query with a fixed en0 hardware address and sets user
 * id 10086, so expected addresses can be written out in full. The uid is the advertising
 * identifier from system version seven on and the Wi-Fi hardware address before it.
 */
#include "screens/WebViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/device/DeviceIdentifiers.h"
#include "platform/device/InterfaceList.h"
#include "platform/ui/BarButtonItem.h"
#include "tests/screens/TasksTabFixture.h"

namespace ombrix::test {
namespace {

using platform::Rect;

// An interface list whose en0 has the given hardware address.
class WifiQuery : public platform::InterfaceQuery {
 public:
  // The record is built once and served by sysctl, and its interface index 4 matches what
  // nameToIndex returns for en0.
  explicit WifiQuery(std::vector<std::uint8_t> address)
      : answer_(platform::InterfaceRecords::record({4, "en0", std::move(address)})) {}
  // Any name other than en0 gets 0.
  unsigned nameToIndex(const char* name) override { return std::string(name) == "en0" ? 4 : 0; }
  int sysctl(const int*, unsigned, void* oldp, std::size_t* oldlenp, const void*, std::size_t) override {
    // A call without a buffer only asks for the size, as sysctl callers do before allocating.
    if (oldp == nullptr) {
      *oldlenp = answer_.size();
      return 0;
    }
    // With a buffer, copies at most the caller's length and reports how much was written, so a
    // short buffer gets a truncated record.
    const std::size_t written = std::min(*oldlenp, answer_.size());
    std::copy_n(answer_.begin(), written, static_cast<std::uint8_t*>(oldp));
    *oldlenp = written;
    return 0;
  }

 private:
  // Serialized interface record returned by every sysctl call, whatever name the caller asked for.
  std::vector<std::uint8_t> answer_;
};

class WebViewControllerTest : public TasksTabFixture {
 protected:
  void SetUp() override {
    TasksTabFixture::SetUp();
    // Six bytes 00 1a 2b 3c 4d 5e, which the tests before version seven expect to read back as
    // 00:1A:2B:3C:4D:5E.
    platform::InterfaceQuery::setCurrent(std::make_shared<WifiQuery>(std::vector<std::uint8_t>{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}));
    // A string user id, expected to appear as id=10086 in every built address.
    user().setUserId(Json("10086"));
  }
  void TearDown() override {
    // Clears the shared query so a later test does not see this fixture's interface.
    platform::InterfaceQuery::setCurrent(nullptr);
    TasksTabFixture::TearDown();
  }

  // A page opened the way the tasks tab opens one.
  std::shared_ptr<WebViewController> open(const std::optional<std::string>& address,
                                          const std::optional<std::string>& title = std::nullopt) {
    auto page = std::make_shared<WebViewController>();
    page->setUrlString(address);
    if (title) page->setActivityTitle(title);
    // Pushes with animation, as the tasks tab does, then pumps pending UI work before the page is
    // handed back.
    nav->pushViewController(page, true);
    pump();
    return page;
  }

  // Falls back to ? when no advertising identifier exists, so the expected address cannot match
  // the built one, which would read (null).
  static std::string idfa() { return platform::DeviceIdentifiers::advertisingIdentifier().value_or("?"); }
};

TEST_F(WebViewControllerTest, TheAddressCarriesTheUserIdAndTheAdvertisingIdentifierFromSeven) {
  WebViewController page;
  // Setting the address appends ?id= and &uid= to it, and with the default system version the uid
  // is the advertising identifier.
  page.setUrlString(std::string("http://ombrix.example/act"));
  ASSERT_TRUE(page.urlString());
  EXPECT_EQ(*page.urlString(), "http://ombrix.example/act?id=10086&uid=" + idfa());
  // The identifier takes the upper-case UUID form of 8-4-4-4-12 hex digits.
  EXPECT_TRUE(std::regex_match(idfa(), std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
}

TEST_F(WebViewControllerTest, BeforeSevenTheDeviceIsNamedByItsWifiHardwareAddress) {
  for (const char* version : {"6.1", "6.1.3", "5.0"}) {
    SCOPED_TRACE(version);
    // Every version below seven switches to the hardware address, however many parts the version
    // number has.
    useSystemVersion(version);
    WebViewController page;
    page.setUrlString(std::string("http://ombrix.example/act"));
    // Each of the six bytes becomes two upper-case hex digits, and the pairs are joined by colons.
    EXPECT_EQ(page.urlString(), "http://ombrix.example/act?id=10086&uid=00:1A:2B:3C:4D:5E");
  }
}

TEST_F(WebViewControllerTest, TheValuesGoInAsTheyAreAndAbsentOnesReadNull) {
  struct Case {
    std::optional<std::string> address;
    std::optional<Json> userId;
    bool identifiers;
    std::string expected;
  };
  // Nothing is escaped or merged: an address that already has a query gains a second ?, a numeric
  // id reads 42, and any absent value prints as (null).
  const std::vector<Case> cases = {
      {"http://a.example/p?x=1", Json("7"), true, "http://a.example/p?x=1?id=7&uid=" + idfa()},
      {"http://a.example/p", std::nullopt, true, "http://a.example/p?id=(null)&uid=" + idfa()},
      {"http://a.example/p", Json(42), true, "http://a.example/p?id=42&uid=" + idfa()},
      {std::nullopt, Json("7"), true, "(null)?id=7&uid=" + idfa()},
      {"http://a.example/p", Json("7"), false, "http://a.example/p?id=7&uid=(null)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    auto settings = platform::Settings::current();
    // Turning the device identifier setting off makes the uid read (null) even from seven on.
    settings.deviceIdentifiers = c.identifiers;
    platform::Settings::setCurrent(settings);
    // The user id is set on every pass because it is shared state, read when the address is set.
    user().setUserId(c.userId);
    WebViewController page;
    page.setUrlString(c.address);
    EXPECT_EQ(page.urlString(), c.expected);
  }
}

TEST_F(WebViewControllerTest, WithoutAHardwareAddressTheUidReadsNull) {
  useSystemVersion("6.1");
  // An en0 record with no hardware address leaves the uid as (null), and anything printed
  // meanwhile is captured and dropped to keep it out of the test output.
  platform::InterfaceQuery::setCurrent(std::make_shared<WifiQuery>(std::vector<std::uint8_t>{}));
  testing::internal::CaptureStdout();
  WebViewController page;
  page.setUrlString(std::string("http://a.example/p"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(page.urlString(), "http://a.example/p?id=10086&uid=(null)");
}

TEST_F(WebViewControllerTest, OpeningShowsTheOuterBarWithTheBackButtonAndTheTitle) {
  launch();
  // The tasks screen hides the outer navigation bar, and opening a page must show it.
  ASSERT_TRUE(nav->isNavigationBarHidden());
  server.reply("/act", testsupport::FakeReply::text("<title>Act</title><p>hi</p>", "text/html"));
  // The title given to the page becomes both its own title and the navigation item's title.
  auto page = open(server.url("/act"), std::string("双倍钻石"));

  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_TRUE(nav->lastTransitionAnimated());
  EXPECT_FALSE(nav->isNavigationBarHidden());
  EXPECT_EQ(page->title(), "双倍钻石");
  EXPECT_EQ(page->navigationItem().title(), "双倍钻石");

  const auto& left = page->navigationItem().leftBarButtonItem();
  ASSERT_TRUE(left);
  // The back item is a custom view: a custom button with normal and pressed images, sized to the
  // normal image.
  const auto button = std::dynamic_pointer_cast<platform::Button>(left->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->buttonType(), platform::ButtonType::Custom);
  ASSERT_TRUE(button->image());
  EXPECT_EQ(button->image()->name(), "webview_back_btn_normal");
  ASSERT_TRUE(button->image(platform::ControlStateHighlighted));
  EXPECT_EQ(button->image(platform::ControlStateHighlighted)->name(), "webview_back_btn_press");
  EXPECT_EQ(button->frame().size, button->image()->size());
}

TEST_F(WebViewControllerTest, APageWithoutATitleShowsNone) {
  launch();
  // No title is given, so both the page's title and the navigation item's title stay unset.
  auto page = open(std::string("http://127.0.0.1:1/x"));
  EXPECT_FALSE(page->title());
  EXPECT_FALSE(page->navigationItem().title());
}

TEST_F(WebViewControllerTest, TheWebViewLeavesTheBottomToTheBarAndTheIndicatorSitsOnItsCentre) {
  // On a 480 high screen the root keeps the interface file's 460, the web view takes 460 minus the
  // 44 high tab bar, which is 416, and the bar sits right below it.
  setScreenHeight(480);
  launch();
  auto page = std::make_shared<WebViewController>();
  const auto root = page->view();
  EXPECT_EQ(root->frame().size.height, 460) << "a 480 screen keeps the interface file's height";
  const auto& web = page->myWebView();
  ASSERT_TRUE(web);
  EXPECT_EQ(web->frame(), Rect(0, 0, 320, 416));
  EXPECT_TRUE(web->scalesPageToFit());
  // The controller is the web view's delegate, and scrolling does not bounce.
  EXPECT_EQ(web->delegate().get(), static_cast<platform::WebViewDelegate*>(page.get()));
  EXPECT_FALSE(web->scrollView()->bounces());

  const auto& spinner = page->activityIndicatorView();
  ASSERT_TRUE(spinner);
  EXPECT_EQ(spinner->frame().size, (platform::Size{32, 32}));
  // The 32 by 32 gray indicator is centred on the web view.
  EXPECT_EQ(spinner->center(), web->center());
  EXPECT_EQ(spinner->style(), platform::ActivityIndicatorViewStyle::Gray);
  ASSERT_GE(root->subviews().size(), 2u);
  const auto& children = root->subviews();
  const auto webAt = std::find(children.begin(), children.end(), web);
  const auto spinnerAt = std::find(children.begin(), children.end(), spinner);
  // Positions in the subview list give the stacking order, with later children lying above earlier
  // ones.
  EXPECT_LT(webAt, spinnerAt) << "the indicator lies above the web view";

  ASSERT_TRUE(page->webviewTabView());
  EXPECT_EQ(page->webviewTabView()->frame(), Rect(0, 416, 320, 44));
}

TEST_F(WebViewControllerTest, OnATallScreenTheViewIsMade568High) {
  launch();
  auto page = std::make_shared<WebViewController>();
  const auto root = page->view();
  // The tall screen gives a height of 568, so the web view is 568 minus 44, which is 524, and the
  // bar starts at 524.
  EXPECT_EQ(root->frame().size.height, 568);
  EXPECT_EQ(page->myWebView()->frame(), Rect(0, 0, 320, 524));
  EXPECT_EQ(page->webviewTabView()->frame(), Rect(0, 524, 320, 44));
  EXPECT_FALSE(page->extendedLayoutIncludesOpaqueBars());
  // From seven the controller sets these layout flags: no extension under opaque bars, and an edge
  // mask of 10.
  EXPECT_EQ(page->edgesForExtendedLayout(), 10u);
}

TEST_F(WebViewControllerTest, BeforeSevenTheLayoutFlagsAreLeftAlone) {
  useSystemVersion("6.1");
  launch();
  auto page = std::make_shared<WebViewController>();
  page->view();
  // Before seven the edge mask keeps its default of all edges.
  EXPECT_EQ(page->edgesForExtendedLayout(), static_cast<unsigned>(platform::RectEdgeAll));
}

TEST_F(WebViewControllerTest, ThePageLoadsWithATenSecondTimeOutAndTheIndicatorSpinsMeanwhile) {
  launch();
  // The page is held until the spinning indicator has been seen: a reply handled in the
  // turn that starts the load would stop it again before anyone looks.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("/act",
               testsupport::FakeReply::text("<title>Act</title><a href=\"/next\">next</a>", "text/html").heldAt(gate));
  server.reply("/next", testsupport::FakeReply::text("<title>Next</title>", "text/html"));
  auto page = open(server.url("/act"));
  const auto& web = page->myWebView();
  ASSERT_TRUE(web->request());
  // The request carries the built address, a ten second timeout and the protocol's own cache
  // policy.
  EXPECT_EQ(web->request()->url, server.url("/act") + "?id=10086&uid=" + idfa());
  EXPECT_EQ(web->request()->timeoutInterval, 10);
  EXPECT_EQ(web->request()->cachePolicy, platform::URLRequestCachePolicy::UseProtocolCachePolicy);

  ASSERT_TRUE(waitFor([&] { return page->activityIndicatorView()->isAnimating(); }));
  EXPECT_TRUE(web->isLoading());
  // Releasing the held reply lets the load finish, after which the indicator stops and neither
  // history button is enabled.
  gate->open();
  ASSERT_TRUE(waitFor([&] { return !web->isLoading() && web->page().title == "Act"; }));
  settle();
  EXPECT_FALSE(page->activityIndicatorView()->isAnimating());
  const auto request = server.lastRequest();
  ASSERT_TRUE(request);
  // The server saw id and uid as query fields, holding the same values the address was built with.
  EXPECT_EQ(request->field("id"), "10086");
  EXPECT_EQ(request->field("uid"), idfa());
  EXPECT_FALSE(page->webviewBackButton()->isEnabled());
  EXPECT_FALSE(page->webviewForwardButton()->isEnabled());

  // A link followed: the bar's back button follows the history.
  ASSERT_TRUE(web->followLink(0));
  ASSERT_TRUE(waitFor([&] { return !web->isLoading() && web->page().title == "Next"; }));
  settle();
  EXPECT_TRUE(page->webviewBackButton()->isEnabled());
  EXPECT_FALSE(page->webviewForwardButton()->isEnabled());

  // Going back to the first page flips the buttons: back becomes disabled and forward enabled.
  ASSERT_TRUE(driver.tap(page->webviewBackButton()));
  ASSERT_TRUE(waitFor([&] { return !web->isLoading() && web->page().title == "Act"; }));
  settle();
  EXPECT_FALSE(page->webviewBackButton()->isEnabled());
  EXPECT_TRUE(page->webviewForwardButton()->isEnabled());

  ASSERT_TRUE(driver.tap(page->webviewForwardButton()));
  ASSERT_TRUE(waitFor([&] { return !web->isLoading() && web->page().title == "Next"; }));

  const std::size_t before = server.requestsTo("/next").size();
  // Refresh fetches the current page again, which shows up as one more request to /next.
  ASSERT_TRUE(driver.tap(page->webviewRefreshButton()));
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/next").size() > before && !web->isLoading(); }));
}

TEST_F(WebViewControllerTest, ALinkOnARedirectedPageLeadsOnFromWhereThePageCameFrom) {
  launch();
  // The redirect sends /redirect/x on to /sub/x, so the page's own address lies under /sub.
  server.reply("/redirect/x", testsupport::FakeReply::redirect("/sub/x"));
  server.reply("/sub/x", testsupport::FakeReply::text("<title>X</title><a href=\"y\">to y</a>", "text/html"));
  server.reply("/sub/y", testsupport::FakeReply::text("<title>Y</title>", "text/html"));
  auto page = open(server.url("/redirect/x"));
  const auto& web = page->myWebView();
  ASSERT_TRUE(waitFor([&] { return !web->isLoading(); }));
  ASSERT_EQ(web->page().title, "X");

  // The relative link y resolves against the page's final address, /sub/x, so it reaches /sub/y
  // and never /redirect/y.
  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("to y")));
  ASSERT_TRUE(waitFor([&] { return !web->isLoading(); }));
  EXPECT_EQ(web->page().title, "Y") << "the page moves on to the link's target";
  EXPECT_EQ(server.requestsTo("/sub/y").size(), 1u);
  EXPECT_TRUE(server.requestsTo("/redirect/y").empty());
  // The redirect adds no history entry of its own, so only the two pages actually reached are
  // listed.
  ASSERT_EQ(web->history().items().size(), 2u);
  EXPECT_EQ(web->history().items()[0].url, server.url("/sub/x"));
  EXPECT_EQ(web->history().items()[1].url, server.url("/sub/y"));
  EXPECT_TRUE(page->webviewBackButton()->isEnabled());
  const std::string screen = driver.dumpScreen();
  // The screen dump reports the page's current address, which is the link's target.
  EXPECT_NE(screen.find("url=" + server.url("/sub/y")), std::string::npos) << screen;
}

TEST_F(WebViewControllerTest, AFragmentLinkMovesWithinThePageAndTheBarsButtonsFollowTheHistory) {
  launch();
  // Any second fetch of the page would be held, and the page seen loading.
  const auto refetch = std::make_shared<testsupport::ReplyGate>();
  const auto act = testsupport::FakeReply::text("<title>Act</title><a href=\"#rules\">rules</a>", "text/html");
  // The first fetch answers at once, but a second fetch would get the held reply and keep the page
  // loading, so every isLoading check below also proves there was no re-fetch.
  server.replySequence("/act", {act, act.heldAt(refetch)});
  auto page = open(server.url("/act"));
  const auto& web = page->myWebView();
  ASSERT_TRUE(waitFor([&] { return !web->isLoading() && web->page().title == "Act"; }));
  pump();
  // The address as built from the server address, to which the fragment moves are appended.
  const std::string address = server.url("/act") + "?id=10086&uid=" + idfa();
  EXPECT_FALSE(page->webviewBackButton()->isEnabled());

  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("rules")));
  // A fragment move loads nothing and starts no indicator, yet it still records a history step.
  EXPECT_FALSE(web->isLoading());
  EXPECT_FALSE(page->activityIndicatorView()->isAnimating());
  EXPECT_EQ(web->pageURL(), address + "#rules");
  EXPECT_TRUE(page->webviewBackButton()->isEnabled()) << "the move is a step back in the history";
  EXPECT_FALSE(page->webviewForwardButton()->isEnabled());
  const std::string screen = driver.dumpScreen();
  EXPECT_NE(screen.find("url=" + address + "#rules can-go-back"), std::string::npos) << screen;

  ASSERT_TRUE(driver.tap(page->webviewBackButton()));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->pageURL(), address);
  EXPECT_FALSE(page->webviewBackButton()->isEnabled());
  EXPECT_TRUE(page->webviewForwardButton()->isEnabled());

  ASSERT_TRUE(driver.tap(page->webviewForwardButton()));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->pageURL(), address + "#rules");
  EXPECT_TRUE(page->webviewBackButton()->isEnabled());
  EXPECT_FALSE(page->webviewForwardButton()->isEnabled());
  EXPECT_FALSE(page->activityIndicatorView()->isAnimating());
  // Across all three moves the server saw a single request for /act.
  EXPECT_EQ(server.requestsTo("/act").size(), 1u);
  // Releases the held reply so nothing is left waiting once the test ends.
  refetch->open();
}

TEST_F(WebViewControllerTest, AFailedLoadStopsTheIndicatorAndShowsNothing) {
  launch();
  // A port that refuses connections makes the load fail.
  testsupport::RefusingPort refusing;
  auto page = open(refusing.baseUrl() + "/act");
  const auto& web = page->myWebView();
  ASSERT_TRUE(waitFor([&] { return !web->isLoading(); }));
  settle();
  EXPECT_FALSE(page->activityIndicatorView()->isAnimating());
  // A failed load leaves no page address and shows neither an alert nor a toast.
  EXPECT_FALSE(web->pageURL());
  EXPECT_TRUE(alerts().empty());
  EXPECT_FALSE(toast());
}

TEST_F(WebViewControllerTest, AnAddressThatIsNoAddressLoadsNothingAndBreaksNothing) {
  launch();
  auto page = open(std::nullopt);
  // An absent address still yields a string starting with (null)?id=10086&uid=, which loads
  // nothing and leaves the indicator stopped.
  ASSERT_TRUE(page->urlString());
  EXPECT_EQ(page->urlString()->rfind("(null)?id=10086&uid=", 0), 0u);
  ASSERT_TRUE(waitFor([&] { return !page->myWebView()->isLoading(); }));
  settle();
  EXPECT_FALSE(page->activityIndicatorView()->isAnimating());
}

TEST_F(WebViewControllerTest, TheBackButtonHidesTheOuterBarAndPopsThePage) {
  launch();
  std::weak_ptr<WebViewController> weak;
  {
    // Once this scope ends, only the navigation stack holds the page.
    auto page = open(std::string("http://127.0.0.1:1/x"));
    weak = page;
  }
  // The back button hides the outer bar again and pops back to the tabs with animation.
  ASSERT_TRUE(driver.tap(platform::ViewQuery::name("back")));
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_EQ(nav->topViewController(), tabs);
  EXPECT_TRUE(nav->lastTransitionAnimated());
  pump();
  // After pump the popped page is gone, so nothing else kept it alive.
  EXPECT_TRUE(weak.expired()) << "nothing keeps a closed page";
}

TEST_F(WebViewControllerTest, ThePageStaysInPortrait) {
  WebViewController page;
  // Only upright portrait is allowed, while upside down and both landscapes are refused.
  EXPECT_TRUE(page.shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation::Portrait));
  for (auto orientation : {platform::InterfaceOrientation::PortraitUpsideDown, platform::InterfaceOrientation::LandscapeLeft,
                           platform::InterfaceOrientation::LandscapeRight}) {
    EXPECT_FALSE(page.shouldAutorotateToInterfaceOrientation(orientation));
  }
}

TEST_F(WebViewControllerTest, AnAddressSetOnAnOpenPageLoadsAtOnce) {
  launch();
  server.reply("/one", testsupport::FakeReply::text("<title>One</title>", "text/html"));
  server.reply("/two", testsupport::FakeReply::text("<title>Two</title>", "text/html"));
  auto page = open(server.url("/one"));
  ASSERT_TRUE(waitFor([&] { return page->myWebView()->page().title == "One"; }));
  // Setting a new address on a page that is already open starts loading it without reopening the
  // page.
  page->setUrlString(server.url("/two"));
  ASSERT_TRUE(waitFor([&] { return page->myWebView()->page().title == "Two"; }));
}

}  // namespace
}  // namespace ombrix::test
