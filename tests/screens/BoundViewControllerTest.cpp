/*
 * Drives BoundViewController, the phone-binding form, through FormTest's fake server, simulated
 * clock and tap driver, with the account's tid and user id set in SetUp. A get-code tap with an
 * eleven-digit ASCII number sends setInfo with actionCode 4. On success it starts a one-second
 * repeating timer that counts 300 seconds down on the wait label, with the phone field and button
 * locked. A bind sends actionCode 1 with the code and the optional fields that pass, copies the
 * texts to the account and pushes a ThirdViewController. ReplyGate holds replies so tests can act
 * while a request is out, and weak pointers check who keeps the form alive.
 */
#include "screens/BoundViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/ThirdViewController.h"
#include "tests/screens/FormTest.h"

namespace ombrix::test {
namespace {

using platform::NetworkReachabilityStatus;

class BoundViewControllerTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    user().setTid(Json("T-7"));
    user().setUserId(Json("U-42"));
  }

  std::shared_ptr<BoundViewController> showForm() { return show(std::make_shared<BoundViewController>()); }

  // Taps the get-code button.
  void tapGetCode(const std::shared_ptr<BoundViewController>& form) {
    ASSERT_TRUE(driver.tap(form->verificationBtn()));
  }
  void tapBind() {
    closeKeyboard();
    const auto tapped = driver.tap(platform::ViewQuery::name("bind"));
    ASSERT_TRUE(tapped) << tapped.message;
  }

  // A code request answered with success: the countdown runs.
  void startCountDown(const std::shared_ptr<BoundViewController>& form) {
    typeInto(form->phoneTextField(), "13800138000");
    // Counting from the current size lets the helper run after earlier requests, as
    // ASecondCountdown does.
    const std::size_t before = setInfoRequests().size();
    tapGetCode(form);
    // The timer appears only once the fake reply has been handled, so this wait covers the round
    // trip.
    ASSERT_TRUE(waitFor([&] { return form->timer() != nullptr; }));
    ASSERT_EQ(setInfoRequests().size(), before + 1);
  }

  // Fills the form so that a bind passes its checks.
  void fillForBind(const std::shared_ptr<BoundViewController>& form) {
    typeInto(form->phoneTextField(), "13800138000");
    typeInto(form->verificationTextField(), "5678");
  }
};

TEST_F(BoundViewControllerTest, TheViewIsFilledFromTheAccountAndTheCountdownLabelsAreHidden) {
  user().setNickName(Json("小明"));
  user().setQqNumber(Json("12345678"));
  user().setAlipayNumber(Json("ming@example.com"));
  user().setPhoneNumber(Json("13900000000"));
  auto form = showForm();

  // The fixed prefix followed by the account's user id. The phone field below starts empty even
  // though the account holds a phone number.
  EXPECT_EQ(form->userIdLabel()->text(), "用户ID:U-42");
  EXPECT_EQ(form->personTextField()->text(), "小明");
  EXPECT_EQ(form->qqTextField()->text(), "12345678");
  EXPECT_EQ(form->alipayTextFiled()->text(), "ming@example.com");
  // The phone and code fields are not filled.
  EXPECT_EQ(form->phoneTextField()->text(), "");
  // The code field holds no text at all (nullopt), not an empty string; bind treats the two
  // differently, see AnEmptyCodeThatIsPresentIsSent.
  EXPECT_FALSE(form->verificationTextField()->text().has_value());
  EXPECT_TRUE(form->waitTimeLabel()->isHidden());
  EXPECT_TRUE(form->verificationTipLabel()->isHidden());
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  EXPECT_FALSE(form->timer());
  EXPECT_EQ(form->waitTime(), 0);
}

TEST_F(BoundViewControllerTest, TheUserIdLineFollowsTheAccountAtEachAppearance) {
  eraseStore();
  // With the store erased and the shared account reset, no user id exists and the line reads
  // "(null)".
  UserInfo::resetSharedForTesting();
  auto form = showForm();
  // Before the server has issued a user id.
  EXPECT_EQ(form->userIdLabel()->text(), "用户ID:(null)");

  user().setUserId(Json(1024));
  // Covered by another screen and shown again.
  navigation->pushViewController(std::make_shared<platform::ViewController>(), false);
  navigation->popViewController(false);
  EXPECT_EQ(form->userIdLabel()->text(), "用户ID:1024");
}

TEST_F(BoundViewControllerTest, ATenDigitNumberIsRefusedByBothButtons) {
  auto form = showForm();
  // Ten digits, one short of eleven.
  typeInto(form->phoneTextField(), "1380013800");
  typeInto(form->verificationTextField(), "5678");

  tapBind();
  EXPECT_EQ(toast(), "请输入手机号码");
  // Lets the bind toast expire, so the toast() check after the get-code tap sees only that tap's
  // result.
  advance(2.5);

  tapGetCode(form);
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);  // the tap undone
  EXPECT_EQ(toast(), std::nullopt);                     // without a word
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
}

TEST_F(BoundViewControllerTest, NumbersThatAreNotElevenAsciiDigitsDoNotAskForACode) {
  // Empty, twelve digits, a letter, full-width digits and an inner space; a nullopt text is tried
  // after the loop.
  const char* numbers[] = {"", "138001380001", "1380013800a", "１３８００１３８０００", "138 0013800"};
  auto form = showForm();
  for (const char* number : numbers) {
    form->phoneTextField()->setText(std::string(number));
    tapGetCode(form);
    EXPECT_EQ(form->verificationBtn()->checkState(), 0) << number;
  }
  form->phoneTextField()->setText(std::nullopt);
  tapGetCode(form);
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
}

TEST_F(BoundViewControllerTest, ACodeIsAskedForAndTheCountdownRunsThreeHundredSeconds) {
  auto form = showForm();
  startCountDown(form);

  const auto requests = setInfoRequests();
  ASSERT_EQ(requests.size(), 1u);
  // Exactly these three fields: the number, the account's tid and the action, with no code or
  // account texts.
  EXPECT_EQ(fieldNames(requests[0]), (std::vector<std::string>{"actionCode", "phoneNo", "tid"}));
  EXPECT_EQ(requests[0].field("actionCode"), "4");
  EXPECT_EQ(requests[0].field("phoneNo"), "13800138000");
  EXPECT_EQ(requests[0].field("tid"), "T-7");

  EXPECT_EQ(form->verificationBtn()->checkState(), 1);
  EXPECT_FALSE(form->verificationBtn()->isEnabled());
  EXPECT_FALSE(form->phoneTextField()->isEnabled());
  // The count starts at 300 while the label still shows its file text, as the comment below says.
  EXPECT_EQ(form->waitTime(), 300);
  EXPECT_FALSE(form->waitTimeLabel()->isHidden());
  EXPECT_FALSE(form->verificationTipLabel()->isHidden());
  // Shown with the text it already holds: the interface file's.
  EXPECT_EQ(form->waitTimeLabel()->text(), "300秒后再次获取");
  EXPECT_EQ(form->timer()->interval(), platform::seconds(1.0));
  EXPECT_TRUE(form->timer()->repeats());

  // Each tick lowers waitTime by one and writes the new number into the label.
  advance(1.0);
  EXPECT_EQ(form->waitTimeLabel()->text(), "299秒后再次获取");
  EXPECT_EQ(form->waitTime(), 299);
  // A locked control takes no tap.
  driver.tap(form->verificationBtn());
  EXPECT_EQ(form->verificationBtn()->checkState(), 1);

  // 299 seconds in all: one remains, the label is still shown and the timer still runs.
  advance(298.0);
  EXPECT_EQ(form->waitTimeLabel()->text(), "1秒后再次获取");
  EXPECT_FALSE(form->waitTimeLabel()->isHidden());
  EXPECT_TRUE(form->timer());

  // At zero the timer is stopped and dropped, the label is reset to the 300 text and hidden, both
  // controls unlock, the button turns off and the run loop holds no timer.
  advance(1.0);
  EXPECT_EQ(form->waitTime(), 0);
  EXPECT_EQ(form->waitTimeLabel()->text(), "300秒后再次获取");
  EXPECT_TRUE(form->waitTimeLabel()->isHidden());
  EXPECT_TRUE(form->verificationTipLabel()->isHidden());
  EXPECT_TRUE(form->verificationBtn()->isEnabled());
  EXPECT_TRUE(form->phoneTextField()->isEnabled());
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  EXPECT_FALSE(form->timer());
  EXPECT_EQ(platform::RunLoop::main().pendingTimerCount(), 0u);

  // Nothing more happens later.
  advance(10.0);
  EXPECT_EQ(form->waitTime(), 0);
  EXPECT_EQ(form->waitTimeLabel()->text(), "300秒后再次获取");
}

TEST_F(BoundViewControllerTest, ASecondCountdownShowsTheTextTheFirstOneLeft) {
  auto form = showForm();
  startCountDown(form);
  // A full countdown leaves the controls unlocked, so the next tap asks again.
  advance(300.0);
  tapGetCode(form);
  ASSERT_TRUE(waitFor([&] { return form->timer() != nullptr; }));
  EXPECT_EQ(setInfoRequests().size(), 2u);
  // The label shows the 300 text that the first countdown wrote back at zero.
  EXPECT_EQ(form->waitTimeLabel()->text(), "300秒后再次获取");
  EXPECT_FALSE(form->waitTimeLabel()->isHidden());
  advance(1.0);
  EXPECT_EQ(form->waitTimeLabel()->text(), "299秒后再次获取");
}

TEST_F(BoundViewControllerTest, ARefusedOrFailedCodeRequestTurnsTheButtonOff) {
  struct Case {
    const char* what;
    testsupport::FakeReply reply;
    const char* toast;
  };
  // A JSON refusal shows its own message; an HTTP 500 shows the generic network-error toast.
  const Case cases[] = {
      {"refusal", testsupport::FakeReply::json(Json{{"errorCode", 3}, {"message", "号码已被绑定"}}), "号码已被绑定"},
      {"server error", testsupport::FakeReply::text("broken", "text/plain", 500), "网络错误"},
  };
  for (const auto& c : cases) {
    server.clearRequests();
    // Held until the button has been seen on while the request is out.
    const auto gate = std::make_shared<testsupport::ReplyGate>();
    server.reply("setInfo", c.reply.heldAt(gate));
    auto form = showForm();
    form->phoneTextField()->setText(std::string("13800138000"));
    tapGetCode(form);
    EXPECT_EQ(form->verificationBtn()->checkState(), 1) << c.what;
    gate->open();
    ASSERT_TRUE(waitFor([&] { return form->verificationBtn()->checkState() == 0; })) << c.what;
    EXPECT_EQ(toast(), c.toast) << c.what;
    EXPECT_TRUE(form->verificationBtn()->isEnabled()) << c.what;
    EXPECT_TRUE(form->phoneTextField()->isEnabled()) << c.what;
    EXPECT_TRUE(form->waitTimeLabel()->isHidden()) << c.what;
    EXPECT_FALSE(form->timer()) << c.what;
    // A failed code request leaves the account unbound.
    EXPECT_FALSE(user().isBinding()) << c.what;
    // Lets this case's toast expire before the next case reads its own.
    advance(2.5);
  }
}

TEST_F(BoundViewControllerTest, ATapWhileTheRequestIsOutSendsNothingAndTheReplyStillStartsTheCountdown) {
  // The reply is held until both taps are in.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("setInfo", testsupport::FakeReply::json(Json{{"status", "N"}}).heldAt(gate));
  auto form = showForm();
  form->phoneTextField()->setText(std::string("13800138000"));
  tapGetCode(form);
  // The second tap, made while the request is pending, turns the button off and sends nothing.
  tapGetCode(form);
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  gate->open();
  ASSERT_TRUE(waitFor([&] { return form->timer() != nullptr; }));
  settle();
  EXPECT_EQ(setInfoRequests().size(), 1u);
  // Counting, with the button left off by the second tap.
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  EXPECT_FALSE(form->verificationBtn()->isEnabled());
  EXPECT_FALSE(form->waitTimeLabel()->isHidden());
}

TEST_F(BoundViewControllerTest, AnErrorWhileTheRequestIsOutLeavesTheButtonOff) {
  // The reply is held until both taps are in.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("setInfo", testsupport::FakeReply::json(Json{{"errorCode", 1}, {"message", "稍后再试"}}).heldAt(gate));
  auto form = showForm();
  form->phoneTextField()->setText(std::string("13800138000"));
  tapGetCode(form);
  tapGetCode(form);
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  gate->open();
  ASSERT_TRUE(waitForRequests(1));
  EXPECT_EQ(setInfoRequests().size(), 1u);
  ASSERT_TRUE(waitFor([&] { return toast() == std::optional<std::string>("稍后再试"); }));
  // An error reply leaves the button off, but enabled and with no timer.
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  EXPECT_TRUE(form->verificationBtn()->isEnabled());
  EXPECT_FALSE(form->timer());
}

TEST_F(BoundViewControllerTest, ASecondCodeSentWhileCountingRestartsTheOneCountdown) {
  // Both replies are held until the three taps are in.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("setInfo", testsupport::FakeReply::json(Json::object()).heldAt(gate));
  auto form = showForm();
  form->phoneTextField()->setText(std::string("13800138000"));
  tapGetCode(form);  // on: asks
  tapGetCode(form);  // off
  tapGetCode(form);  // on: asks again
  // Waits until both requests reach the gate, so both replies are released together.
  ASSERT_TRUE(gate->waitForArrivals(2, kWait));
  gate->open();
  ASSERT_TRUE(waitForRequests(2));
  ASSERT_TRUE(waitFor([&] { return form->timer() != nullptr; }));
  settle();
  EXPECT_EQ(setInfoRequests().size(), 2u);
  // Two successful replies leave a single timer on the run loop, and the count restarts at 300
  // rather than doubling.
  EXPECT_EQ(platform::RunLoop::main().pendingTimerCount(), 1u);
  EXPECT_EQ(form->waitTime(), 300);
  advance(1.0);
  EXPECT_EQ(form->waitTime(), 299);  // one tick per second, not two
  advance(299.0);
  EXPECT_FALSE(form->timer());
  EXPECT_EQ(platform::RunLoop::main().pendingTimerCount(), 0u);
}

TEST_F(BoundViewControllerTest, WithoutNetworkTheButtonStaysOnAndTheThirdTapAsksAgain) {
  auto form = showForm();
  form->phoneTextField()->setText(std::string("13800138000"));
  // With the network forced off, the tap shows the network toast and sends no request, leaving the
  // button on and enabled.
  forceNetwork(NetworkReachabilityStatus::notReachable);
  tapGetCode(form);
  EXPECT_EQ(toast(), "亲！你网络有问题");
  EXPECT_EQ(form->verificationBtn()->checkState(), 1);
  EXPECT_TRUE(form->verificationBtn()->isEnabled());

  tapGetCode(form);  // off, nothing asked
  EXPECT_EQ(form->verificationBtn()->checkState(), 0);
  settle();
  EXPECT_TRUE(setInfoRequests().empty());

  // The forced status is cleared and set to WiFi, so the third tap sees a network.
  NQClient::shareClient().reachability().clearForcedStatus();
  forceNetwork(NetworkReachabilityStatus::reachableViaWiFi);
  tapGetCode(form);
  ASSERT_TRUE(waitFor([&] { return form->timer() != nullptr; }));
  EXPECT_EQ(setInfoRequests().size(), 1u);
}

TEST_F(BoundViewControllerTest, ABindWithoutACodeShowsATipAndSendsNothing) {
  auto form = showForm();
  typeInto(form->phoneTextField(), "13800138000");
  tapBind();
  // A code of nullopt gives the code prompt and no request.
  EXPECT_EQ(toast(), "请输入验证码");
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
  // The form keeps its contents.
  EXPECT_EQ(form->phoneTextField()->text(), "13800138000");
}

TEST_F(BoundViewControllerTest, AnEmptyCodeThatIsPresentIsSent) {
  auto form = showForm();
  typeInto(form->phoneTextField(), "13800138000");
  // An empty but present string passes the check and goes out as an empty "code" field.
  form->verificationTextField()->setText(std::string());
  tapBind();
  ASSERT_TRUE(waitForRequests(1));
  const auto request = setInfoRequests().at(0);
  EXPECT_EQ(request.field("actionCode"), "1");
  EXPECT_EQ(request.field("code"), "");
}

TEST_F(BoundViewControllerTest, TheBindCarriesOnlyTheOptionalFieldsThatPass) {
  struct Case {
    std::optional<std::string> nickName;
    std::string qq;
    std::string alipay;
    std::vector<std::string> fields;
  };
  // Each case gives the nickName, qq and alipay texts and the field names expected in the request.
  // A nullopt nickName is left out, while an empty one is sent. A qq of "012345" or "1234" is left
  // out with alipay "" or "not an account", while "123456" and "88888" are sent with an
  // e-mail-like text or an eleven-digit number.
  const Case cases[] = {
      {std::string("小明"), "012345", "", {"actionCode", "code", "nickName", "phoneNo", "tid"}},
      {std::nullopt, "012345", "", {"actionCode", "code", "phoneNo", "tid"}},
      {std::string(""), "1234", "not an account", {"actionCode", "code", "nickName", "phoneNo", "tid"}},
      {std::string("ming"), "123456", "ming@example.com",
       {"actionCode", "alipayId", "code", "nickName", "phoneNo", "qq", "tid"}},
      {std::nullopt, "88888", "13912345678", {"actionCode", "alipayId", "code", "phoneNo", "qq", "tid"}},
  };
  for (const auto& c : cases) {
    server.clearRequests();
    auto form = showForm();
    fillForBind(form);
    form->personTextField()->setText(c.nickName);
    form->qqTextField()->setText(c.qq);
    form->alipayTextFiled()->setText(c.alipay);
    tapBind();
    ASSERT_TRUE(waitForRequests(1));
    const auto request = setInfoRequests().at(0);
    EXPECT_EQ(fieldNames(request), c.fields) << c.qq << " / " << c.alipay;
    EXPECT_EQ(request.field("actionCode"), "1");
    EXPECT_EQ(request.field("code"), "5678");
    EXPECT_EQ(request.field("phoneNo"), "13800138000");
    if (c.nickName) {
      EXPECT_EQ(request.field("nickName"), *c.nickName);
    }
    // Success: the account takes every text, those left out of the request too.
    EXPECT_EQ(user().qqNumber(), c.qq);
    EXPECT_EQ(user().alipayNumber(), c.alipay);
    EXPECT_EQ(user().phoneNumber(), "13800138000");
    EXPECT_TRUE(user().isBinding());
    // Reset so the next case's isBinding check starts from false.
    user().setIsBinding(false);
  }
}

TEST_F(BoundViewControllerTest, ASuccessfulBindPushesTheProfileFormAndKeepsThisOneBeneath) {
  user().setIsBinding(false);
  replySetInfo(Json::object());  // no status: the screen alone marks the account as bound
  auto form = showForm();
  fillForBind(form);
  typeInto(form->personTextField(), "小红");
  tapBind();
  // The push follows the reply, so the test waits for the stack to grow.
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 2; }));
  EXPECT_TRUE(user().isBinding());
  EXPECT_EQ(user().nickName(), "小红");
  EXPECT_EQ(user().phoneNumber(), "13800138000");

  auto profile = std::dynamic_pointer_cast<ThirdViewController>(navigation->topViewController());
  ASSERT_TRUE(profile);
  EXPECT_TRUE(navigation->lastTransitionAnimated());
  // The form stays at the bottom of the stack, under the profile form.
  EXPECT_EQ(navigation->viewControllers().front(), form);
  // The profile form hides its back button and shows the phone and nickname just stored on the
  // account.
  EXPECT_TRUE(profile->navigationItem().hidesBackButton());
  EXPECT_EQ(profile->phoneLabel()->text(), "13800138000");
  EXPECT_EQ(profile->personTextField()->text(), "小红");
  // The binding form keeps its fields.
  EXPECT_EQ(form->verificationTextField()->text(), "5678");
}

TEST_F(BoundViewControllerTest, ARefusedBindChangesNothingOnTheScreen) {
  replySetInfo(Json{{"errorCode", 2}, {"message", "验证码错误"}});
  // Set true beforehand so the check below shows that the refusal clears it.
  user().setIsBinding(true);
  auto form = showForm();
  fillForBind(form);
  tapBind();
  ASSERT_TRUE(waitFor([&] { return toast() == std::optional<std::string>("验证码错误"); }));
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_FALSE(user().isBinding());  // the server call's own rule
  EXPECT_FALSE(user().phoneNumber().has_value());
}

TEST_F(BoundViewControllerTest, WithoutNetworkABindChangesNothing) {
  auto form = showForm();
  fillForBind(form);
  forceNetwork(NetworkReachabilityStatus::notReachable);
  tapBind();
  EXPECT_EQ(toast(), "亲！你网络有问题");
  settle();
  EXPECT_TRUE(setInfoRequests().empty());
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_FALSE(user().isBinding());
}

TEST_F(BoundViewControllerTest, EachSuccessfulBindPushesItsOwnProfileForm) {
  auto form = showForm();
  fillForBind(form);
  tapBind();
  ASSERT_TRUE(waitForRequests(1));
  // The binding form is covered; its button is pressed again the way a second reply would come.
  form->boundBtn(*form);
  ASSERT_TRUE(waitForRequests(2));
  // Two replies, two pushes: the stack holds the form and two profile forms.
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 3; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<ThirdViewController>(navigation->viewControllers()[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<ThirdViewController>(navigation->viewControllers()[2]));
}

TEST_F(BoundViewControllerTest, ACountdownGoesOnBeneathTheProfileFormUntilZero) {
  auto form = showForm();
  startCountDown(form);
  typeInto(form->verificationTextField(), "5678");
  // Ten seconds pass before the bind, so 290 remain; one more second after the push leaves 289.
  advance(10.0);
  tapBind();
  ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 2; }));
  // The form is covered, yet its timer keeps ticking.
  EXPECT_FALSE(form->isAppearing());
  advance(1.0);
  EXPECT_EQ(form->waitTime(), 289);
  advance(289.0);
  EXPECT_EQ(form->waitTime(), 0);
  EXPECT_FALSE(form->timer());
  EXPECT_TRUE(form->verificationBtn()->isEnabled());
  EXPECT_TRUE(form->waitTimeLabel()->isHidden());
}

TEST_F(BoundViewControllerTest, TheCountdownKeepsADroppedFormAliveUntilZero) {
  std::weak_ptr<BoundViewController> weakForm;
  {
    auto form = showForm();
    weakForm = form;
    // startCountDown does not advance the clock, so the full 300 seconds remain when the local
    // pointer goes.
    startCountDown(form);
  }
  // The tab's stack is replaced, as the application shell does.
  navigation->setViewControllers({std::make_shared<ThirdViewController>()});
  EXPECT_FALSE(weakForm.expired());
  // After 299 seconds the timer still holds the form with one second left; the last tick releases
  // it.
  advance(299.0);
  EXPECT_FALSE(weakForm.expired());
  EXPECT_EQ(weakForm.lock()->waitTime(), 1);
  advance(1.0);
  EXPECT_TRUE(weakForm.expired());
}

TEST_F(BoundViewControllerTest, AFormWithoutACountdownGoesWithItsStack) {
  std::weak_ptr<BoundViewController> weakForm;
  {
    auto form = showForm();
    weakForm = form;
    fillForBind(form);
  }
  navigation->setViewControllers({std::make_shared<ThirdViewController>()});
  // With no timer, nothing else holds the form once its stack drops it.
  EXPECT_TRUE(weakForm.expired());
}

TEST_F(BoundViewControllerTest, AReplyReachesAFormThatLeftTheStackMeanwhile) {
  // The reply is held until the form has left the stack.
  const auto gate = std::make_shared<testsupport::ReplyGate>();
  server.reply("setInfo", testsupport::FakeReply::json(Json::object()).heldAt(gate));
  std::weak_ptr<BoundViewController> weakForm;
  {
    auto form = showForm();
    weakForm = form;
    fillForBind(form);
    tapBind();
  }
  navigation->setViewControllers({std::make_shared<ThirdViewController>()});
  EXPECT_FALSE(weakForm.expired()) << "the request out holds the form";
  gate->open();
  ASSERT_TRUE(waitForRequests(1));
  // The reply still updates the account for a form off the stack, but pushes nothing; settle lets
  // the request release the form.
  ASSERT_TRUE(waitFor([&] { return user().isBinding(); }));
  // The account learnt the number; nothing was pushed from a form off the stack.
  EXPECT_EQ(user().phoneNumber(), "13800138000");
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  settle();
  EXPECT_TRUE(weakForm.expired());
}

}  // namespace
}  // namespace ombrix::test
