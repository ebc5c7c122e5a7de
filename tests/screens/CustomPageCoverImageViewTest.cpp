/*
 * Tests the banner view, which turns a list of one-pair entries (image address → click address)
 * into pages of a paged strip and hands the click address of the page shown to its delegate when
 * tapped. SetUp puts a 320×125 banner into a key window and gives it a ClickRecorder as delegate.
 * Each test then feeds data through setDataUrls and checks the pages, the dot indicator and what a
 * tap hands to the recorder. Taps go through the UI driver at the banner's middle, so they reach
 * the page's button by hit-testing and do not call the handler directly. The later tests cover
 * malformed entries, images loaded from a fake server, and the banner's own lifetime.
 */
#include "screens/CustomPageCoverImageView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeServer.h"
#include "tests/support/RequestsOut.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::Json;
using platform::Point;
using platform::Rect;

// Records the click addresses the banner hands over.
class ClickRecorder : public PageCoverDelegate {
 public:
  // Appends every address in arrival order, nullopt included, so a test can compare the whole
  // sequence of taps and not only the last one.
  void clickImageWithUrl(const std::optional<std::string>& url) override { clicks.push_back(url); }
  std::vector<std::optional<std::string>> clicks;
};

// Entries as the init reply carries them: one pair each, image address → click address.
Json entries(const std::vector<std::pair<std::string, std::string>>& pairs) {
  Json list = Json::array();
  // Each pair becomes its own one-key object, so {"a.png","x"} turns into {"a.png":"x"}; the list
  // keeps the given order, which is the page order.
  for (const auto& [image, click] : pairs) list.push_back(Json{{image, click}});
  return list;
}

class CustomPageCoverImageViewTest : public platform::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeKeyWindow();
    banner = CustomPageCoverImageView::make(Rect(0, 0, 320, 125));
    window->addSubview(banner);
    recorder = std::make_shared<ClickRecorder>();
    // The fixture's shared_ptr is what keeps the recorder alive; WithoutADelegateTapsDoNothing
    // shows that the banner's own hold does not keep a delegate alive.
    banner->setDelegate(recorder);
  }

  // The page views of the banner, in order.
  std::vector<std::shared_ptr<platform::ImageView>> pages() const {
    std::vector<std::shared_ptr<platform::ImageView>> views;
    for (const auto& page : banner->pageView()->getPages()) {
      // dynamic_pointer_cast gives nullptr for a page that is not an ImageView, so a null in the
      // result means a page of another kind.
      views.push_back(std::dynamic_pointer_cast<platform::ImageView>(page));
    }
    return views;
  }

  // Taps the middle of the banner, where the page shown lies.
  platform::DriverResult tapBanner() { return driver.tapAt(Point{160, 40}); }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<CustomPageCoverImageView> banner;
  std::shared_ptr<ClickRecorder> recorder;
  platform::Driver driver;
};

TEST_F(CustomPageCoverImageViewTest, MadeEmptyOnTheFirstPageWithItsIndicatorShown) {
  const auto& pageView = banner->pageView();
  ASSERT_TRUE(pageView);
  EXPECT_EQ(pageView->frame(), Rect(0, 0, 320, 125));
  EXPECT_EQ(pageView->superview(), banner);
  // Both sides are raw pointers, and the banner is upcast first, because the banner itself serves
  // as its inner page view's delegate.
  EXPECT_EQ(pageView->getDelegate().get(), static_cast<PageScrollViewDelegate*>(banner.get()));
  EXPECT_TRUE(pageView->getPages().empty());
  EXPECT_FALSE(pageView->pageControl()->isHidden());
  EXPECT_EQ(banner->currentPage(), 0);
}

TEST_F(CustomPageCoverImageViewTest, NoEntriesShowThePlaceholderAndTapsDoNothing) {
  banner->setDataUrls(Json::array());
  EXPECT_TRUE(banner->pageView()->getPages().empty());
  // With no pages no dots are drawn, yet the control itself stays unhidden, as the first test
  // checks.
  EXPECT_FALSE(banner->pageView()->pageControl()->showsDots());
  EXPECT_TRUE(banner->pageView()->placeholderView()->isVisibleOnScreen());
  // The tap lands on the placeholder, which has no page button, so the recorder must stay empty.
  tapBanner();
  EXPECT_TRUE(recorder->clicks.empty());
}

TEST_F(CustomPageCoverImageViewTest, OneEntryMakesOnePageAndOneDotAndATapHandsOverItsAddress) {
  banner->setDataUrls(entries({{"http://127.0.0.1:1/a.png", "http://example.com/a"}}));
  EXPECT_EQ(banner->imageUrls(), (std::vector<std::string>{"http://127.0.0.1:1/a.png"}));
  ASSERT_EQ(banner->clickUrls().size(), 1u);
  EXPECT_EQ(banner->clickUrls()[0], "http://example.com/a");
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(banner->pageView()->pageControl()->numberOfPages(), 1);

  const auto page = pages()[0];
  EXPECT_EQ(page->frame(), Rect(0, 0, 320, 125));
  EXPECT_EQ(page->contentMode(), platform::ContentMode::ScaleAspectFill);
  // The button sits inside the image view, so the image view must accept touches for the tap to
  // reach the button.
  EXPECT_TRUE(page->isUserInteractionEnabled());
  ASSERT_EQ(page->subviews().size(), 1u);
  const auto button = std::dynamic_pointer_cast<platform::Button>(page->subviews()[0]);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->buttonType(), platform::ButtonType::Custom);
  EXPECT_EQ(button->frame(), Rect(0, 0, 320, 125));

  // The DriverResult tests true when the tap was delivered.
  ASSERT_TRUE(tapBanner());
  ASSERT_EQ(recorder->clicks.size(), 1u);
  EXPECT_EQ(recorder->clicks[0], "http://example.com/a");
}

TEST_F(CustomPageCoverImageViewTest, NewDataAfterASwipeShowsTheFirstNewPage) {
  banner->setDataUrls(entries({{"i1", "c1"}, {"i2", "c2"}, {"i3", "c3"}}));
  // Each drag of −150 points moves one page on the 320-wide strip, so two drags go from page 0 to
  // 1 to 2, the third of three.
  ASSERT_TRUE(driver.drag(banner->pageView()->scrollView(), Point{-150, 0}));
  ASSERT_TRUE(driver.drag(banner->pageView()->scrollView(), Point{-150, 0}));
  EXPECT_EQ(banner->currentPage(), 2);
  tapBanner();
  EXPECT_EQ(recorder->clicks, (std::vector<std::optional<std::string>>{"c3"}));

  // New data must reset the remembered page and the offset to 0. Otherwise page 2 would still be
  // remembered and a tap would look for an address that the two-entry list no longer has.
  banner->setDataUrls(entries({{"n1", "d1"}, {"n2", "d2"}}));
  EXPECT_EQ(banner->currentPage(), 0);
  EXPECT_EQ(banner->pageView()->pageControl()->currentPage(), 0);
  EXPECT_EQ(banner->pageView()->pageControl()->numberOfPages(), 2);
  EXPECT_EQ(banner->pageView()->scrollView()->contentOffset(), (Point{0, 0}));
  ASSERT_EQ(pages().size(), 2u);
  tapBanner();
  // c3 is still there from before the new data; the second tap adds d1, the first new page's
  // address.
  EXPECT_EQ(recorder->clicks, (std::vector<std::optional<std::string>>{"c3", "d1"}));
  // Only the placeholder and the two new pages are left in the strip.
  EXPECT_EQ(banner->pageView()->scrollView()->subviews().size(), 3u);
}

TEST_F(CustomPageCoverImageViewTest, ATapWhileTheRememberedPageLiesOutsideTheAddressesDoesNothing) {
  banner->setDataUrls(entries({{"i1", "c1"}}));
  // 1 is one past the single address, −1 is negative and 7 is far beyond the end; none of them may
  // reach the delegate.
  for (int page : {1, -1, 7}) {
    banner->setCurrentPage(page);
    // showContent is called directly with the page control, so this checks the handler's own
    // bounds test without any hit-testing.
    banner->showContent(*banner->pageView()->pageControl());
  }
  EXPECT_TRUE(recorder->clicks.empty());
}

TEST_F(CustomPageCoverImageViewTest, WithoutADelegateTapsDoNothing) {
  banner->setDataUrls(entries({{"i1", "c1"}}));
  ASSERT_TRUE(tapBanner());
  // This baseline proves the tap path works before the delegate is taken away.
  ASSERT_EQ(recorder->clicks.size(), 1u) << "a tap reaches the delegate while there is one";
  // {} passes an empty pointer as the delegate.
  banner->setDelegate({});
  EXPECT_TRUE(tapBanner());
  EXPECT_EQ(recorder->clicks.size(), 1u) << "the former delegate hears nothing more";
  // A delegate that has gone is none either.
  auto passing = std::make_shared<ClickRecorder>();
  banner->setDelegate(passing);
  // Only the test owned this recorder, so after the reset a tap finds no delegate. The fixture's
  // recorder, which was replaced, stays at one click.
  passing.reset();
  EXPECT_TRUE(tapBanner());
  EXPECT_EQ(recorder->clicks.size(), 1u);
}

TEST_F(CustomPageCoverImageViewTest, ElementsThatAreNotOnePairDictionariesAreHandledSafely) {
  const Json data = Json::parse(R"([
    "not a dictionary",
    {},
    {"i1": 5},
    {"i2": "c2", "extra": "ignored"},
    null,
    {"i3": "c3"}
  ])");
  banner->setDataUrls(data);
  EXPECT_EQ(banner->dataUrls(), data);
  // The string, {} and null give no page. {"i1": 5} gives image i1 with no click address, and the
  // two-key object gives i2 with c2. That makes three pages in input order.
  EXPECT_EQ(banner->imageUrls(), (std::vector<std::string>{"i1", "i2", "i3"}));
  EXPECT_EQ(banner->clickUrls(), (std::vector<std::optional<std::string>>{std::nullopt, "c2", "c3"}));
  EXPECT_EQ(pages().size(), 3u);
  tapBanner();
  // The tap hits page 0, i1, whose click address is missing; nullopt is still handed over, not
  // skipped.
  EXPECT_EQ(recorder->clicks, (std::vector<std::optional<std::string>>{std::nullopt}));

  // A value that is not an array clears the three earlier pages.
  banner->setDataUrls(Json("not a list"));
  EXPECT_TRUE(banner->imageUrls().empty());
  EXPECT_TRUE(pages().empty());
}

TEST_F(CustomPageCoverImageViewTest, APageShowsItsImageOnceLoadedAndAFailedOneStaysEmpty) {
  testsupport::FakeServer server;
  // The file is read in binary mode so that the PNG bytes reach the fake server unchanged.
  std::ifstream in(platform::Bundle::mainBundle().resourcePath() / "images" / "ad_sample.png", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  server.reply("/banner-one.png", testsupport::FakeReply::text(png, "image/png"));
  server.reply("/banner-missing.png", testsupport::FakeReply::text("gone", "text/plain", 404));

  // server.url turns each path into a full address on the fake server; page 0 should load and page
  // 1 gets a 404.
  banner->setDataUrls(entries({{server.url("/banner-one.png"), "c1"}, {server.url("/banner-missing.png"), "c2"}}));
  ASSERT_EQ(pages().size(), 2u);
  // This is checked before the run loop turns, so the page starts with no image of its own.
  EXPECT_FALSE(pages()[0]->image()) << "no placeholder on a banner page";
  // runUntil spins the main run loop until the check holds or kWait passes, and reports whether it
  // held.
  EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return pages()[0]->image() != nullptr; }, kWait));
  EXPECT_EQ(pages()[0]->image()->size(), (platform::Size{320, 125}));
  // The failed page's reply has come and been handled too.
  EXPECT_TRUE(testsupport::waitUntilNoRequestIsOut(kWait));
  // A single request shows that the failed load is not retried.
  EXPECT_EQ(server.requestsTo("/banner-missing.png").size(), 1u);
  EXPECT_FALSE(pages()[1]->image());
}

TEST_F(CustomPageCoverImageViewTest, TheBannerGoesWhenItsOwnerLetsGo) {
  // The weak_ptr watches the banner's end without keeping it alive.
  std::weak_ptr<CustomPageCoverImageView> weak = banner;
  banner->setDataUrls(entries({{"i1", "c1"}}));
  const auto button = pages()[0]->subviews()[0];
  // Removal drops the window's hold and the reset drops the fixture's. The expiry then shows that
  // nothing else, such as the button the test still holds, keeps the banner alive.
  banner->removeFromSuperview();
  banner.reset();
  EXPECT_TRUE(weak.expired());
  // A button still held elsewhere reaches no banner.
  std::dynamic_pointer_cast<platform::Control>(button)->sendActionsForControlEvents(
      platform::ControlEventTouchUpInside);
  // The action fired by hand on the surviving button must not reach the recorder.
  EXPECT_TRUE(recorder->clicks.empty());
}

}  // namespace
}  // namespace ombrix
