/*
 * Exercises the utility widget's alert, loading strip and bottom prompt helpers against the test
 * UI. Alerts are read back from the application's standing alerts and answered by pressing their
 * buttons, while completions record the index they hear. The tests also track which of the widget,
 * the alert and the completion stay alive. The strip and prompt tests move time forward with
 * advance and check frames, status bar state and removal at the whole-second points the helpers
 * use.
 */
#include "screens/UtilityWidget.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "screens/GeometryAddition.h"
#include "tests/ui/UiTest.h"

namespace ombrix {
namespace {

using platform::AlertView;
using platform::Application;
using platform::Rect;
using platform::View;

class UtilityWidgetTest : public platform::test::UiTest {
 protected:
  // Builds a fresh list on each call, so keep the result when several alerts must be pressed after
  // others have gone.
  static std::vector<std::shared_ptr<AlertView>> alerts() { return Application::sharedApplication().standingAlerts(); }
  static Application& app() { return Application::sharedApplication(); }

  // Records the indexes a completion hears.
  AlertCompleteBlock recorder(std::vector<long>& into) {
    // Captures the vector by reference, so it must outlive the alert, and each call of the
    // completion appends one index.
    return [&into](long index) { into.push_back(index); };
  }
};

TEST_F(UtilityWidgetTest, OneButtonAlertAnswersZeroOnce) {
  std::vector<long> answers;
  // With no other-button title the alert has a single button, which is also the cancel button at
  // index 0.
  UtilityWidget::showAlertComplete(recorder(answers), "温馨提示", "兑换成功");
  ASSERT_EQ(alerts().size(), 1u);
  auto alert = alerts().front();
  EXPECT_EQ(alert->title(), "温馨提示");
  EXPECT_EQ(alert->message(), "兑换成功");
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  EXPECT_EQ(alert->cancelButtonIndex(), 0);

  platform::Driver driver;
  // Pressing through the driver answers the alert and also dismisses it, so no alert is left
  // standing afterwards.
  EXPECT_TRUE(driver.pressAlertButton(0));
  EXPECT_EQ(answers, (std::vector<long>{0}));
  EXPECT_TRUE(alerts().empty());
  // Pressed again (it is gone): no second answer.
  alert->pressButtonAtIndex(0);
  EXPECT_EQ(answers, (std::vector<long>{0}));
}

TEST_F(UtilityWidgetTest, TwoButtonAlertCancelIsZeroAndTheOtherOne) {
  struct Case {
    int pressed;
    long expected;
  };
  // Each pass shows a fresh alert, and the previous one was dismissed by its press, so exactly one
  // stands each time.
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    std::vector<long> answers;
    // Giving an other-button title puts the cancel button first, so presses map straight onto
    // indexes 0 and 1.
    UtilityWidget::showAlertComplete(recorder(answers), "温馨提示", "有新版本", "确定");
    ASSERT_EQ(alerts().size(), 1u);
    auto alert = alerts().front();
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    alert->pressButtonAtIndex(c.pressed);
    EXPECT_EQ(answers, (std::vector<long>{c.expected})) << "pressed " << c.pressed;
  }
}

TEST_F(UtilityWidgetTest, TwoStandingAlertsAnswerTheirOwnCompletions) {
  std::vector<long> first;
  std::vector<long> second;
  UtilityWidget::showAlertComplete(recorder(first), "温馨提示", "one", "确定");
  // Both alerts stand at once, listed in the order they were shown.
  UtilityWidget::showAlertComplete(recorder(second), "温馨提示", "two", "确定");
  auto standing = alerts();
  ASSERT_EQ(standing.size(), 2u);
  // Answered in the other order than shown.
  standing[1]->pressButtonAtIndex(0);
  standing[0]->pressButtonAtIndex(1);
  EXPECT_EQ(first, (std::vector<long>{1}));
  EXPECT_EQ(second, (std::vector<long>{0}));
}

TEST_F(UtilityWidgetTest, NothingIsHeldOnceTheCompletionHasRun) {
  // Only the completion holds a copy of the token, so the token's expiry shows whether the
  // completion itself was released.
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> captured = token;
  std::weak_ptr<AlertView> weakAlert;
  std::weak_ptr<platform::AlertViewDelegate> weakWidget;
  {
    UtilityWidget::showAlertComplete([token](long) {}, "温馨提示", "text");
    // Dropping the local owner leaves the completion's copy as the only one.
    token.reset();
    auto alert = alerts().front();
    weakAlert = alert;
    weakWidget = alert->delegate();
    // The widget owns itself while its alert stands.
    EXPECT_FALSE(weakWidget.expired());
    EXPECT_FALSE(captured.expired());
    alert->pressButtonAtIndex(0);
  }
  EXPECT_TRUE(weakWidget.expired());
  EXPECT_TRUE(weakAlert.expired());
  // The completion went with it, and what it captured.
  EXPECT_TRUE(captured.expired());
}

TEST_F(UtilityWidgetTest, AnAlertTakenDownUnansweredLetsItsWidgetGo) {
  std::vector<long> answers;
  UtilityWidget::showAlertComplete(recorder(answers), "温馨提示", "text");
  std::weak_ptr<platform::AlertViewDelegate> weakWidget;
  {
    auto alert = alerts().front();
    weakWidget = alert->delegate();
    // Taking the alert down directly, without a press, calls no completion but still ends the
    // widget's hold on itself.
    alert->dismissWithClickedButtonIndex(0, false);
  }
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(weakWidget.expired());
}

TEST_F(UtilityWidgetTest, WithoutACompletionTheAnswerReachesNoOne) {
  // A null completion and an absent message: the alert shows with no message, and a press still
  // succeeds and frees the widget.
  UtilityWidget::showAlertComplete(nullptr, "温馨提示", std::nullopt);
  auto alert = alerts().front();
  EXPECT_FALSE(alert->message().has_value());
  std::weak_ptr<platform::AlertViewDelegate> weakWidget = alert->delegate();
  EXPECT_TRUE(alert->pressButtonAtIndex(0));
  EXPECT_TRUE(weakWidget.expired());
}

TEST_F(UtilityWidgetTest, ACompletionMayShowTheNextAlert) {
  std::vector<long> second;
  UtilityWidget::showAlertComplete(
      [this, &second](long) { UtilityWidget::showAlertComplete(recorder(second), "温馨提示", "next"); }, "温馨提示",
      "first");
  // The first completion runs after its alert has gone, so the alert it shows is the only one
  // standing; this is captured so the nested call can use recorder.
  alerts().front()->pressButtonAtIndex(0);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts().front()->message(), "next");
  alerts().front()->pressButtonAtIndex(0);
  EXPECT_EQ(second, (std::vector<long>{0}));
}

// The loading strip.

TEST_F(UtilityWidgetTest, TheStripStandsInTheFirstWindow) {
  // Two windows exist, and the strip goes into the first one made, not the last one made key.
  auto first = makeKeyWindow();
  auto second = makeKeyWindow();
  UtilityWidget::showNetLoadingStatusBar("加载中");
  // Showing the strip hides the status bar, and the strip takes its place as a 320 by 20 band at
  // the top of the window.
  EXPECT_TRUE(app().isStatusBarHidden());
  EXPECT_FALSE(second->viewWithTag(888));
  auto strip = first->viewWithTag(888);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frame(), Rect(0, 0, 320, 20));
  EXPECT_EQ(strip->backgroundColor(), platform::Color::black());
  EXPECT_FALSE(strip->isOpaque());
  ASSERT_EQ(strip->subviews().size(), 2u);
  // The strip's children come in a fixed order: the spinning indicator first, then the label.
  auto indicator = std::dynamic_pointer_cast<platform::ActivityIndicatorView>(strip->subviews()[0]);
  ASSERT_TRUE(indicator);
  EXPECT_EQ(indicator->frame(), Rect(28, 8, 4, 4));
  EXPECT_EQ(indicator->style(), platform::ActivityIndicatorViewStyle::White);
  EXPECT_TRUE(indicator->isAnimating());
  auto label = std::dynamic_pointer_cast<platform::Label>(strip->subviews()[1]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->frame(), Rect(50, 0, 290, 20));
  EXPECT_EQ(label->text(), "加载中");
  EXPECT_EQ(label->textColor(), platform::Color::white());
  EXPECT_EQ(label->font(), platform::Font::systemFont(12));
  EXPECT_EQ(label->backgroundColor(), platform::Color::black());
}

TEST_F(UtilityWidgetTest, ASecondStripOnlyHidesTheStatusBarAgain) {
  auto window = makeKeyWindow();
  UtilityWidget::showNetLoadingStatusBar("first");
  // Showing the status bar by hand between the calls reveals what a second call still does: it
  // hides the bar again but adds no second strip and keeps the first text.
  app().setStatusBarHidden(false);
  UtilityWidget::showNetLoadingStatusBar("second");
  EXPECT_TRUE(app().isStatusBarHidden());
  int strips = 0;
  // Counts direct children tagged 888, because viewWithTag alone would not reveal a duplicate.
  for (const auto& child : window->subviews()) strips += child->tag() == 888 ? 1 : 0;
  EXPECT_EQ(strips, 1);
  auto label = std::dynamic_pointer_cast<platform::Label>(window->viewWithTag(888)->subviews()[1]);
  EXPECT_EQ(label->text(), "first");
}

TEST_F(UtilityWidgetTest, CompletingTheStripStopsItAndRemovesItTwoSecondsLater) {
  auto window = makeKeyWindow();
  UtilityWidget::showNetLoadingStatusBar("加载中");
  // Completing reuses the standing strip: the indicator stops, the text is replaced, and the
  // status bar stays hidden until removal.
  UtilityWidget::showNetLoadCompleteStatusBar("完成");
  auto strip = window->viewWithTag(888);
  ASSERT_TRUE(strip);
  auto indicator = std::dynamic_pointer_cast<platform::ActivityIndicatorView>(strip->subviews()[0]);
  auto label = std::dynamic_pointer_cast<platform::Label>(strip->subviews()[1]);
  EXPECT_FALSE(indicator->isAnimating());
  EXPECT_EQ(label->text(), "完成");
  EXPECT_TRUE(app().isStatusBarHidden());
  // At 1.9 seconds the strip still stands, and the last 0.1 reaches the two-second mark, where the
  // strip goes and the status bar returns.
  advance(1.9);
  EXPECT_TRUE(window->viewWithTag(888));
  advance(0.1);
  EXPECT_FALSE(window->viewWithTag(888));
  EXPECT_FALSE(app().isStatusBarHidden());
}

TEST_F(UtilityWidgetTest, CompletingWithoutAStripShowsTheStatusBarTwoSecondsLater) {
  auto window = makeKeyWindow();
  // The status bar is hidden beforehand so that its return after two seconds can be seen even
  // though no strip exists.
  app().setStatusBarHidden(true);
  const auto childrenBefore = window->subviews().size();
  UtilityWidget::showNetLoadCompleteStatusBar("完成");
  EXPECT_TRUE(app().isStatusBarHidden());
  EXPECT_EQ(window->subviews().size(), childrenBefore);
  advance(2.0);
  EXPECT_FALSE(app().isStatusBarHidden());
}

TEST_F(UtilityWidgetTest, WithoutAWindowTheStripIsNotShown) {
  // With no window the strip has nowhere to go, yet the status bar is still hidden, and removing
  // the strip shows it again.
  UtilityWidget::showNetLoadingStatusBar("加载中");
  EXPECT_TRUE(app().isStatusBarHidden());
  UtilityWidget::removeNetLoadingStatusBar();
  EXPECT_FALSE(app().isStatusBarHidden());
}

// The bottom prompt.

TEST_F(UtilityWidgetTest, APromptSlidesInAtTheBottomAndOutAfterTheWholeSecondsOfItsDelay) {
  auto window = makeKeyWindow();
  // Taken before the prompt is added, so the prompt's bottom edge can be checked against the
  // window's bottom edge.
  const platform::Float windowBottom = bottom(*window);
  auto prompt = View::make(Rect(0, 0, 320, 40));
  int completions = 0;
  bool removedBeforeCompletion = false;
  // A 2.7 second delay waits only its whole seconds, 2, before sliding out, and the completion
  // records whether the prompt was already gone.
  UtilityWidget::showPromptViewInBottom(prompt, 2.7, [&] {
    ++completions;
    removedBeforeCompletion = prompt->superview() == nullptr;
  });
  EXPECT_EQ(prompt->superview(), window);
  EXPECT_FLOAT_EQ(bottom(*prompt), windowBottom);
  // The slide-in is a keyframe animation found under the key myPostion.
  auto slideIn = std::dynamic_pointer_cast<platform::KeyframeAnimation>(prompt->layer().animationForKey("myPostion"));
  ASSERT_TRUE(slideIn);
  ASSERT_TRUE(slideIn->path());
  const auto& elements = slideIn->path()->elements();
  ASSERT_EQ(elements.size(), 2u);
  // The path starts at x 160, the middle of the 320 wide prompt, and y 20 below the window's
  // bottom, half the prompt's height, then ends at the prompt's resting centre.
  EXPECT_EQ(elements[0].point, (platform::Point{160, windowBottom + 20}));
  EXPECT_EQ(elements[1].point, prompt->center());

  advance(1.99);
  // Until the 2 second mark the prompt sits unmoved.
  EXPECT_TRUE(prompt->transform().isIdentity());
  advance(0.01);
  // Sliding down by its own height.
  EXPECT_EQ(prompt->transform(), platform::AffineTransform::makeTranslation(0, 40));
  EXPECT_EQ(prompt->superview(), window);
  EXPECT_EQ(completions, 0);
  // The slide-out takes 0.25 seconds, after which the prompt is removed and the completion runs.
  advance(0.25);
  EXPECT_EQ(prompt->superview(), nullptr);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(removedBeforeCompletion);
}

TEST_F(UtilityWidgetTest, APromptDelayUnderOneSecondDoesNotWait) {
  auto window = makeKeyWindow();
  auto prompt = View::make(Rect(0, 0, 320, 40));
  bool done = false;
  // 0.5 has no whole seconds, so the slide-out begins at once with no wait.
  UtilityWidget::showPromptViewInBottom(prompt, 0.5, [&] { done = true; });
  advance(0);
  EXPECT_FALSE(prompt->transform().isIdentity());
  advance(0.25);
  EXPECT_TRUE(done);
  EXPECT_EQ(prompt->superview(), nullptr);
}

TEST_F(UtilityWidgetTest, OnlyATaggedPromptCanBeTakenAwayEarly) {
  auto window = makeKeyWindow();
  auto untagged = View::make(Rect(0, 0, 320, 40));
  // No tag is set, so the early removal below leaves this prompt in place.
  UtilityWidget::showPromptViewInBottom(untagged, 5, nullptr);
  UtilityWidget::removePromptViewInBottom();
  advance(0.25);
  EXPECT_EQ(untagged->superview(), window);

  auto tagged = View::make(Rect(0, 0, 320, 40));
  // Tag 889 is what lets removePromptViewInBottom find the prompt.
  tagged->setTag(889);
  bool done = false;
  UtilityWidget::showPromptViewInBottom(tagged, 5, [&] { done = true; });
  UtilityWidget::removePromptViewInBottom();
  // The early removal starts the slide-out at once, moving the prompt down by its height of 40.
  EXPECT_EQ(tagged->transform(), platform::AffineTransform::makeTranslation(0, 40));
  advance(0.25);
  EXPECT_EQ(tagged->superview(), nullptr);
  // The early removal calls no completion; the prompt's own end still does.
  EXPECT_FALSE(done);
  // After the full 5 seconds each prompt's own timer has run: the tagged one's completion fires
  // and the untagged one is removed.
  advance(5);
  EXPECT_TRUE(done);
  EXPECT_EQ(untagged->superview(), nullptr);
}

TEST_F(UtilityWidgetTest, BadPromptArgumentsAreHarmless) {
  auto window = makeKeyWindow();
  // A null prompt is ignored without calling its completion, and the completion fails the test if
  // it ever runs.
  UtilityWidget::showPromptViewInBottom(nullptr, 1, [] { FAIL() << "no prompt, no completion"; });
  auto prompt = View::make(Rect(0, 0, 320, 40));
  bool done = false;
  // NaN and negative delays behave like no wait, so the completion arrives after the 0.25 second
  // slide-out.
  UtilityWidget::showPromptViewInBottom(prompt, std::numeric_limits<double>::quiet_NaN(), [&] { done = true; });
  advance(0.25);
  EXPECT_TRUE(done);
  auto negative = View::make(Rect(0, 0, 320, 40));
  done = false;
  UtilityWidget::showPromptViewInBottom(negative, -3, [&] { done = true; });
  advance(0.25);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace ombrix
