/*
 * These tests cover the profile form. Its three text fields start read-only and filled from the
 * shared account. The modify button toggles between editing (check state 1) and saving (check
 * state 0). Saves and unbinds go out as setInfo requests with actionCode "3" or "0", and a toast
 * reports each outcome. The FormTest fixture supplies showing, tapping, canned server replies, the
 * toast text, time control and the recorded requests. SetUp fills the account so every form starts
 * from known values.
 */
#include "screens/ThirdViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/BoundViewController.h"
#include "tests/screens/FormTest.h"

namespace ombrix::test {
namespace {

using platform::Color;
using platform::NetworkReachabilityStatus;

class ThirdViewControllerTest : public FormTest {
 protected:
  // The account is written after FormTest::SetUp so the values land in the store it prepared;
  // later checks compare the form and the requests against these exact strings.
  void SetUp() override {
    FormTest::SetUp();
    user().setTid(Json("T-9"));
    user().setUserId(Json("U-77"));
    user().setPhoneNumber(Json("13800138000"));
    user().setNickName(Json("小明"));
    user().setQqNumber(Json("12345678"));
    user().setAlipayNumber(Json("ming@example.com"));
    user().setIsBinding(true);
  }

  std::shared_ptr<ThirdViewController> showForm() { return show(std::make_shared<ThirdViewController>()); }

  // The tap's result is asserted, so a tap that does not land fails instead of leaving the form in
  // its old mode.
  void tapModify(const std::shared_ptr<ThirdViewController>& form) { ASSERT_TRUE(driver.tap(form->modifyBtn())); }

  // The order is nick name, QQ, Alipay, and the nick-name field is the one expected to take focus.
  std::vector<std::shared_ptr<platform::TextField>> fields(const std::shared_ptr<ThirdViewController>& form) {
    return {form->personTextField(), form->qqTextField(), form->alipayTextFiled()};
  }

  void expectReadOnly(const std::shared_ptr<ThirdViewController>& form) {
    for (const auto& field : fields(form)) {
      EXPECT_FALSE(field->isEnabled());
      EXPECT_EQ(field->textColor(), Color::gray());
      EXPECT_FALSE(field->isFirstResponder());
    }
  }
  // Editable means enabled and drawn in rgb(93, 99, 97), with the keyboard on the nick-name field.
  void expectEditable(const std::shared_ptr<ThirdViewController>& form) {
    for (const auto& field : fields(form)) {
      EXPECT_TRUE(field->isEnabled());
      EXPECT_EQ(field->textColor(), Color::rgb255(93, 99, 97));
    }
    EXPECT_TRUE(form->personTextField()->isFirstResponder());
  }
};

TEST_F(ThirdViewControllerTest, TheFirstAppearanceIsReadOnlyAndFilledFromTheAccount) {
  // The same checks run with shouldUnbind false and then true; only the unbind button's enabled
  // state should follow the flag.
  for (const bool shouldUnbind : {false, true}) {
    user().setShouldUnbind(shouldUnbind);
    auto form = showForm();
    expectReadOnly(form);
    EXPECT_EQ(form->personTextField()->text(), "小明");
    EXPECT_EQ(form->qqTextField()->text(), "12345678");
    EXPECT_EQ(form->alipayTextFiled()->text(), "ming@example.com");
    EXPECT_EQ(form->phoneLabel()->text(), "13800138000");
    EXPECT_EQ(form->userIdLabel()->text(), "用户ID:U-77");
    EXPECT_EQ(form->unbindPhoneBtn()->isEnabled(), shouldUnbind);
    EXPECT_EQ(form->modifyBtn()->checkState(), 0);
    EXPECT_EQ(platform::Application::sharedApplication().firstResponder(), nullptr);
  }
}

// With the store erased and the shared account reset, the fields hold no text at all (nullopt, not
// ""), and the id line prints "(null)".
TEST_F(ThirdViewControllerTest, EmptyAccountValuesLeaveTheFieldsEmpty) {
  eraseStore();
  UserInfo::resetSharedForTesting();
  auto form = showForm();
  for (const auto& field : fields(form)) EXPECT_FALSE(field->text().has_value());
  EXPECT_FALSE(form->phoneLabel()->text().has_value());
  EXPECT_EQ(form->userIdLabel()->text(), "用户ID:(null)");
}

// A push and pop makes the form appear again: the new nick name is not read back into its field,
// while the id line (number 88 printed as "88") and the unbind button are refreshed.
TEST_F(ThirdViewControllerTest, TheFieldsAreFilledOnceButTheLineAndTheUnbindButtonAtEveryAppearance) {
  auto form = showForm();
  EXPECT_FALSE(form->unbindPhoneBtn()->isEnabled());
  user().setNickName(Json("另一个"));
  user().setUserId(Json(88));
  user().setShouldUnbind(true);
  navigation->pushViewController(std::make_shared<platform::ViewController>(), false);
  navigation->popViewController(false);
  EXPECT_EQ(form->personTextField()->text(), "小明");
  EXPECT_EQ(form->userIdLabel()->text(), "用户ID:88");
  EXPECT_TRUE(form->unbindPhoneBtn()->isEnabled());
}

TEST_F(ThirdViewControllerTest, ATapOnTheEditButtonOpensTheFieldsWithTheKeyboardOnTheNickName) {
  auto form = showForm();
  tapModify(form);
  EXPECT_EQ(form->modifyBtn()->checkState(), 1);
  expectEditable(form);
  EXPECT_TRUE(platform::Keyboard::isVisible());
  // Letting pending work run first gives the empty request list below its meaning: entering edit
  // mode sends nothing.
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
}

TEST_F(ThirdViewControllerTest, ASaveSendsTheFieldsThatPassAndTheAccountTakesThemAll) {
  // Held until the screen has been seen while the request is out.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  // The reply is held until gate->open(), so the "保存中" notice can be checked while the request is
  // still out.
  server.reply("setInfo", testsupport::FakeReply::json(Json{{"status", "Y"}}).heldAt(gate));
  auto form = showForm();
  tapModify(form);
  form->personTextField()->setText(std::string("新名字"));
  // A QQ of "12" is left out of the request (see the field names below), yet the account still
  // stores it after success.
  form->qqTextField()->setText(std::string("12"));
  form->alipayTextFiled()->setText(std::string("13912345678"));
  tapModify(form);
  EXPECT_EQ(form->modifyBtn()->checkState(), 0);
  // A blocking notice stands while the request is out; the fields stay editable.
  EXPECT_EQ(toast(), "保存中");
  EXPECT_TRUE(form->personTextField()->isEnabled());

  gate->open();
  ASSERT_TRUE(waitFor([&] { return toast() == std::optional<std::string>("保存成功"); }));
  const auto request = setInfoRequests().at(0);
  // Example: nick name "新名字" and Alipay "13912345678" pass, QQ "12" does not, and actionCode plus
  // tid go with every request in these tests.
  EXPECT_EQ(fieldNames(request), (std::vector<std::string>{"actionCode", "alipayId", "nickName", "tid"}));
  EXPECT_EQ(request.field("actionCode"), "3");
  EXPECT_EQ(request.field("nickName"), "新名字");
  EXPECT_EQ(request.field("alipayId"), "13912345678");
  EXPECT_EQ(user().nickName(), "新名字");
  EXPECT_EQ(user().qqNumber(), "12");
  EXPECT_EQ(user().alipayNumber(), "13912345678");
  expectReadOnly(form);
  EXPECT_EQ(form->modifyBtn()->checkState(), 0);
  // The toast took the notice over and goes 2 seconds later.
  advance(2.5);
  EXPECT_EQ(toast(), std::nullopt);
}

TEST_F(ThirdViewControllerTest, ASecondSaveWhileTheFirstToastStandsLeavesNoNoticeBehind) {
  replySetInfo(Json{{"status", "Y"}});
  auto form = showForm();
  tapModify(form);
  tapModify(form);
  ASSERT_TRUE(waitFor([&] { return toast() == std::optional<std::string>("保存成功"); }));
  // Edited and saved again before that toast has gone.
  tapModify(form);
  expectEditable(form);
  tapModify(form);
  ASSERT_TRUE(waitFor([&] { return !form->personTextField()->isEnabled(); }));
  EXPECT_EQ(setInfoRequests().size(), 2u);

  // The answer took the blocking notice over: one toast stands, and taps pass through it.
  std::vector<std::shared_ptr<platform::NoticeOverlay>> notices;
  // Counting NoticeOverlay children of the window shows whether the second save's blocking notice
  // was replaced by its toast or left stacked beside it.
  for (const auto& child : window->subviews()) {
    if (auto notice = std::dynamic_pointer_cast<platform::NoticeOverlay>(child)) notices.push_back(notice);
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]->labelText(), "保存成功");
  // The toast does not take touches, which is why the tap after it has gone can reopen editing.
  EXPECT_FALSE(notices[0]->isUserInteractionEnabled());
  advance(2.5);
  EXPECT_EQ(platform::NoticeOverlay::overlayFor(window), nullptr);
  tapModify(form);
  expectEditable(form);
}

// Clearing the nick name and giving QQ "0123456" and Alipay "nobody" drops all three fields, yet
// the request still goes out with actionCode and tid.
TEST_F(ThirdViewControllerTest, ASaveGoesOutEvenWithTheActionCodeAlone) {
  auto form = showForm();
  tapModify(form);
  form->personTextField()->setText(std::nullopt);
  form->qqTextField()->setText(std::string("0123456"));
  form->alipayTextFiled()->setText(std::string("nobody"));
  tapModify(form);
  ASSERT_TRUE(waitForRequests(1));
  EXPECT_EQ(fieldNames(setInfoRequests().at(0)), (std::vector<std::string>{"actionCode", "tid"}));
}

TEST_F(ThirdViewControllerTest, AnUnchangedFormIsSavedAllTheSame) {
  auto form = showForm();
  tapModify(form);
  tapModify(form);
  ASSERT_TRUE(waitForRequests(1));
  const auto request = setInfoRequests().at(0);
  // Unchanged account values all pass, so the request carries every field, with qq as "12345678".
  EXPECT_EQ(fieldNames(request), (std::vector<std::string>{"actionCode", "alipayId", "nickName", "qq", "tid"}));
  EXPECT_EQ(request.field("qq"), "12345678");
}

TEST_F(ThirdViewControllerTest, AFailedSaveReopensEditMode) {
  struct Case {
    const char* what;
    testsupport::FakeReply reply;
  };
  // There are two kinds of failure: a JSON refusal carrying errorCode, and a plain-text 503.
  const Case cases[] = {
      {"refusal", testsupport::FakeReply::json(Json{{"errorCode", 5}, {"message", "昵称不可用"}})},
      {"server error", testsupport::FakeReply::text("down", "text/plain", 503)},
  };
  for (const auto& c : cases) {
    server.reply("setInfo", c.reply);
    // Binding is set again in each case, because the failed call clears it, as the check below
    // shows.
    user().setIsBinding(true);
    auto form = showForm();
    tapModify(form);
    tapModify(form);
    ASSERT_TRUE(waitFor([&] { return toast() == std::optional<std::string>("保存失败"); })) << c.what;
    EXPECT_EQ(form->modifyBtn()->checkState(), 1) << c.what;
    expectEditable(form);
    // The account is left as it was, apart from the server call's own binding rule.
    EXPECT_EQ(user().nickName(), "小明") << c.what;
    EXPECT_FALSE(user().isBinding()) << c.what;
    advance(2.5);
    EXPECT_EQ(toast(), std::nullopt) << c.what;
  }
}

// When the save is dropped, the check state goes back to 0 while the fields stay enabled. The next
// tap therefore only reenters edit mode (state 1), and only the tap after that sends a request.
TEST_F(ThirdViewControllerTest, WithoutNetworkTheSaveIsDroppedAndTheNextTapOnlyReopensEditing) {
  auto form = showForm();
  tapModify(form);
  forceNetwork(NetworkReachabilityStatus::notReachable);
  tapModify(form);
  EXPECT_EQ(toast(), "亲！你网络有问题");
  EXPECT_EQ(form->modifyBtn()->checkState(), 0);
  EXPECT_TRUE(form->personTextField()->isEnabled());
  advance(2.5);
  EXPECT_EQ(toast(), std::nullopt);  // the blocking notice went with the toast

  forceNetwork(NetworkReachabilityStatus::reachableViaWiFi);
  tapModify(form);
  EXPECT_EQ(form->modifyBtn()->checkState(), 1);
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
  tapModify(form);
  ASSERT_TRUE(waitForRequests(1));
}

TEST_F(ThirdViewControllerTest, ASuccessfulUnbindClearsTheNumberAndPushesABindingForm) {
  user().setShouldUnbind(true);
  // Held until the notice has been seen while the request is out.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("setInfo", testsupport::FakeReply::json(Json{{"status", "Y"}}).heldAt(gate));
  auto form = showForm();
  // The reply is held, so the "解绑中" notice is seen before the answer arrives.
  ASSERT_TRUE(driver.tap(form->unbindPhoneBtn()));
  EXPECT_EQ(toast(), "解绑中");
  gate->open();
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 2; }));

  const auto request = setInfoRequests().at(0);
  // An unbind sends only actionCode "0" and tid, with none of the form's fields.
  EXPECT_EQ(fieldNames(request), (std::vector<std::string>{"actionCode", "tid"}));
  EXPECT_EQ(request.field("actionCode"), "0");
  EXPECT_EQ(platform::NoticeOverlay::overlayFor(window), nullptr);
  EXPECT_EQ(toast(), std::nullopt);
  EXPECT_FALSE(user().phoneNumber().has_value());
  EXPECT_FALSE(user().isBinding());
  EXPECT_TRUE(user().shouldUnbind());  // unchanged by the unbind

  auto binding = std::dynamic_pointer_cast<BoundViewController>(navigation->topViewController());
  ASSERT_TRUE(binding);
  // The binding form is pushed with animation over the profile form, which stays at the bottom of
  // the stack, and it hides its back button.
  EXPECT_TRUE(navigation->lastTransitionAnimated());
  EXPECT_EQ(navigation->viewControllers().front(), form);
  EXPECT_TRUE(binding->navigationItem().hidesBackButton());
}

TEST_F(ThirdViewControllerTest, AFailedUnbindShowsItsToastAndStays) {
  user().setShouldUnbind(true);
  replySetInfo(Json{{"errorCode", 9}, {"message", "不可解绑"}});
  auto form = showForm();
  ASSERT_TRUE(driver.tap(form->unbindPhoneBtn()));
  ASSERT_TRUE(waitFor([&] { return toast() == std::optional<std::string>("解绑失败"); }));
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(user().phoneNumber(), "13800138000");
  // The account keeps its phone number, but the failed call still clears the binding.
  EXPECT_FALSE(user().isBinding());  // the server call's own rule
}

TEST_F(ThirdViewControllerTest, WithoutNetworkAnUnbindIsNotSentAndTheNoticeGoesWithTheToast) {
  user().setShouldUnbind(true);
  auto form = showForm();
  forceNetwork(NetworkReachabilityStatus::notReachable);
  ASSERT_TRUE(driver.tap(form->unbindPhoneBtn()));
  EXPECT_EQ(toast(), "亲！你网络有问题");
  advance(2.5);
  EXPECT_EQ(toast(), std::nullopt);
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
  // With no request sent, the binding stays set, unlike the failed call above.
  EXPECT_TRUE(user().isBinding());
}

TEST_F(ThirdViewControllerTest, TheDisabledUnbindButtonTakesNoTap) {
  user().setShouldUnbind(false);
  auto form = showForm();
  // The tap's result is not asserted, since a disabled button may refuse it; the point is that
  // nothing is shown or sent.
  driver.tap(form->unbindPhoneBtn());
  EXPECT_EQ(toast(), std::nullopt);
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
}

TEST_F(ThirdViewControllerTest, BindUnbindAndBindAgainLeaveFourFormsInTheStack) {
  user().setIsBinding(false);
  user().setShouldUnbind(true);
  auto first = show(std::make_shared<BoundViewController>());
  // Types a phone number and the code "1111", closes the keyboard and taps the view named "bind".
  // A failed assertion here leaves only this lambda.
  const auto bind = [&](const std::shared_ptr<BoundViewController>& binding, const std::string& phone) {
    typeInto(binding->phoneTextField(), phone);
    typeInto(binding->verificationTextField(), "1111");
    closeKeyboard();
    ASSERT_TRUE(driver.tap(platform::ViewQuery::name("bind")));
  };
  bind(first, "13700000000");
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 2; }));
  auto profile = std::dynamic_pointer_cast<ThirdViewController>(navigation->topViewController());
  ASSERT_TRUE(profile);
  ASSERT_TRUE(driver.tap(profile->unbindPhoneBtn()));
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 3; }));
  auto second = std::dynamic_pointer_cast<BoundViewController>(navigation->topViewController());
  ASSERT_TRUE(second);
  bind(second, "13600000000");
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 4; }));

  const auto& stack = navigation->viewControllers();
  EXPECT_EQ(stack[0], first);
  EXPECT_EQ(stack[1], profile);
  EXPECT_EQ(stack[2], second);
  auto last = std::dynamic_pointer_cast<ThirdViewController>(stack[3]);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->phoneLabel()->text(), "13600000000");
  EXPECT_TRUE(user().isBinding());
  // Only the top one is seen.
  EXPECT_TRUE(last->isAppearing());
  // Of the four controllers in the stack, only the top one counts as appearing.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(stack[i]->isAppearing());
}

}  // namespace
}  // namespace ombrix::test
