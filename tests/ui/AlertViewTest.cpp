/*
 * Tests AlertView on UiTest: button indices with the cancel button first, and the application
 * holding each shown alert in standingAlerts until it is answered. A press first tells the
 * delegate clickedButtonAtIndex while the alert still stands, then didDismissWithButtonIndex, and
 * the alert is then released; dismissing in code skips the click. An alert holds its delegate
 * weakly, so a press still works after the delegate is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AlertView.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using AlertViewTest = test::UiTest;

// Records each click with its alert's title, how many alerts stood during the click, and each
// dismissal index.
class Answers : public AlertViewDelegate {
 public:
  void clickedButtonAtIndex(AlertView& alert, int index) override {
    clicks.emplace_back(alert.title().value_or(""), index);
    standingDuringClick = Application::sharedApplication().standingAlerts().size();
  }
  void didDismissWithButtonIndex(AlertView&, int index) override { dismissed.push_back(index); }
  std::vector<std::pair<std::string, int>> clicks;
  std::vector<int> dismissed;
  std::size_t standingDuringClick = 0;
};

TEST_F(AlertViewTest, ButtonsCountTheCancelButtonFirst) {
  auto alert = AlertView::make("温馨提示", "message", {}, "取消", {"确定"});
  EXPECT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
  EXPECT_FALSE(alert->buttonTitleAtIndex(2));
  EXPECT_FALSE(alert->buttonTitleAtIndex(-1));
  auto noCancel = AlertView::make("t", std::nullopt, {}, std::nullopt, {"a"});
  EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
  EXPECT_EQ(noCancel->firstOtherButtonIndex(), 0);
}

TEST_F(AlertViewTest, TwoStandingAlertsEachTellTheirOwnDelegate) {
  auto firstAnswers = std::make_shared<Answers>();
  auto secondAnswers = std::make_shared<Answers>();
  // Weak pointers show that, once this scope ends, only the application keeps the alerts alive.
  std::weak_ptr<AlertView> weakFirst, weakSecond;
  {
    auto first = AlertView::make("first", "one", firstAnswers, "确定");
    auto second = AlertView::make("second", "two", secondAnswers, "取消", {"确定"});
    first->show();
    second->show();
    weakFirst = first;
    weakSecond = second;
  }
  // The application holds them while they stand.
  auto standing = Application::sharedApplication().standingAlerts();
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_EQ(standing[0]->title(), "first");

  // Index 1 on the second alert is "确定", after cancel at 0. During the click both alerts still
  // stand, and only the second delegate hears of it.
  EXPECT_TRUE(standing[1]->pressButtonAtIndex(1));
  EXPECT_EQ(secondAnswers->clicks, (std::vector<std::pair<std::string, int>>{{"second", 1}}));
  EXPECT_EQ(secondAnswers->standingDuringClick, 2u);
  EXPECT_EQ(secondAnswers->dismissed, (std::vector<int>{1}));
  EXPECT_TRUE(firstAnswers->clicks.empty());
  // Dropping the test's copy releases the last reference, since the application let go after the
  // press.
  standing.clear();
  EXPECT_TRUE(weakSecond.expired());

  auto remaining = Application::sharedApplication().standingAlerts();
  ASSERT_EQ(remaining.size(), 1u);
  EXPECT_FALSE(remaining[0]->pressButtonAtIndex(1));  // it has one button only
  EXPECT_TRUE(remaining[0]->pressButtonAtIndex(0));
  EXPECT_EQ(firstAnswers->clicks, (std::vector<std::pair<std::string, int>>{{"first", 0}}));
  remaining.clear();
  EXPECT_TRUE(weakFirst.expired());
  EXPECT_TRUE(Application::sharedApplication().standingAlerts().empty());
}

TEST_F(AlertViewTest, APressReachesNoOneWhenTheDelegateIsGone) {
  // The delegate is set and then dropped at the end of the scope; the press still dismisses the
  // alert without calling anyone.
  auto alert = AlertView::make("t", "m", {}, "确定");
  {
    auto answers = std::make_shared<Answers>();
    alert->setDelegate(answers);
  }
  alert->show();
  EXPECT_TRUE(alert->pressButtonAtIndex(0));
  EXPECT_FALSE(alert->isVisible());
  EXPECT_FALSE(alert->pressButtonAtIndex(0));  // answered once only
}

TEST_F(AlertViewTest, ADelegateMayShowAnotherAlertFromItsAnswer) {
  struct Chain : AlertViewDelegate {
    // An alert shown from inside the click stays standing, while the alert that was answered
    // leaves the list.
    void clickedButtonAtIndex(AlertView&, int) override { AlertView::make("next", "", {}, "确定")->show(); }
  };
  auto chain = std::make_shared<Chain>();
  auto alert = AlertView::make("first", "", chain, "确定");
  alert->show();
  alert->pressButtonAtIndex(0);
  auto standing = Application::sharedApplication().standingAlerts();
  ASSERT_EQ(standing.size(), 1u);
  EXPECT_EQ(standing[0]->title(), "next");
}

TEST_F(AlertViewTest, DismissingInCodeSkipsTheClick) {
  auto answers = std::make_shared<Answers>();
  auto alert = AlertView::make("t", "m", answers, "确定");
  alert->show();
  alert->show();  // showing twice stands once
  EXPECT_EQ(Application::sharedApplication().standingAlerts().size(), 1u);
  // Dismissing in code reports only the dismissal, with the given index, and removes the alert
  // from standingAlerts.
  alert->dismissWithClickedButtonIndex(0, true);
  EXPECT_TRUE(answers->clicks.empty());
  EXPECT_EQ(answers->dismissed, (std::vector<int>{0}));
  EXPECT_TRUE(Application::sharedApplication().standingAlerts().empty());
}

}  // namespace
}  // namespace platform
