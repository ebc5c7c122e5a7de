/*
 * Tests CheckBoxButton, a button that keeps an integer check state and swaps its normal background
 * between a select image (state 1) and an unselect image (state 0). Buttons come either from a
 * one-object interface document through InterfaceLoader or from CheckBoxButton::make, and taps go
 * through the Driver once the button sits in a key window. The Recorder delegate captures the
 * state and the shown background at the moment clickBtn runs. This shows that the flip and the
 * image change both happen before the delegate hears. Other tests cover out-of-range states,
 * absent images, a second setup, an outlet to the file's owner and a delegate that releases the
 * button.
 */
#include "screens/CheckBoxButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/InterfaceRegistry.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screens/WidgetClasses.h"
#include "tests/screens/WidgetResources.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::Image;
using platform::ImagePtr;
using platform::Json;
using platform::Size;

// Records what the button shows and its state at the moment it is told.
class Recorder : public CheckBoxButtonDelegate {
 public:
  // Runs inside the tap, so it records the button as it stands after the flip.
  void clickBtn(CheckBoxButton& button) override {
    states.push_back(button.checkState());
    auto shown = button.backgroundImage(ControlStateNormal);
    // An empty name is recorded when no normal background is set.
    backgrounds.push_back(shown ? shown->name() : "");
  }
  std::vector<int> states;
  std::vector<std::string> backgrounds;
};

// A delegate that leaves the operation out.
class Silent : public CheckBoxButtonDelegate {};

class CheckBoxButtonTest : public platform::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerWidgetClasses();
    resources.writeImage("box_on", 30, 30);
    resources.writeImage("box_off", 30, 30);
  }

  // A button as an interface file makes it, with its two backgrounds.
  std::shared_ptr<CheckBoxButton> fromFile(const Json& properties = {{"backgroundImage",
                                                                       {{"normal", "box_off"}, {"highlighted", "box_on"}}}}) {
    // The file's normal background becomes the unselect image and its highlighted one the select
    // image, as the first test expects.
    Json document = Json::array({{{"class", "CheckBoxButton"}, {"frame", {10, 10, 30, 30}}, {"properties", properties}}});
    auto objects = platform::InterfaceLoader::loadDocument(document, nullptr, platform::InterfaceRegistry::shared());
    // Null when the document fails to load or yields no objects.
    if (!objects || objects->empty()) return nullptr;
    return std::dynamic_pointer_cast<CheckBoxButton>(objects->front());
  }

  // Puts the button on a screen and taps it through the driver.
  void tap(const std::shared_ptr<CheckBoxButton>& button) {
    // Only the first tap creates a window; later taps reuse it until a test resets it.
    if (!button->window()) {
      window = makeKeyWindow();
      window->addSubview(button);
    }
    ASSERT_TRUE(driver.tap(button));
  }

  static std::string shown(const CheckBoxButton& button) {
    auto image = button.backgroundImage(ControlStateNormal);
    return image ? image->name() : "";
  }

  ombrix::test::WidgetResources resources;
  platform::Driver driver;
  std::shared_ptr<platform::Window> window;
};

TEST_F(CheckBoxButtonTest, MadeFromAFileItTakesItsTwoImagesAndStartsOff) {
  auto button = fromFile();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->checkState(), 0);
  ASSERT_TRUE(button->selectImage());
  ASSERT_TRUE(button->unSelectImage());
  EXPECT_EQ(button->selectImage()->name(), "box_on");
  EXPECT_EQ(button->unSelectImage()->name(), "box_off");
  EXPECT_EQ(shown(*button), "box_off");
  // One tap action, its own.
  EXPECT_EQ(button->actionCount(platform::ControlEventTouchUpInside), 1u);
}

TEST_F(CheckBoxButtonTest, ATapFlipsTheStateShowsItsImageThenTellsTheDelegate) {
  auto button = fromFile();
  auto recorder = std::make_shared<Recorder>();
  button->setDelegate(recorder);
  tap(button);
  EXPECT_EQ(recorder->states, (std::vector<int>{1}));
  EXPECT_EQ(recorder->backgrounds, (std::vector<std::string>{"box_on"}));
  tap(button);
  EXPECT_EQ(recorder->states, (std::vector<int>{1, 0}));
  EXPECT_EQ(recorder->backgrounds, (std::vector<std::string>{"box_on", "box_off"}));
  // The highlighted background is never changed.
  EXPECT_EQ(button->backgroundImage(ControlStateHighlighted)->name(), "box_on");
}

TEST_F(CheckBoxButtonTest, AnyOtherStateIsStoredShowsNothingAndTheNextTapGivesZero) {
  auto button = fromFile();
  button->setCheckState(1);
  // 5 is stored but has no image, so the state-1 image stays shown.
  button->setCheckState(5);
  EXPECT_EQ(button->checkState(), 5);
  EXPECT_EQ(shown(*button), "box_on");
  auto recorder = std::make_shared<Recorder>();
  button->setDelegate(recorder);
  tap(button);
  // From 5 the tap gives 0, as it does from 1; the same holds from -1 below.
  EXPECT_EQ(recorder->states, (std::vector<int>{0}));
  EXPECT_EQ(shown(*button), "box_off");

  button->setCheckState(-1);
  tap(button);
  EXPECT_EQ(button->checkState(), 0);
}

TEST_F(CheckBoxButtonTest, AStateWithoutAnImageLeavesTheBackground) {
  auto button = fromFile();
  // With no state-1 image, selecting 1 keeps the unselect image shown.
  button->setImageForCheckState(nullptr, 1);
  EXPECT_FALSE(button->selectImage());
  button->setCheckState(1);
  EXPECT_EQ(button->checkState(), 1);
  EXPECT_EQ(shown(*button), "box_off");
}

TEST_F(CheckBoxButtonTest, SettingAnImageDoesNotRefreshWhatIsShown) {
  auto button = fromFile();
  resources.writeImage("box_other", 30, 30);
  // A new state-0 image is stored but shown only at the next setCheckState(0).
  button->setImageForCheckState(Image::named("box_other"), 0);
  EXPECT_EQ(button->unSelectImage()->name(), "box_other");
  EXPECT_EQ(shown(*button), "box_off");
  // Other states are ignored.
  button->setImageForCheckState(Image::named("box_other"), 2);
  EXPECT_EQ(button->selectImage()->name(), "box_on");
  button->setCheckState(0);
  EXPECT_EQ(shown(*button), "box_other");
}

TEST_F(CheckBoxButtonTest, ADelegateWithoutTheOperationOrNoneAtAllOnlyFlips) {
  auto button = fromFile();
  auto silent = std::make_shared<Silent>();
  button->setDelegate(silent);
  tap(button);
  EXPECT_EQ(button->checkState(), 1);
  // With the delegate released, the button still flips.
  silent.reset();
  tap(button);
  EXPECT_EQ(button->checkState(), 0);
}

TEST_F(CheckBoxButtonTest, WithOnlyANormalBackgroundBothStatesShowIt) {
  // The highlighted background falls back to the normal one, as the platform's does.
  auto button = fromFile({{"backgroundImage", "box_off"}});
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->selectImage());
  EXPECT_EQ(button->selectImage()->name(), "box_off");
  tap(button);
  EXPECT_EQ(button->checkState(), 1);
  EXPECT_EQ(shown(*button), "box_off");
}

TEST_F(CheckBoxButtonTest, WithoutImagesTheBackgroundStaysAsTheFileSetIt) {
  // No properties: both images are null and the background stays absent after a tap.
  auto button = fromFile(Json::object());
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->selectImage());
  EXPECT_FALSE(button->unSelectImage());
  tap(button);
  EXPECT_EQ(button->checkState(), 1);
  EXPECT_FALSE(button->backgroundImage(ControlStateNormal));
}

TEST_F(CheckBoxButtonTest, MadeInCodeItIsSetUpAtOnce) {
  // Made in code, the button has its tap action at once but no images until they are set.
  auto button = CheckBoxButton::make(platform::Rect(0, 0, 30, 30));
  EXPECT_EQ(button->checkState(), 0);
  EXPECT_FALSE(button->selectImage());
  EXPECT_EQ(button->actionCount(platform::ControlEventTouchUpInside), 1u);
  button->setSelectImage(Image::named("box_on"));
  button->setUnSelectImage(Image::named("box_off"));
  tap(button);
  EXPECT_EQ(shown(*button), "box_on");
}

// Setting the button up again resets its state and images but adds no second tap action:
// a tap still flips the state once and tells the delegate once.
TEST_F(CheckBoxButtonTest, SetUpTwiceItStillFlipsOncePerTap) {
  for (const bool madeFromAFile : {true, false}) {
    SCOPED_TRACE(madeFromAFile ? "from a file" : "in code");
    auto button = madeFromAFile ? fromFile() : CheckBoxButton::make(platform::Rect(0, 0, 30, 30));
    ASSERT_TRUE(button);
    auto recorder = std::make_shared<Recorder>();
    button->setDelegate(recorder);
    button->setCheckState(1);
    // A second initButton puts the state back to 0 and keeps a single action.
    button->initButton();
    EXPECT_EQ(button->checkState(), 0);
    EXPECT_EQ(button->actionCount(platform::ControlEventTouchUpInside), 1u);
    tap(button);
    EXPECT_EQ(button->checkState(), 1);
    EXPECT_EQ(recorder->states, (std::vector<int>{1}));
    // Drops the window so the next round's tap makes a new one.
    window.reset();
  }
}

TEST_F(CheckBoxButtonTest, TheDelegateOutletConnectsInAFile) {
  // A screen that is the file's owner and the button's delegate.
  class Screen : public platform::ViewController, public CheckBoxButtonDelegate {
   public:
    void clickBtn(CheckBoxButton& button) override { heard.push_back(button.checkState()); }
    std::vector<int> heard;
  };
  auto screen = std::make_shared<Screen>();
  // The delegate outlet names "owner", the object handed to loadDocument below as the file's
  // owner.
  Json document = {{"objects",
                    Json::array({{{"class", "CheckBoxButton"},
                                  {"frame", {0, 0, 30, 30}},
                                  {"properties", {{"backgroundImage", {{"normal", "box_off"}, {"highlighted", "box_on"}}}}},
                                  {"outlets", {{"delegate", "owner"}}}}})}};
  auto objects = platform::InterfaceLoader::loadDocument(document, screen.get(), platform::InterfaceRegistry::shared());
  ASSERT_TRUE(objects);
  auto button = std::dynamic_pointer_cast<CheckBoxButton>(objects->front());
  ASSERT_TRUE(button);
  tap(button);
  EXPECT_EQ(screen->heard, (std::vector<int>{1}));
}

TEST_F(CheckBoxButtonTest, ADelegateThatDropsTheButtonInItsCallIsSafe) {
  class Dropper : public CheckBoxButtonDelegate {
   public:
    void clickBtn(CheckBoxButton& button) override {
      // Removes the button from its window and drops the delegate's reference during the call;
      // only the test's local pointer keeps the button alive after that.
      button.removeFromSuperview();
      held.reset();
    }
    std::shared_ptr<CheckBoxButton> held;
  };
  auto button = fromFile();
  auto dropper = std::make_shared<Dropper>();
  dropper->held = button;
  button->setDelegate(dropper);
  std::weak_ptr<CheckBoxButton> weak = button;
  tap(button);
  button.reset();
  // Once the test's pointer goes, nothing else holds the button.
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace ombrix
