/*
 * Exercises ConsumeAlarmView through its static showAlertComplete entry, which puts the dialog
 * into the key window, and through a platform Driver that taps named views, types into the account
 * field and presses alert buttons. Each test seeds the shared UserInfo profile with rates, amount
 * lists, stored accounts and balance, opens a dialog for one exchange type, then reads back
 * labels, check states, toasts, alerts and what the completion recorded. The completion fires with
 * parameters only after three steps: check an amount, confirm, then press alert button 1. Top-up
 * (type 2) also posts to the price-list path whenever editing of the account ends.
 */
#include "screens/ConsumeAlarmView.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"
#include "screens/GeometryAddition.h"
#include "tests/screens/ExchangeTest.h"
#include "tests/screens/WidgetResources.h"

namespace ombrix {
namespace {

using platform::Json;
using platform::ViewQuery;
using TextList = UserInfo::TextList;

// The tip every refused cost gets in these tests: no amount chosen, a cost above the balance, a
// negative cost or one beyond the 32-bit range.
constexpr const char* kNotEnough = "你当前的钻石不够，稍后再试。";

// What the dialog's completion heard.
struct Answer {
  // True only when the dialog's cancel path answered; a confirmed exchange answers false.
  bool cancelled = false;
  // Empty on cancel; on confirm it holds account, points and type, as
  // ConfirmingHandsTheParametersOverAndTakesTheDialogAway checks.
  std::optional<Json> parameters;
};

class ConsumeAlarmViewTest : public test::ExchangeTest {
 protected:
  // Opens a dialog for `type`, recording its answers in `answers`.
  std::shared_ptr<ConsumeAlarmView> open(int type) {
    // Every answer of every dialog opened here lands in the same answers vector, so tests that
    // open several dialogs either count them all or clear it first.
    ConsumeAlarmView::showAlertComplete(
        [this](bool cancelled, std::optional<Json> parameters) { answers.push_back({cancelled, std::move(parameters)}); },
        type);
    // Null when nothing was shown, for example with no key window or no dialog file.
    return shownDialog();
  }
  std::shared_ptr<ConsumeAlarmView> shownDialog() const {
    std::shared_ptr<ConsumeAlarmView> found;
    // Keeps the last matching subview, so with several dialogs present the topmost one wins; null
    // when there is none.
    for (const auto& child : window->subviews()) {
      if (auto dialog = std::dynamic_pointer_cast<ConsumeAlarmView>(child)) found = dialog;
    }
    return found;
  }
  // Texts of the four amount labels in box order, first to fourth; each is optional because a
  // label may carry no text at all.
  static std::vector<std::optional<std::string>> amounts(const ConsumeAlarmView& dialog) {
    return {dialog.exchangeContentFirstLabel()->text(), dialog.exchangeContentSecondLabel()->text(),
            dialog.exchangeContentThirdLabel()->text(), dialog.exchangeContentForthLabel()->text()};
  }
  // Check states in box order, where 1 is checked and 0 is not.
  static std::vector<int> states(const ConsumeAlarmView& dialog) {
    return {dialog.exchangeContentFirstBtn()->checkState(), dialog.exchangeContentSecondBtn()->checkState(),
            dialog.exchangeContentThirdBtn()->checkState(), dialog.exchangeContentForthBtn()->checkState()};
  }
  // Text of the cost label, which the dialog sets to the chosen amount's leading integer times the
  // rate.
  static std::optional<std::string> cost(const ConsumeAlarmView& dialog) { return dialog.consumeContentLabel()->text(); }
  static void setAccount(ConsumeAlarmView& dialog, const std::string& text) { dialog.contentTextField()->setText(text); }

  // Finds views by name and acts on them as a user would; each call returns a result that tests
  // wrap in ASSERT_TRUE.
  platform::Driver driver;
  std::vector<Answer> answers;
};

using Amounts = std::vector<std::optional<std::string>>;
// What the four amount labels show when no amount fills them: the text the dialog file gives each
// label.
const Amounts kNoAmounts = {"暂无", "暂无", "暂无", "暂无"};

TEST_F(ConsumeAlarmViewTest, FillsTheDialogForEachType) {
  struct Case {
    int type;
    std::string accountCaption, contentCaption, placeholder, prefill;
    int rate;
  };
  // Type 0 has no stored account in the profile, so its field starts empty; types 1 to 3 prefill
  // the QQ, phone and Alipay numbers set below.
  const Case cases[] = {
      {0, "Kestrin号码", "兑换时间", "请输入Kestrin号", "", 100},
      {1, "QQ号码", "兑换Q币", "请输入QQ号", "123456", 10},
      {2, "手机号", "兑换金额", "请输入手机号", "13800138000", 11},
      {3, "支付宝账号", "兑换金额", "请输入支付宝账号", "pay@example.com", 120},
  };
  // Every type's rate is set once, so a single loop can check each type against its own rate.
  user().setKtRate(100);
  user().setQbRate(10);
  user().setTelpayRate(11);
  user().setAlipayRate(120);
  user().setQqNumber(Json("123456"));
  user().setPhoneNumber(Json("13800138000"));
  user().setAlipayNumber(Json("pay@example.com"));
  user().setKtChargeList(TextList{"1", "2"});
  for (const Case& c : cases) {
    auto dialog = open(c.type);
    ASSERT_TRUE(dialog) << c.type;
    // exchangetype reports back exactly the type passed to showAlertComplete.
    EXPECT_EQ(dialog->exchangetype(), c.type);
    EXPECT_EQ(dialog->exchangeAccountLabel()->text(), c.accountCaption) << c.type;
    EXPECT_EQ(dialog->exchangeContentLabel()->text(), c.contentCaption) << c.type;
    EXPECT_EQ(dialog->contentTextField()->placeholder(), c.placeholder) << c.type;
    EXPECT_EQ(dialog->contentTextField()->text(), c.prefill) << c.type;
    EXPECT_EQ(dialog->exchangeRate(), c.rate) << c.type;
    // The prefilled text is also remembered as the previous account; top-up compares against it
    // when editing ends.
    EXPECT_EQ(dialog->previousAccountInfo(), c.prefill) << c.type;
    EXPECT_EQ(dialog->superview(), window);
    // The new dialog is the last subview, so it sits over everything else in the window.
    EXPECT_EQ(window->subviews().back(), dialog) << "the dialog lies over everything";
    // Taking each dialog away keeps the window holding at most one of them between cases.
    dialog->clickCancel(*dialog);
  }
}

TEST_F(ConsumeAlarmViewTest, WithoutAKnownProfileValueTheFieldKeepsItsFileText) {
  user().setQbRate(10);
  // No QQ number is stored, so nothing replaces the field's file text, which is empty.
  auto dialog = open(1);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->contentTextField()->text(), "");
  EXPECT_EQ(dialog->previousAccountInfo(), "");
}

TEST_F(ConsumeAlarmViewTest, ATypeOutsideTheFourLeavesTheFileTextsAndRateZero) {
  user().setKtRate(100);
  user().setKtChargeList(TextList{"1", "2"});
  // Type 4 matches none of the four types, so captions, placeholder and rate stay as loaded, and
  // the Kestrin amount list is not used either.
  auto dialog = open(4);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->exchangetype(), 4);
  EXPECT_EQ(dialog->exchangeRate(), 0);
  EXPECT_FALSE(dialog->exchangeAccountLabel()->text());
  EXPECT_FALSE(dialog->contentTextField()->placeholder());
  EXPECT_EQ(amounts(*dialog), kNoAmounts);
  // Confirming an unknown type takes the dialog away without an answer.
  user().setRemainPoints(100);
  setAccount(*dialog, "x");
  // At rate 0 no box could make a cost, so the cost label is written directly to get past the
  // amount check (5 is at most the balance of 100).
  dialog->consumeContentLabel()->setText("5");
  dialog->clickConfirm(*dialog);
  ASSERT_EQ(alerts().size(), 1u);
  // Button 1 of the alert is the confirm button; for this type it removes the dialog and calls no
  // completion.
  ASSERT_TRUE(driver.pressAlertButton(1));
  EXPECT_FALSE(shownDialog());
  EXPECT_TRUE(answers.empty());
}

TEST_F(ConsumeAlarmViewTest, ShowsAtMostTheFirstFourAmounts) {
  struct Case {
    std::optional<TextList> list;
    Amounts shown;
  };
  // Only the first four amounts are shown; missing slots keep their file text, and an empty list
  // behaves exactly like no list.
  const Case cases[] = {
      {TextList{"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4"}},
      {TextList{"10", "20"}, {"10", "20", "暂无", "暂无"}},
      {TextList{}, kNoAmounts},
      {std::nullopt, kNoAmounts},
  };
  user().setKtRate(1);
  for (const Case& c : cases) {
    user().setKtChargeList(c.list);
    auto dialog = open(0);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(amounts(*dialog), c.shown);
    // No box is checked, so the cost label keeps its file text "0".
    EXPECT_EQ(cost(*dialog), "0") << "the cost keeps its file text";
    dialog->clickCancel(*dialog);
  }
}

TEST_F(ConsumeAlarmViewTest, ACheckedBoxGivesTheCostOfItsAmountAndTheBoxesStayExclusive) {
  user().setQqNumber(Json("123456"));
  user().setQbRate(10);
  user().setQbChargeList(TextList{"10", "20", "50", "100"});
  auto dialog = open(1);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->contentTextField()->text(), "123456");

  // amountBox2 is the second box: 20 times the rate of 10 gives 200.
  ASSERT_TRUE(driver.tap(ViewQuery::name("amountBox2")));
  EXPECT_EQ(states(*dialog), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(cost(*dialog), "200");

  // Checking box 4 unchecks box 2; 100 times 10 gives 1000.
  ASSERT_TRUE(driver.tap(ViewQuery::name("amountBox4")));
  EXPECT_EQ(states(*dialog), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(cost(*dialog), "1000");

  // The checked box tapped again: nothing chosen, nothing to pay.
  ASSERT_TRUE(driver.tap(ViewQuery::name("amountBox4")));
  // Unchecking the only checked box sets the cost back to "0".
  EXPECT_EQ(states(*dialog), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(cost(*dialog), "0");
}

TEST_F(ConsumeAlarmViewTest, TheCostReadsTheLeadingIntegerOfTheAmount) {
  struct Case {
    const char* amount;
    int rate;
    const char* cost;
  };
  // The amount is read as a leading integer: "9.98" gives 9, so 9 x 100 = 900; a non-number gives
  // 0; a leading blank is skipped and trailing text ignored (" 12元" x 3 = 36); a minus sign is
  // kept (-2 x 5 = -10); 2147483647 x 1000 is shown in full, not wrapped to 32 bits.
  const Case cases[] = {
      {"9.98", 100, "900"},          {"暂无", 100, "0"},
      {" 12元", 3, "36"},            {"-2", 5, "-10"},
      {"2147483647", 1000, "2147483647000"},  // beyond 32 bits: shown as it is
      {"-2147483648", 1000, "-2147483648000"},
  };
  for (const Case& c : cases) {
    user().setKtRate(c.rate);
    user().setKtChargeList(TextList{c.amount});
    auto dialog = open(0);
    ASSERT_TRUE(dialog);
    // Calling the box's own clickBtn checks it without going through the driver.
    dialog->exchangeContentFirstBtn()->clickBtn(*dialog->exchangeContentFirstBtn());
    EXPECT_EQ(cost(*dialog), c.cost) << c.amount << " x " << c.rate;
    dialog->clickCancel(*dialog);
  }
}

TEST_F(ConsumeAlarmViewTest, AButtonThatIsNoneOfTheFourChangesNothing) {
  user().setKtRate(10);
  user().setKtChargeList(TextList{"5"});
  auto dialog = open(0);
  ASSERT_TRUE(dialog);
  dialog->exchangeContentFirstBtn()->clickBtn(*dialog->exchangeContentFirstBtn());
  ASSERT_EQ(cost(*dialog), "50");
  // A fresh box that is none of the dialog's four; clickBtn ignores it even though it reports
  // itself checked.
  auto stranger = CheckBoxButton::make();
  stranger->setCheckState(1);
  dialog->clickBtn(*stranger);
  EXPECT_EQ(cost(*dialog), "50");
  EXPECT_EQ(states(*dialog), (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(ConsumeAlarmViewTest, ConfirmationIsRefusedWithASoftTipInOrder) {
  struct Case {
    const char* name;
    int type;
    std::string account;
    int remain;
    bool checkFirst;  // check the first amount (cost 200), else no amount
    std::string tip;
  };
  // The checks run in a fixed order. A blank account (spaces only) is refused first, whatever the
  // amount or balance. The cost comes next and must be positive and no more than the balance. The
  // account format is checked last: Alipay refuses five digits, and QQ refuses a leading zero or
  // four digits. One diamond short means a balance of 199 against 2 x 100 = 200.
  const Case cases[] = {
      {"blank account before anything else", 3, "   ", 0, false, "请输入要兑换的内容"},
      {"empty account", 0, "", 1000, true, "请输入要兑换的内容"},
      {"no amount chosen", 0, "kt-1", 1000, false, kNotEnough},
      {"one diamond short", 0, "kt-1", 199, true, kNotEnough},
      {"Alipay: the balance comes before the format", 3, "12345", 10, true, kNotEnough},
      {"Alipay: five digits", 3, "12345", 200, true, "请输入正确的支付宝账号"},
      {"QQ: leading zero", 1, "012345", 200, true, "请输入正确的QQ账号"},
      {"QQ: four digits", 1, "1234", 200, true, "请输入正确的QQ账号"},
  };
  for (const Case& c : cases) {
    // Resets the shared profile so one case's accounts and lists cannot leak into the next.
    UserInfo::resetSharedForTesting();
    user().setKtRate(100);
    user().setQbRate(100);
    user().setAlipayRate(100);
    user().setKtChargeList(TextList{"2"});
    user().setQbChargeList(TextList{"2"});
    user().setAlipayChargeList(TextList{"2"});
    user().setRemainPoints(c.remain);
    auto dialog = open(c.type);
    ASSERT_TRUE(dialog);
    setAccount(*dialog, c.account);
    // Checking box 1 gives a cost of 2 x 100 = 200; without it the cost stays 0.
    if (c.checkFirst) dialog->exchangeContentFirstBtn()->clickBtn(*dialog->exchangeContentFirstBtn());
    dialog->clickConfirm(*dialog);
    EXPECT_EQ(toast(), c.tip) << c.name;
    EXPECT_TRUE(alerts().empty()) << c.name;
    EXPECT_EQ(shownDialog(), dialog) << c.name;
    // A refusal leaves the typed account as it was, blanks included.
    EXPECT_EQ(dialog->contentTextField()->text(), c.account) << c.name;
    dialog->clickCancel(*dialog);
    advance(2.5);
  }
  // Each case ends with one cancel, so the answers are exactly one cancelled answer per case.
  EXPECT_EQ(answers.size(), std::size(cases));
  for (const Answer& answer : answers) EXPECT_TRUE(answer.cancelled);
}

// A negative cost would ask the server to pay diamonds out, and one beyond the 32-bit range
// is more than any balance: both are refused as no amount is, whatever the balance.
TEST_F(ConsumeAlarmViewTest, NegativeCostsAndCostsBeyond32BitsAreRefusedLikeNoAmount) {
  struct Case {
    int rate;
    const char* amount;
    int remain;
    const char* cost;
  };
  // The costs are -100 x 2 = -200; 2147483647 x 1000; and 1073741824 x 2 = 2147483648, one past
  // the largest int. The last two are refused even with the largest int as balance.
  const Case cases[] = {
      {-100, "2", 0, "-200"},
      {1000, "2147483647", std::numeric_limits<int>::max(), "2147483647000"},
      {2, "1073741824", std::numeric_limits<int>::max(), "2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    user().setKtRate(c.rate);
    user().setKtChargeList(TextList{c.amount});
    user().setRemainPoints(c.remain);
    auto dialog = open(0);
    ASSERT_TRUE(dialog);
    setAccount(*dialog, "kt-1");
    dialog->exchangeContentFirstBtn()->clickBtn(*dialog->exchangeContentFirstBtn());
    // The cost label shows the product exactly, so the refusal below comes from the confirm check
    // and not from the label.
    ASSERT_EQ(cost(*dialog), c.cost);
    dialog->clickConfirm(*dialog);
    EXPECT_EQ(toast(), kNotEnough);
    EXPECT_TRUE(alerts().empty());
    dialog->clickCancel(*dialog);
    advance(2.5);
  }
}

TEST_F(ConsumeAlarmViewTest, ABalanceEqualToTheCostAsksForConfirmation) {
  user().setQqNumber(Json("123456"));
  user().setQbRate(10);
  user().setQbChargeList(TextList{"10", "20", "50", "100"});
  // Box 2 gives 20 x 10 = 200, exactly the balance, which passes: a cost equal to the balance is
  // allowed.
  user().setRemainPoints(200);
  auto dialog = open(1);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(driver.tap(ViewQuery::name("amountBox2")));
  ASSERT_TRUE(driver.tap(ViewQuery::name("confirmButton")));
  EXPECT_FALSE(toast());
  ASSERT_EQ(alerts().size(), 1u);
  const auto alert = alerts().front();
  EXPECT_EQ(alert->title(), "温馨提示");
  // The alert message quotes the account as it stands in the field.
  EXPECT_EQ(alert->message(), "你确定使用【123456】该账号兑换么？");
  ASSERT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
  // The completion waits for an alert button, so no answer exists yet.
  EXPECT_TRUE(answers.empty()) << "nothing is answered while the alert stands";
}

// A wrong QQ number kept by the profile is filled in and refused; the delete key mends it in
// the dialog itself.
TEST_F(ConsumeAlarmViewTest, AWrongPrefilledAccountIsMendedWithTheDeleteKey) {
  // A four-digit QQ number, which the QQ format check refuses, is prefilled from the profile.
  user().setQqNumber(Json("1234"));
  user().setQbRate(10);
  user().setQbChargeList(TextList{"10"});
  user().setRemainPoints(1000);
  auto dialog = open(1);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(driver.tap(ViewQuery::name("amountBox1")));
  ASSERT_TRUE(driver.tap(ViewQuery::name("confirmButton")));
  EXPECT_EQ(toast(), "请输入正确的QQ账号");
  ASSERT_TRUE(driver.tap(ViewQuery::name("accountField")));
  // One delete turns "1234" into "123"; typing "56789" then makes "12356789", which passes the QQ
  // check.
  ASSERT_TRUE(driver.deleteBackward(1));
  ASSERT_TRUE(driver.type("56789"));
  // Return ends editing, so the confirm button can be tapped again.
  ASSERT_TRUE(driver.pressReturn());
  ASSERT_TRUE(driver.tap(ViewQuery::name("confirmButton")));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts().front()->message(), "你确定使用【12356789】该账号兑换么？");
}

TEST_F(ConsumeAlarmViewTest, CancelInTheAlertEmptiesTheAccountAndKeepsTheDialog) {
  user().setKtRate(100);
  user().setKtChargeList(TextList{"2"});
  user().setRemainPoints(1000);
  auto dialog = open(0);
  ASSERT_TRUE(dialog);
  setAccount(*dialog, "kt-1");
  ASSERT_TRUE(driver.tap(ViewQuery::name("amountBox1")));
  ASSERT_TRUE(driver.tap(ViewQuery::name("confirmButton")));
  // Alert button 0 is cancel: it empties the account but keeps the dialog, the checked box and the
  // cost.
  ASSERT_TRUE(driver.pressAlertButton(0));
  EXPECT_EQ(dialog->contentTextField()->text(), "");
  EXPECT_EQ(shownDialog(), dialog);
  EXPECT_EQ(cost(*dialog), "200");
  EXPECT_EQ(states(*dialog), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_TRUE(answers.empty());
  // The emptied field now fails the first check.
  ASSERT_TRUE(driver.tap(ViewQuery::name("confirmButton")));
  EXPECT_EQ(toast(), "请输入要兑换的内容");
}

TEST_F(ConsumeAlarmViewTest, ConfirmingHandsTheParametersOverAndTakesTheDialogAway) {
  struct Case {
    int type;
    std::string account;
    std::string typeText;
  };
  // The account is handed over untouched, inner and outer blanks included; points is the cost as
  // text (2 x 100 = "200"), and each type has its own type text.
  const Case cases[] = {
      {0, " kt 0001 ", "KT"},
      {1, "123456", "QB"},
      {2, "13800138000", "TELPAY"},
      {3, "pay@example.com", "ALIPAY"},
  };
  for (const Case& c : cases) {
    UserInfo::resetSharedForTesting();
    user().setKtRate(100);
    user().setQbRate(100);
    user().setTelpayRate(100);
    user().setAlipayRate(100);
    user().setKtChargeList(TextList{"2"});
    user().setQbChargeList(TextList{"2"});
    user().setTelChargeList(TextList{"2"});
    user().setAlipayChargeList(TextList{"2"});
    user().setRemainPoints(200);
    // Clearing the answers makes answers[0] belong to this case's dialog.
    answers.clear();
    auto dialog = open(c.type);
    ASSERT_TRUE(dialog);
    setAccount(*dialog, c.account);
    ASSERT_TRUE(driver.tap(ViewQuery::name("amountBox1")));
    ASSERT_TRUE(driver.tap(ViewQuery::name("confirmButton")));
    ASSERT_TRUE(driver.pressAlertButton(1));
    ASSERT_EQ(answers.size(), 1u) << c.type;
    EXPECT_FALSE(answers[0].cancelled);
    EXPECT_EQ(answers[0].parameters, (Json{{"account", c.account}, {"points", "200"}, {"type", c.typeText}}));
    EXPECT_FALSE(shownDialog());
    // The confirmed dialog is removed from its superview, not merely hidden.
    EXPECT_FALSE(dialog->superview());
  }
}

TEST_F(ConsumeAlarmViewTest, TheCancelButtonAnswersCancelledOnceAndTakesTheDialogAway) {
  auto dialog = open(0);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(driver.tap(ViewQuery::name("cancelButton")));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].cancelled);
  EXPECT_FALSE(answers[0].parameters);
  EXPECT_FALSE(shownDialog());
  // A second cancel (the dialog is already gone) answers nothing more.
  dialog->clickCancel(*dialog);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ConsumeAlarmViewTest, ADialogWithoutCompletionStillCloses) {
  // A null completion is allowed; closing the dialog then calls nothing.
  ConsumeAlarmView::showAlertComplete(nullptr, 0);
  auto dialog = shownDialog();
  ASSERT_TRUE(dialog);
  dialog->clickCancel(*dialog);
  EXPECT_FALSE(shownDialog());
}

TEST_F(ConsumeAlarmViewTest, OnATallScreenTheDialogSits70PointsLower) {
  auto onShortScreen = open(0);
  ASSERT_TRUE(onShortScreen);
  const platform::Float fileTop = top(*onShortScreen);
  onShortScreen->clickCancel(*onShortScreen);

  // A screen 568 points tall moves the dialog's top down by exactly 70 points from where the file
  // puts it.
  useScreenHeight(568);
  auto onTallScreen = open(0);
  ASSERT_TRUE(onTallScreen);
  EXPECT_EQ(top(*onTallScreen), fileTop + 70);
}

TEST_F(ConsumeAlarmViewTest, ReturnAndATouchOnTheDialogEndTheEditing) {
  auto dialog = open(0);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(driver.type(ViewQuery::name("accountField"), "abc"));
  EXPECT_TRUE(dialog->contentTextField()->isFirstResponder());
  ASSERT_TRUE(driver.pressReturn());
  EXPECT_FALSE(dialog->contentTextField()->isFirstResponder());
  EXPECT_EQ(dialog->contentTextField()->text(), "abc");

  ASSERT_TRUE(driver.tap(ViewQuery::name("accountField")));
  EXPECT_TRUE(dialog->contentTextField()->isFirstResponder());
  // A caption takes no touches, so the touch reaches the dialog through its panel.
  ASSERT_TRUE(driver.tap(dialog->exchangeContentLabel()));
  EXPECT_FALSE(dialog->contentTextField()->isFirstResponder());
  EXPECT_EQ(shownDialog(), dialog);
}

TEST_F(ConsumeAlarmViewTest, TopUpEndingTheEditingUnchangedFetchesThePricesWithoutReset) {
  // Prices may come as strings or numbers; only the first four of the five returned fill the
  // labels.
  replyJson(kPriceListPath, Json::array({{{"prodprice", "9.98"}}, {{"prodprice", 19.9}}, {{"prodprice", "49.5"}},
                                         {{"prodprice", "99"}}, {{"prodprice", "199"}}}));
  user().setPhoneNumber(Json("13800138000"));
  user().setTelpayRate(10);
  user().setTelChargeList(TextList{"10", "20"});
  auto dialog = open(2);
  ASSERT_TRUE(dialog);
  dialog->exchangeContentSecondBtn()->clickBtn(*dialog->exchangeContentSecondBtn());
  ASSERT_EQ(cost(*dialog), "200");

  // Ends editing with the account equal to the previous account, so the labels are not reset, yet
  // the price request is still sent.
  dialog->resignTextField();
  // Unchanged: nothing is reset.
  EXPECT_EQ(amounts(*dialog), (Amounts{"10", "20", "暂无", "暂无"}));
  ASSERT_TRUE(waitForRequests(kPriceListPath, 1));
  const auto request = server.requestsTo(kPriceListPath).front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.field("mobile"), "13800138000");
  // The number 19.9 is shown as "19.9", the same text a string price would give.
  EXPECT_EQ(amounts(*dialog), (Amounts{"9.98", "19.9", "49.5", "99"}));
  // The cost is not recomputed by the reply.
  EXPECT_EQ(cost(*dialog), "200");
}

TEST_F(ConsumeAlarmViewTest, TopUpAnotherNumberResetsAtOnceThenShowsItsPricesWithTheBoxStillChecked) {
  replyJson(kPriceListPath, Json::array({{{"prodprice", "30"}}, {{"prodprice", "50"}}}));
  user().setPhoneNumber(Json("13800138000"));
  user().setTelpayRate(10);
  user().setTelChargeList(TextList{"10", "20", "30", "40"});
  auto dialog = open(2);
  ASSERT_TRUE(dialog);
  dialog->exchangeContentFirstBtn()->clickBtn(*dialog->exchangeContentFirstBtn());
  ASSERT_EQ(cost(*dialog), "100");

  // A different eleven-digit number: ending the edit clears the labels and the cost at once,
  // before any reply comes back.
  setAccount(*dialog, "13900139000");
  dialog->resignTextField();
  EXPECT_EQ(amounts(*dialog), kNoAmounts);
  EXPECT_EQ(cost(*dialog), "0");
  ASSERT_TRUE(waitForRequests(kPriceListPath, 1));
  EXPECT_EQ(server.requestsTo(kPriceListPath).front().field("mobile"), "13900139000");
  EXPECT_EQ(amounts(*dialog), (Amounts{"30", "50", "暂无", "暂无"}));
  // The first box stays checked after the reply, yet the cost stays "0" until a box is clicked
  // again.
  EXPECT_EQ(states(*dialog), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(cost(*dialog), "0");

  // Once changed, every end of editing resets again, even with the same text.
  dialog->resignTextField();
  EXPECT_EQ(amounts(*dialog), kNoAmounts);
  ASSERT_TRUE(waitForRequests(kPriceListPath, 2));
  EXPECT_EQ(dialog->previousAccountInfo(), "13800138000");
}

// A ten-digit number still resets the labels but sends no price request.
TEST_F(ConsumeAlarmViewTest, TopUpWithATenDigitNumberResetsAndAsksNothing) {
  user().setPhoneNumber(Json("13800138000"));
  user().setTelChargeList(TextList{"10", "20"});
  auto dialog = open(2);
  ASSERT_TRUE(dialog);
  setAccount(*dialog, "1380013800");
  dialog->resignTextField();
  EXPECT_EQ(amounts(*dialog), kNoAmounts);
  // Lets pending work finish, so an empty request list means no request was sent.
  settle();
  EXPECT_TRUE(server.requestsTo(kPriceListPath).empty());
}

// For types other than top-up, ending the edit neither resets the labels nor asks for prices.
TEST_F(ConsumeAlarmViewTest, OtherTypesNeitherResetNorAskForPrices) {
  user().setQbRate(10);
  user().setQbChargeList(TextList{"10", "20"});
  auto dialog = open(1);
  ASSERT_TRUE(dialog);
  setAccount(*dialog, "13900139000");
  dialog->resignTextField();
  EXPECT_EQ(amounts(*dialog), (Amounts{"10", "20", "暂无", "暂无"}));
  settle();
  EXPECT_TRUE(server.requestsTo(kPriceListPath).empty());
}

TEST_F(ConsumeAlarmViewTest, TopUpPriceListFailureLeavesTheLabels) {
  // A 500 reply leaves the labels as the reset left them and shows a network error tip.
  server.reply(kPriceListPath, testsupport::FakeReply::text("busy", "text/plain", 500));
  user().setTelChargeList(TextList{"10", "20"});
  auto dialog = open(2);
  ASSERT_TRUE(dialog);
  setAccount(*dialog, "13900139000");
  dialog->resignTextField();
  ASSERT_TRUE(waitForRequests(kPriceListPath, 1));
  EXPECT_EQ(amounts(*dialog), kNoAmounts);
  EXPECT_EQ(toast(), "网络错误");
}

TEST_F(ConsumeAlarmViewTest, TopUpPriceItemsWithoutAPriceAreSkipped) {
  // Items are skipped when they are not an object, lack prodprice, or have a null or array price;
  // the number 50 is kept as "50".
  replyJson(kPriceListPath,
            Json::array({"30", {{"name", "x"}}, {{"prodprice", nullptr}}, {{"prodprice", 50}}, {{"prodprice", {1, 2}}},
                         {{"prodprice", "100"}}}));
  auto dialog = open(2);
  ASSERT_TRUE(dialog);
  setAccount(*dialog, "13900139000");
  dialog->resignTextField();
  ASSERT_TRUE(waitForRequests(kPriceListPath, 1));
  EXPECT_EQ(amounts(*dialog), (Amounts{"50", "100", "暂无", "暂无"}));
}

TEST_F(ConsumeAlarmViewTest, APriceReplyAfterTheDialogWentFillsTheRemovedDialogHarmlessly) {
  replyJson(kPriceListPath, Json::array({{{"prodprice", "30"}}}));
  auto dialog = open(2);
  ASSERT_TRUE(dialog);
  setAccount(*dialog, "13900139000");
  dialog->resignTextField();
  dialog->clickCancel(*dialog);
  ASSERT_FALSE(shownDialog());
  // The weak pointer shows when the last strong holder of the dialog lets go.
  std::weak_ptr<ConsumeAlarmView> gone = dialog;
  auto label = dialog->exchangeContentFirstLabel();
  dialog.reset();
  // With the test's own pointer dropped, the pending reply still keeps the removed dialog alive.
  EXPECT_FALSE(gone.expired()) << "the pending reply holds the dialog";
  ASSERT_TRUE(waitForRequests(kPriceListPath, 1));
  // The reply fills the removed dialog's label, and the dialog is released afterwards.
  EXPECT_EQ(label->text(), "30");
  EXPECT_TRUE(gone.expired());
}

TEST_F(ConsumeAlarmViewTest, WithoutAKeyWindowOrItsFileNoDialogShows) {
  // With no key window, showAlertComplete shows nothing.
  platform::Application::sharedApplication().reset();
  ConsumeAlarmView::showAlertComplete([this](bool c, std::optional<Json> p) { answers.push_back({c, p}); }, 0);
  EXPECT_FALSE(shownDialog());

  window->makeKeyAndVisible();
  {
    // With the widget resources empty, the dialog file cannot be found and again nothing shows;
    // the completion is never called in either case.
    test::WidgetResources empty;
    ConsumeAlarmView::showAlertComplete([this](bool c, std::optional<Json> p) { answers.push_back({c, p}); }, 0);
    EXPECT_FALSE(shownDialog());
  }
  EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace ombrix
