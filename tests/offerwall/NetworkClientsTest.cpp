// The stand-ins of the nine networks' clients, on their own: how they show their walls
// and what they do with what they cannot use.
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/offerwall/AdwoOfferWall.h"
#include "platform/offerwall/AppDriverWall.h"
#include "platform/offerwall/DianRuWall.h"
#include "platform/offerwall/DomobWallController.h"
#include "platform/offerwall/ImmobWallView.h"
#include "platform/offerwall/MiidiWall.h"
#include "platform/offerwall/NetworkWallScreen.h"
#include "platform/offerwall/WapsOffers.h"
#include "platform/offerwall/YouMiWall.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/offerwall/NetworkClientsReset.h"

namespace offerwall_test {
namespace {

using platform::RunLoop;

// Gives each test a freshly reset shared application, network clients back at their first state,
// and a visible key window whose root controller is what walls are shown over.
class NetworkClientsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Application::sharedApplication().reset();
    resetNetworkClients();
    window = platform::Window::make(platform::Application::mainScreenBounds());
    root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    // Drops the observers a test registered with the fixture as owner, so their callbacks, which
    // capture that test's locals by reference, cannot run after the test ends.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::Application::sharedApplication().reset();
  }

  static void pump() { RunLoop::main().pump(); }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::ViewController> root;
};

TEST_F(NetworkClientsTest, AWallScreenShowsTheNetworkAndTheUserAndClosesOnce) {
  auto screen = std::make_shared<platform::NetworkWallScreen>("Miidi", "10086");
  int closes = 0;
  screen->setOnClose([&] { ++closes; });
  ASSERT_TRUE(screen->presentOver(root, true));
  EXPECT_TRUE(screen->isShowing());
  EXPECT_EQ(root->presentedViewController(), screen);
  EXPECT_EQ(screen->titleLabel()->text(), "Miidi offer wall");
  EXPECT_EQ(screen->userLabel()->text(), "user id: 10086");
  EXPECT_EQ(screen->closeButton()->currentTitle(), "Close");

  // Tapping the close button dismisses the screen; the explicit close() after it must not run the
  // onClose callback again, hence closes stays 1.
  screen->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
  EXPECT_FALSE(screen->isShowing());
  EXPECT_EQ(root->presentedViewController(), nullptr);
  screen->close();
  EXPECT_EQ(closes, 1);
}

TEST_F(NetworkClientsTest, AWallScreenNeedsSomethingToShowOver) {
  auto screen = std::make_shared<platform::NetworkWallScreen>("Domob", std::nullopt);
  // With neither a controller nor a window there is nothing to show over, so both calls refuse.
  EXPECT_FALSE(screen->presentOver(nullptr, true));
  EXPECT_FALSE(screen->showInWindow(nullptr));
  // A missing user id is shown as (none).
  EXPECT_EQ(screen->userLabel()->text(), "user id: (none)");

  auto first = std::make_shared<platform::NetworkWallScreen>("Waps", "1");
  ASSERT_TRUE(first->presentOver(root, true));
  // root is already presenting first, so a second screen is refused, and presenting first again is
  // refused as well.
  EXPECT_FALSE(screen->presentOver(root, true)) << "the controller already presents a wall";
  EXPECT_FALSE(first->presentOver(root, true));
}

TEST_F(NetworkClientsTest, AWallScreenInAWindowLiesOverEverythingAndGoesOnClose) {
  auto screen = std::make_shared<platform::NetworkWallScreen>("YouMi", "1");
  ASSERT_TRUE(screen->showInWindow(window));
  // Shown in a window, the screen's view becomes the last and so topmost subview.
  EXPECT_EQ(window->subviews().back(), screen->view());
  EXPECT_TRUE(screen->isAppearing());
  screen->close();
  // close() takes the view out of its superview and ends the appearing state.
  EXPECT_EQ(screen->view()->superview(), nullptr);
  EXPECT_FALSE(screen->isAppearing());
}

TEST_F(NetworkClientsTest, AdwoRefusesWhatItCannotShowWithACode) {
  using platform::AdwoOfferWall;
  // A 32-character id is accepted while the five-character one below is refused; each refused call
  // leaves its reason in lastErrorCode.
  const std::string publishId(32, 'a');
  // 3 is not an event flag the client accepts, so the call fails with InvalidEventFlag.
  EXPECT_FALSE(AdwoOfferWall::setEventTarget(3, std::make_shared<int>(), [] {}));
  EXPECT_EQ(AdwoOfferWall::lastErrorCode(), AdwoOfferWall::InvalidEventFlag);
  // A null controller gives NotReadyForShow, while a real controller with a short id gives
  // NotInitialized.
  EXPECT_FALSE(AdwoOfferWall::presentWall(nullptr, publishId));
  EXPECT_EQ(AdwoOfferWall::lastErrorCode(), AdwoOfferWall::NotReadyForShow);
  EXPECT_FALSE(AdwoOfferWall::presentWall(root, "short"));
  EXPECT_EQ(AdwoOfferWall::lastErrorCode(), AdwoOfferWall::NotInitialized);
  EXPECT_TRUE(AdwoOfferWall::presentWall(root, publishId));
  EXPECT_FALSE(AdwoOfferWall::presentWall(root, publishId)) << "one wall at a time";
}

TEST_F(NetworkClientsTest, AdwoEventsGoToLiveTargetsOnly) {
  using platform::AdwoOfferWall;
  int logins = 0;
  auto target = std::make_shared<int>();
  // The client does not keep the target alive: once the test drops its only reference, pumping the
  // loop runs no login callback.
  AdwoOfferWall::setEventTarget(AdwoOfferWall::EventLogin, target, [&] { ++logins; });
  ASSERT_TRUE(AdwoOfferWall::presentWall(root, std::string(32, 'a')));
  target.reset();
  pump();
  EXPECT_EQ(logins, 0);
}

TEST_F(NetworkClientsTest, AdwoConsumesOnlyWhatThereIs) {
  using platform::AdwoOfferWall;
  // Seeds the balance at 10 through the test controls.
  AdwoOfferWall::testControls().points = 10;
  int left = -1;
  // Spending 11 of 10 fails with NotEnoughPoints and a negative amount with
  // ConsumptionNotAvailable, neither touching left; spending 4 then leaves 10 - 4 = 6.
  EXPECT_FALSE(AdwoOfferWall::consumePoints(11, left));
  EXPECT_EQ(AdwoOfferWall::lastErrorCode(), AdwoOfferWall::NotEnoughPoints);
  EXPECT_FALSE(AdwoOfferWall::consumePoints(-1, left));
  EXPECT_EQ(AdwoOfferWall::lastErrorCode(), AdwoOfferWall::ConsumptionNotAvailable);
  EXPECT_EQ(left, -1);
  EXPECT_TRUE(AdwoOfferWall::consumePoints(4, left));
  EXPECT_EQ(left, 6);
}

TEST_F(NetworkClientsTest, ClientsThatAreNotSetUpShowNothing) {
  platform::WapsOffers::showOffers(root);  // not connected
  platform::DianRuWall::showWall(root);    // not started
  platform::AppDriverWall::showWall(root, {}, true, false);
  pump();
  EXPECT_EQ(root->presentedViewController(), nullptr);

  int dismissed = 0;
  int shown = 0;
  // A client that was never launched shows nothing, yet still calls its dismiss callback once
  // after the pump.
  platform::YouMiWall::showOffers(true, [&] { ++shown; }, [&] { ++dismissed; });  // not launched
  pump();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(dismissed, 1);
}

// Offers asked for before the connection completes are shown once it succeeds, over the
// controller they were asked for, and dropped when it fails.
TEST_F(NetworkClientsTest, WapsShowsOffersAskedForWhileConnectingOnceConnected) {
  int succeeded = 0;
  int failed = 0;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, platform::WapsOffers::connectSuccessNotification, nullptr,
                     [&](const platform::Notification&) { ++succeeded; });
  center.addObserver(this, platform::WapsOffers::connectFailedNotification, nullptr,
                     [&](const platform::Notification&) { ++failed; });

  // The connection completes on the run loop, so the showOffers call right after it is held while
  // isConnecting is true and nothing is presented yet.
  platform::WapsOffers::connect("app", "Kestrin", "10086");
  platform::WapsOffers::showOffers(root);
  EXPECT_TRUE(platform::WapsOffers::isConnecting());
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // Pumping finishes the connection, posts the success notification and presents the held request
  // over root.
  pump();
  EXPECT_FALSE(platform::WapsOffers::isConnecting());
  EXPECT_EQ(succeeded, 1);
  ASSERT_NE(platform::WapsOffers::wallScreen(), nullptr);
  EXPECT_EQ(root->presentedViewController(), platform::WapsOffers::wallScreen());
  platform::WapsOffers::wallScreen()->close();
  pump();

  // Resetting clears the first connection so the second run starts unconnected; connectFails makes
  // that connection post the failure notification and drop the held request instead of presenting
  // it.
  platform::WapsOffers::resetForTesting();
  platform::WapsOffers::testControls().connectFails = true;
  platform::WapsOffers::connect("app", "Kestrin", "10086");
  platform::WapsOffers::showOffers(root);
  pump();
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(platform::WapsOffers::wallScreen(), nullptr);
}

// Counts each delegate callback and keeps failure texts so tests can compare exact outcomes.
class RecordingDomobDelegate : public platform::DomobWallControllerDelegate {
 public:
  void domobWallDidStartLoading(platform::DomobWallController&) override { ++started; }
  void domobWallDidFinishLoading(platform::DomobWallController&) override { ++finished; }
  void domobWallDidFailLoading(platform::DomobWallController&, const platform::Error& error) override {
    failures.push_back(error.localizedDescription());
  }
  void domobWallDidClose(platform::DomobWallController&) override { ++closed; }
  int started = 0;
  int finished = 0;
  int closed = 0;
  std::vector<std::string> failures;
};

TEST_F(NetworkClientsTest, DomobLoadsThenShowsAndTellsOfTheClosing) {
  auto delegate = std::make_shared<RecordingDomobDelegate>();
  auto wall = std::make_shared<platform::DomobWallController>("publisher", "10086");
  wall->setDelegate(delegate);
  // Loading starts at once even without a controller, but the failure naming the missing
  // controller arrives only after a pump.
  wall->presentOver(nullptr);
  EXPECT_EQ(delegate->started, 1);
  pump();
  EXPECT_EQ(delegate->failures, std::vector<std::string>{"no controller to show the wall over"});

  // With root, the next pump finishes loading and presents the wall; closing its screen then tells
  // the delegate without any pump.
  wall->presentOver(root);
  pump();
  EXPECT_EQ(delegate->finished, 1);
  ASSERT_NE(wall->wallScreen(), nullptr);
  wall->wallScreen()->close();
  EXPECT_EQ(delegate->closed, 1);
}

class RecordingImmobDelegate : public platform::ImmobWallViewDelegate {
 public:
  void immobViewDidFail(platform::ImmobWallView&, int code) override { codes.push_back(code); }
  void immobViewDidQueryScore(platform::ImmobWallView&, int score, const std::optional<std::string>& message) override {
    scores.emplace_back(score, message);
  }
  std::vector<int> codes;
  std::vector<std::pair<int, std::optional<std::string>>> scores;
};

TEST_F(NetworkClientsTest, ImmobWithoutAnAdUnitFailsAndAnswersUnknownUnits) {
  auto delegate = std::make_shared<RecordingImmobDelegate>();
  // Without an ad unit, load reports code 400 through the delegate and a score query for any unit
  // answers 0, both only after the pump.
  auto view = std::make_shared<platform::ImmobWallView>(std::nullopt);
  view->setDelegate(delegate);
  view->load();
  view->queryScore("other");
  pump();
  EXPECT_EQ(delegate->codes, std::vector<int>{400});
  ASSERT_EQ(delegate->scores.size(), 1u);
  EXPECT_EQ(delegate->scores[0].first, 0);
  view->display();
  EXPECT_EQ(root->presentedViewController(), nullptr) << "the delegate gave no controller";
}

TEST_F(NetworkClientsTest, AGoneDelegateHearsNothing) {
  auto delegate = std::make_shared<RecordingImmobDelegate>();
  auto view = std::make_shared<platform::ImmobWallView>("unit");
  view->setDelegate(delegate);
  view->load();
  // Dropping the view before pumping means the delegate, though still alive, receives nothing from
  // the load.
  view.reset();
  pump();
  EXPECT_TRUE(delegate->codes.empty());
}

}  // namespace
}  // namespace offerwall_test
