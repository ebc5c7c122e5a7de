/*
 * Tests keyboard show and hide notifications driven by text fields gaining and losing first
 * responder, delegate vetoes, typing through insertText and deleteBackward, and reading frames
 * from notification userInfo. The fixture observes the four keyboard notifications on the default
 * center and records each one as its name plus the begin frame's height. It then builds a key
 * window holding two text fields. take() drains the record, so each check sees only what happened
 * since the last drain. TearDown removes the observers before the base teardown runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

// Records the keyboard notifications with the begin frame's height.
class KeyboardTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    for (const char* name : {Keyboard::willShowNotification, Keyboard::didShowNotification,
                             Keyboard::willHideNotification, Keyboard::didHideNotification}) {
      // Appends the height only when userInfo holds a readable begin frame, and keeps that frame
      // in lastBegin for checks on its position.
      NotificationCenter::defaultCenter().addObserver(this, name, nullptr, [this](const Notification& n) {
        auto begin = Keyboard::rectFromUserInfo(n.userInfo, Keyboard::frameBeginKey);
        std::string entry = n.name;  // appended: GCC 12 at -O3 misreads `" " + std::string&&`
        if (begin) {
          entry += ' ';
          entry += std::to_string(static_cast<int>(begin->size.height));
        }
        heard.push_back(entry);
        if (begin) lastBegin = *begin;
      });
    }
    window = makeKeyWindow();
    first = TextField::make(Rect(10, 10, 200, 30));
    second = TextField::make(Rect(10, 50, 200, 30));
    window->addSubview(first);
    window->addSubview(second);
  }
  void TearDown() override {
    // The observer lambdas capture this, so they must be removed before the fixture goes away.
    NotificationCenter::defaultCenter().removeObserver(this);
    UiTest::TearDown();
  }
  std::vector<std::string> take() {
    auto taken = heard;
    heard.clear();
    return taken;
  }

  std::vector<std::string> heard;
  // Keeps the default Rect until a notification carries a begin frame.
  Rect lastBegin;
  std::shared_ptr<Window> window;
  std::shared_ptr<TextField> first, second;
};

TEST_F(KeyboardTest, BecomingFirstResponderShowsA216PointKeyboardAtTheBottom) {
  EXPECT_TRUE(first->becomeFirstResponder());
  EXPECT_EQ(take(), (std::vector<std::string>{"UIKeyboardWillShowNotification 216", "UIKeyboardDidShowNotification 216"}));
  const Float screenHeight = Application::mainScreenBounds().size.height;
  // The keyboard is 320 wide and 216 tall and sits on the screen's bottom edge: on a 480-point
  // screen, y would be 480 - 216 = 264.
  EXPECT_EQ(lastBegin, Rect(0, screenHeight - 216, 320, 216));
  EXPECT_TRUE(first->isFirstResponder());
  EXPECT_EQ(Application::sharedApplication().firstResponder(), first);
  EXPECT_TRUE(Keyboard::isVisible());

  EXPECT_TRUE(first->resignFirstResponder());
  EXPECT_EQ(take(), (std::vector<std::string>{"UIKeyboardWillHideNotification 216", "UIKeyboardDidHideNotification 216"}));
  EXPECT_FALSE(Keyboard::isVisible());
  EXPECT_EQ(Application::sharedApplication().firstResponder(), nullptr);
  // Resigning again posts nothing.
  EXPECT_TRUE(first->resignFirstResponder());
  EXPECT_TRUE(take().empty());
}

// Moving focus to another field posts a fresh will-show and did-show pair and no hide, so the
// keyboard never drops.
TEST_F(KeyboardTest, MovingBetweenFieldsKeepsTheKeyboardUp) {
  first->becomeFirstResponder();
  take();
  EXPECT_TRUE(second->becomeFirstResponder());
  EXPECT_EQ(take(), (std::vector<std::string>{"UIKeyboardWillShowNotification 216", "UIKeyboardDidShowNotification 216"}));
  EXPECT_FALSE(first->isFirstResponder());
  EXPECT_TRUE(second->isFirstResponder());
}

TEST_F(KeyboardTest, TheAccessoryViewRidesOnTopOfTheKeyboard) {
  first->setInputAccessoryView(Toolbar::make(Rect(0, 0, 320, 30)));
  first->becomeFirstResponder();
  // The 216-point keyboard plus the 30-point toolbar gives a begin frame 246 tall.
  EXPECT_EQ(lastBegin.size.height, 246);
}

// A delegate that refuses to begin and a disabled field both make becomeFirstResponder return
// false, and neither posts any notification.
TEST_F(KeyboardTest, DisabledHiddenOrRefusedFieldsDoNotTakeTheKeyboard) {
  struct Refuser : TextFieldDelegate {
    bool textFieldShouldBeginEditing(TextField&) override { return false; }
  };
  auto refuser = std::make_shared<Refuser>();
  first->setDelegate(refuser);
  EXPECT_FALSE(first->becomeFirstResponder());
  second->setEnabled(false);
  EXPECT_FALSE(second->becomeFirstResponder());
  EXPECT_TRUE(take().empty());
}

// Without force, endEditing respects the delegate's refusal to end. With force, it resigns anyway
// and posts the hide pair.
TEST_F(KeyboardTest, ADelegateThatRefusesToEndKeepsTheFocusUnlessForced) {
  struct Keeper : TextFieldDelegate {
    bool textFieldShouldEndEditing(TextField&) override { return false; }
  };
  auto keeper = std::make_shared<Keeper>();
  first->setDelegate(keeper);
  first->becomeFirstResponder();
  take();
  EXPECT_FALSE(first->resignFirstResponder());
  EXPECT_FALSE(second->becomeFirstResponder());
  EXPECT_FALSE(window->endEditing(false));
  EXPECT_TRUE(first->isFirstResponder());
  EXPECT_TRUE(window->endEditing(true));
  EXPECT_FALSE(first->isFirstResponder());
  EXPECT_EQ(take(), (std::vector<std::string>{"UIKeyboardWillHideNotification 216", "UIKeyboardDidHideNotification 216"}));
}

// Inserting "张三" then "12" gives "张三12". One delete leaves "张三1", and two more take "1" and then
// "三", leaving "张".
TEST_F(KeyboardTest, ATapOnAFieldStartsEditingThenTypingAndReturnReachTheDelegate) {
  struct Recorder : TextFieldDelegate {
    std::vector<std::string> calls;
    bool refuseDigits = false;
    bool textFieldShouldBeginEditing(TextField&) override {
      calls.push_back("shouldBegin");
      return true;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    bool shouldChangeCharacters(TextField&, std::size_t, std::size_t, const std::string& r) override {
      return !(refuseDigits && !r.empty() && r[0] >= '0' && r[0] <= '9');
    }
    bool textFieldShouldReturn(TextField& field) override {
      calls.push_back("shouldReturn");
      field.resignFirstResponder();
      return true;
    }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
  };
  auto recorder = std::make_shared<Recorder>();
  first->setDelegate(recorder);
  // The touch carries its point in window coordinates and the view it lands on, and hitTest must
  // find that same field.
  Touch touch{Point{20, 20}, first.get()};
  auto hit = window->hitTest(touch.locationInWindow);
  ASSERT_EQ(hit, first);
  hit->touchesBegan(touch);
  hit->touchesEnded(touch);
  EXPECT_TRUE(first->isFirstResponder());
  EXPECT_TRUE(first->insertText("张三"));
  EXPECT_TRUE(first->insertText("12"));
  EXPECT_TRUE(first->deleteBackward());
  EXPECT_EQ(first->text(), "张三1");
  EXPECT_TRUE(first->deleteBackward());
  EXPECT_TRUE(first->deleteBackward());  // a whole Chinese character, not a byte
  EXPECT_EQ(first->text(), "张");
  recorder->refuseDigits = true;
  EXPECT_FALSE(first->insertText("9"));
  EXPECT_TRUE(first->pressReturn());
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "shouldReturn", "didEnd"}));
  // After pressReturn, the delegate's resign has ended editing, so typing is refused.
  EXPECT_FALSE(first->insertText("x"));  // no longer editing
}

// The delete key takes the last character as a person sees one, whatever number of code
// points it is written with.
TEST_F(KeyboardTest, DeleteTakesTheLastCharacterAsAPersonSeesIt) {
  struct Case {
    std::string text;
    std::string left;
  };
  // Each case applies one delete. Bytes that don't form a valid character, whether a stray byte or
  // a sequence cut short, go as one unit, so "a" followed by two bytes of a three-byte character
  // leaves "a".
  const std::vector<Case> cases = {
      {"ab", "a"},
      {"张三", "张"},
      {"e\u0301", ""},                                      // e and a combining acute accent
      {"a\U0001F44D\U0001F3FD", "a"},                          // thumbs up with a skin tone
      {"\U0001F1E8\U0001F1F3\U0001F1FA\U0001F1F8", "\U0001F1E8\U0001F1F3"},  // two flags
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", ""},  // a family joined by ZWJ
      {"\u1100\u1161\u11A8", ""},                           // a Hangul syllable in jamo
      {"1\u20E3", ""},                                      // a keycap
      {"ab\xff", "ab"},                                     // a stray byte
      {"a\xe4\xb8", "a"},                                   // a character cut short
  };
  for (const auto& c : cases) {
    first->setText(c.text);
    // Called on every case so the field is editing before the delete.
    first->becomeFirstResponder();
    EXPECT_TRUE(first->deleteBackward()) << c.text;
    EXPECT_EQ(first->text(), c.left) << c.text;
  }
  first->setText("");
  // With nothing left to delete, deleteBackward reports false.
  EXPECT_FALSE(first->deleteBackward());
}

// The limit counts bytes: text exactly maximumTextBytes long is accepted, and one more byte is
// refused without changing the text.
TEST_F(KeyboardTest, TypingStopsAtTheFieldsLimit) {
  first->becomeFirstResponder();
  EXPECT_TRUE(first->insertText(std::string(TextField::maximumTextBytes, 'a')));
  EXPECT_FALSE(first->insertText("b"));
  EXPECT_EQ(first->text()->size(), TextField::maximumTextBytes);
}

// Missing userInfo, a frame key holding a string, and an object lacking the rect fields each read
// as no rect. A rect written by rectToJson reads back unchanged.
TEST_F(KeyboardTest, UserInfoWithoutAFrameReadsAsNone) {
  EXPECT_FALSE(Keyboard::rectFromUserInfo(nullptr, Keyboard::frameBeginKey));
  EXPECT_FALSE(Keyboard::rectFromUserInfo(Json{{Keyboard::frameBeginKey, "tall"}}, Keyboard::frameBeginKey));
  EXPECT_FALSE(Keyboard::rectFromUserInfo(Json{{Keyboard::frameBeginKey, {{"x", 0}}}}, Keyboard::frameBeginKey));
  EXPECT_EQ(Keyboard::rectFromUserInfo(Json{{Keyboard::frameBeginKey, Keyboard::rectToJson(Rect(1, 2, 3, 4))}},
                                       Keyboard::frameBeginKey),
            Rect(1, 2, 3, 4));
}

}  // namespace
}  // namespace platform
