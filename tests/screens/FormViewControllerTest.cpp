/*
 * Tests the behavior both profile-tab forms share through FormViewController, running most cases
 * once per form through the FormKind table of makers and outlet getters. It covers the tab title
 * and images chosen by system version, keyboard observation tied to the screen object's life, and
 * the styling and delegate wiring done when the view loads. It also covers layout by version and
 * screen height, and how the keyboard changes the scroll view's insets and offset. Keyboard events
 * come either from the Driver, as a user's taps and return presses, or from posting the keyboard
 * notice directly with a chosen, missing or malformed frame.
 */
#include "screens/FormViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Toolbar.h"
#include "screens/BoundViewController.h"
#include "screens/ThirdViewController.h"
#include "tests/screens/FormTest.h"

namespace ombrix::test {
namespace {

using platform::EdgeInsets;
using platform::Point;
using platform::TextField;

// What differs between the two forms, for the tests that hold for both.
struct FormKind {
  // Added to failure messages so that a failing case names its form.
  const char* name;
  std::function<std::shared_ptr<FormViewController>()> make;
  // Every background image view the form styles; the first one's image is the reference the others
  // must share.
  std::function<std::vector<std::shared_ptr<platform::ImageView>>(FormViewController&)> backgrounds;
  std::function<std::vector<std::shared_ptr<TextField>>(FormViewController&)> fields;
  // The fields that must carry a keyboard bar; a field listed in fields but not here must have no
  // accessory bar.
  std::function<std::vector<std::shared_ptr<TextField>>(FormViewController&)> numberFields;
  // The form's check-box button, whose delegate must be the form.
  std::function<std::shared_ptr<CheckBoxButton>(FormViewController&)> checkBox;
};

// These casts throw std::bad_cast on the other kind of form, so each getter table calls only the
// cast that matches its own maker.
BoundViewController& bound(FormViewController& form) { return dynamic_cast<BoundViewController&>(form); }
ThirdViewController& third(FormViewController& form) { return dynamic_cast<ThirdViewController&>(form); }

const std::vector<FormKind>& formKinds() {
  // Built once and shared by every test; the lambdas capture nothing and work only on the form
  // passed in.
  static const std::vector<FormKind> kinds = {
      {"binding form", [] { return std::make_shared<BoundViewController>(); },
       [](FormViewController& f) {
         return std::vector<std::shared_ptr<platform::ImageView>>{
             f.phoneTextImageView(), f.secondTextFieldBgImageView(), bound(f).verificationTextFieldBgImageView()};
       },
       [](FormViewController& f) {
         return std::vector<std::shared_ptr<TextField>>{bound(f).phoneTextField(), bound(f).verificationTextField(),
                                                        f.personTextField(), f.qqTextField(), f.alipayTextFiled()};
       },
       [](FormViewController& f) {
         // On the binding form the QQ, phone and code fields carry the bar, while the person and
         // Alipay fields do not.
         return std::vector<std::shared_ptr<TextField>>{f.qqTextField(), bound(f).phoneTextField(),
                                                        bound(f).verificationTextField()};
       },
       [](FormViewController& f) { return bound(f).verificationBtn(); }},
      {"profile form", [] { return std::make_shared<ThirdViewController>(); },
       [](FormViewController& f) {
         return std::vector<std::shared_ptr<platform::ImageView>>{f.phoneTextImageView(), f.secondTextFieldBgImageView()};
       },
       [](FormViewController& f) {
         return std::vector<std::shared_ptr<TextField>>{f.personTextField(), f.qqTextField(), f.alipayTextFiled()};
       },
       [](FormViewController& f) { return std::vector<std::shared_ptr<TextField>>{f.qqTextField()}; },
       [](FormViewController& f) { return third(f).modifyBtn(); }},
  };
  return kinds;
}

class FormViewControllerTest : public FormTest {
 protected:
  // The profile form with its fields open, as after a tap on its edit button.
  std::shared_ptr<ThirdViewController> showEditableProfile() {
    auto form = show(std::make_shared<ThirdViewController>());
    // Edit mode gives the keyboard to the nick name field, and resigning right away leaves the
    // fields editable with nothing focused, so each test's own tap starts from no keyboard.
    form->setTextFieldState(true);
    form->resignTextField();
    return form;
  }

  // Posts with a null sender and the given user info, so a test can hand the form any frame, or
  // none at all.
  static void postKeyboardDidShow(const platform::Json& userInfo) {
    platform::NotificationCenter::defaultCenter().post(platform::Keyboard::didShowNotification, nullptr, userInfo);
  }
};

TEST_F(FormViewControllerTest, EachFormIsTheProfileTabWithItsTitleAndImagesByTheSystemVersion) {
  const struct {
    const char* version;
    bool finished;
  } versions[] = {{"4.3", false}, {"5.0", false}, {"5.0.1", false}, {"5.1", true}, {"6.1.3", true}, {"7.0", true}};
  for (const auto& kind : formKinds()) {
    for (const auto& v : versions) {
      useSystemVersion(v.version);
      auto form = kind.make();
      EXPECT_EQ(form->title(), "个人资料") << kind.name;
      EXPECT_EQ(form->navigationItem().title(), "个人资料") << kind.name;
      const auto& item = form->tabBarItem();
      EXPECT_EQ(item.title(), "个人资料") << kind.name;
      if (v.finished) {
        ASSERT_TRUE(item.finishedSelectedImage()) << kind.name << " " << v.version;
        ASSERT_TRUE(item.finishedUnselectedImage()) << kind.name << " " << v.version;
        EXPECT_EQ(item.finishedSelectedImage()->name(), "third_select");
        EXPECT_EQ(item.finishedUnselectedImage()->name(), "third");
        EXPECT_FALSE(item.image()) << kind.name << " " << v.version;
      } else {
        ASSERT_TRUE(item.image()) << kind.name << " " << v.version;
        EXPECT_EQ(item.image()->name(), "third");
        EXPECT_FALSE(item.finishedSelectedImage()) << kind.name << " " << v.version;
      }
      // Created, not yet shown.
      EXPECT_FALSE(form->isViewLoaded());
    }
  }
}

TEST_F(FormViewControllerTest, KeyboardObservationLastsAsLongAsTheScreenObject) {
  auto& center = platform::NotificationCenter::defaultCenter();
  for (const auto& kind : formKinds()) {
    const std::size_t before = center.observationCount();
    auto form = kind.make();
    // Both observations are added when the form object is made, not when its view loads, and
    // dropping the form must remove them again.
    EXPECT_EQ(center.observationCount(), before + 2) << kind.name;
    // Before its view is loaded the form hears the keyboard but loads nothing.
    postKeyboardDidShow(platform::Json{{platform::Keyboard::frameBeginKey, platform::Keyboard::rectToJson({0, 0, 320, 216})}});
    // The notice reached the form's observer, yet the view stayed unloaded, so the handler must
    // not touch the view of a form that is not shown.
    EXPECT_FALSE(form->isViewLoaded()) << kind.name;
    form.reset();
    // Destroying the form removes its observations, so no later notice can reach a freed screen.
    EXPECT_EQ(center.observationCount(), before) << kind.name;
  }
}

TEST_F(FormViewControllerTest, TheCommonSetUpStylesAndWiresTheForm) {
  for (const auto& kind : formKinds()) {
    auto form = show(kind.make());
    // Backgrounds: one stretchable image for all.
    const auto backgrounds = kind.backgrounds(*form);
    ASSERT_FALSE(backgrounds.empty());
    const auto image = backgrounds.front()->image();
    ASSERT_TRUE(image) << kind.name;
    EXPECT_EQ(image->name(), "textField_frame_image");
    EXPECT_TRUE(image->isStretchable());
    // Caps of 15 on the left and 10 on top keep the frame's edges fixed while the middle stretches
    // to each field's size.
    EXPECT_EQ(image->leftCapWidth(), 15);
    EXPECT_EQ(image->topCapHeight(), 10);
    for (const auto& background : backgrounds) {
      ASSERT_TRUE(background) << kind.name;
      // Comparing pointers shows that all backgrounds share one image object, not equal copies of
      // it.
      EXPECT_EQ(background->image(), image) << kind.name;
    }
    // Delegates.
    for (const auto& field : kind.fields(*form)) {
      ASSERT_TRUE(field) << kind.name;
      // The field holds its delegate weakly, so lock() is needed; comparing through the
      // TextFieldDelegate base checks that the delegate is this form.
      EXPECT_EQ(field->delegate().lock().get(), static_cast<platform::TextFieldDelegate*>(form.get())) << kind.name;
    }
    EXPECT_EQ(form->scrollView()->delegate().get(), static_cast<platform::ScrollViewDelegate*>(form.get()));
    ASSERT_TRUE(kind.checkBox(*form));
    EXPECT_EQ(kind.checkBox(*form)->delegate().get(), static_cast<CheckBoxButtonDelegate*>(form.get()));
    // Keyboard bars on the number fields only.
    const auto numberFields = kind.numberFields(*form);
    for (const auto& field : kind.fields(*form)) {
      // A field must have a bar exactly when it appears in the number list.
      const bool isNumberField = std::find(numberFields.begin(), numberFields.end(), field) != numberFields.end();
      auto bar = std::dynamic_pointer_cast<platform::Toolbar>(field->inputAccessoryView());
      EXPECT_EQ(bar != nullptr, isNumberField) << kind.name << " " << field->accessibilityLabel();
      if (!bar) continue;
      EXPECT_EQ(bar->frame(), platform::Rect(0, 0, 320, 30));
      EXPECT_EQ(bar->barStyle(), platform::BarStyle::BlackTranslucent);
      // Done must be the third item, after two space items, because other tests press items()[2].
      ASSERT_EQ(bar->items().size(), 3u);
      EXPECT_TRUE(bar->items()[0]->isSpace());
      EXPECT_TRUE(bar->items()[1]->isSpace());
      EXPECT_EQ(bar->items()[2]->title(), "完成");
      EXPECT_EQ(bar->items()[2]->style(), platform::BarButtonItemStyle::Done);
    }
    // Each field has its own bar.
    if (numberFields.size() > 1) {
      // Different pointers mean each number field got its own toolbar rather than one shared bar.
      EXPECT_NE(numberFields[0]->inputAccessoryView(), numberFields[1]->inputAccessoryView());
    }
    EXPECT_TRUE(form->navigationItem().hidesBackButton());
    EXPECT_EQ(form->scrollView()->contentSize(), (platform::Size{320, 460}));
    // From 7.0 on the view goes under neither bar.
    EXPECT_FALSE(form->extendedLayoutIncludesOpaqueBars());
    EXPECT_EQ(form->edgesForExtendedLayout(), 10u);
    // With extended layout off, the view starts right under the navigation bar instead of at the
    // window's top.
    EXPECT_EQ(form->view()->frame().origin.y, platform::NavigationBar::defaultHeight);
    EXPECT_EQ(form->currentActiveTextFiled(), nullptr);
    // Before any field is tapped there is no active field and the keyboard flag is off.
    EXPECT_FALSE(form->showKeyboard());
  }
}

TEST_F(FormViewControllerTest, BeforeSevenTheLayoutFlagsAreLeftAlone) {
  useSystemVersion("6.1");
  for (const auto& kind : formKinds()) {
    auto form = kind.make();
    form->view();
    // Below 7.0 the form leaves the edge flags at their default of all edges.
    EXPECT_EQ(form->edgesForExtendedLayout(), static_cast<unsigned>(platform::RectEdgeAll)) << kind.name;
  }
}

TEST_F(FormViewControllerTest, ATallScreenMakesTheViewExactly568AShortOneKeepsTheFilesHeight) {
  for (const auto& kind : formKinds()) {
    useScreenHeight(568);
    // On a 568-point screen the view is resized to the full height; on a 480-point one it keeps
    // the 460 from the file.
    EXPECT_EQ(kind.make()->view()->frame().size.height, 568) << kind.name;
    useScreenHeight(480);
    EXPECT_EQ(kind.make()->view()->frame().size.height, 460) << kind.name;
  }
}

TEST_F(FormViewControllerTest, DoneOnTheBarEndsEditingInEveryField) {
  auto form = show(std::make_shared<BoundViewController>());
  ASSERT_TRUE(driver.tap(form->phoneTextField()));
  ASSERT_TRUE(form->phoneTextField()->isFirstResponder());
  // The bar of another field serves just as well: every field of the screen resigns.
  auto bar = std::dynamic_pointer_cast<platform::Toolbar>(form->qqTextField()->inputAccessoryView());
  ASSERT_TRUE(bar);
  bar->items()[2]->press();
  EXPECT_FALSE(form->phoneTextField()->isFirstResponder());
  EXPECT_FALSE(platform::Keyboard::isVisible());

  // And through the user's hands.
  ASSERT_TRUE(driver.tap(form->verificationTextField()));
  ASSERT_TRUE(driver.tap(platform::ViewQuery::text("完成")));
  // The Done button found by its text works the same way as pressing the bar item directly.
  EXPECT_EQ(platform::Application::sharedApplication().firstResponder(), nullptr);
  // The last field edited is remembered after the keyboard has gone.
  EXPECT_EQ(form->currentActiveTextFiled(), form->verificationTextField());
}

TEST_F(FormViewControllerTest, TheBarDoesNotKeepTheScreenAlive) {
  std::shared_ptr<TextField> field;
  std::weak_ptr<BoundViewController> weakForm;
  {
    auto form = std::make_shared<BoundViewController>();
    form->view();
    weakForm = form;
    // Keeping this pointer lets the field and its bar outlive the form.
    field = form->phoneTextField();
  }
  // The form is gone while its field and bar still live, so the bar can hold the form only weakly.
  EXPECT_TRUE(weakForm.expired());
  auto bar = std::dynamic_pointer_cast<platform::Toolbar>(field->inputAccessoryView());
  ASSERT_TRUE(bar);
  bar->items()[2]->press();  // reaches no one
}

TEST_F(FormViewControllerTest, DraggingTheFormClosesTheKeyboard) {
  auto form = show(std::make_shared<BoundViewController>());
  ASSERT_TRUE(driver.tap(form->personTextField()));
  ASSERT_TRUE(platform::Keyboard::isVisible());
  // An upward drag of 40 points reaches the scroll delegate, which ends editing and hides the
  // keyboard.
  ASSERT_TRUE(driver.drag(form->scrollView(), Point{0, -40}));
  EXPECT_FALSE(platform::Keyboard::isVisible());
  EXPECT_FALSE(form->personTextField()->isFirstResponder());
}

TEST_F(FormViewControllerTest, TheReturnKeyWalksEachFormsChainAndTheLastOneClosesTheKeyboard) {
  {
    auto form = show(std::make_shared<BoundViewController>());
    // The binding form's return order: phone, code, person, QQ, then Alipay.
    const std::vector<std::shared_ptr<TextField>> chain = {form->phoneTextField(), form->verificationTextField(),
                                                           form->personTextField(), form->qqTextField(),
                                                           form->alipayTextFiled()};
    ASSERT_TRUE(driver.tap(chain.front()));
    for (std::size_t i = 1; i < chain.size(); ++i) {
      ASSERT_TRUE(driver.pressReturn());
      EXPECT_TRUE(chain[i]->isFirstResponder()) << "binding form, step " << i;
    }
    // Return on the chain's last field resigns it instead of moving on, which closes the keyboard.
    ASSERT_TRUE(driver.pressReturn());
    EXPECT_FALSE(platform::Keyboard::isVisible());
  }
  {
    // The profile form's fields join the chain only once they are open for editing.
    auto form = showEditableProfile();
    const std::vector<std::shared_ptr<TextField>> chain = {form->personTextField(), form->qqTextField(),
                                                           form->alipayTextFiled()};
    ASSERT_TRUE(driver.tap(chain.front()));
    for (std::size_t i = 1; i < chain.size(); ++i) {
      ASSERT_TRUE(driver.pressReturn());
      EXPECT_TRUE(chain[i]->isFirstResponder()) << "profile form, step " << i;
    }
    ASSERT_TRUE(driver.pressReturn());
    EXPECT_FALSE(platform::Keyboard::isVisible());
  }
}

TEST_F(FormViewControllerTest, TheAnswerToTheReturnKeyIsAlwaysYes) {
  auto form = showEditableProfile();
  ASSERT_TRUE(driver.tap(form->alipayTextFiled()));
  auto stranger = TextField::make();
  // Called directly, a field outside the chain is handled like the last field, so the focused
  // Alipay field loses the keyboard.
  EXPECT_TRUE(form->textFieldShouldReturn(*stranger));
  // A field outside the chain closes the keyboard through the chain's last field.
  EXPECT_FALSE(form->alipayTextFiled()->isFirstResponder());
  EXPECT_TRUE(form->textFieldShouldReturn(*form->personTextField()));
  // Return on the person field moves focus to the next field in the chain, QQ.
  EXPECT_TRUE(form->qqTextField()->isFirstResponder());
  EXPECT_TRUE(form->textFieldShouldReturn(*form->alipayTextFiled()));
  EXPECT_TRUE(form->textFieldShouldBeginEditing(*stranger));
  // Begin editing is always allowed and records any field as active, even one that is not part of
  // the form.
  EXPECT_EQ(form->currentActiveTextFiled(), stranger);
}

TEST_F(FormViewControllerTest, AVisibleActiveFieldChangesTheInsetsButDoesNotScroll) {
  auto form = show(std::make_shared<BoundViewController>());
  ASSERT_TRUE(driver.tap(form->phoneTextField()));
  // The phone field's bar rides on the keyboard: 216 + 30.
  EXPECT_EQ(form->scrollView()->contentInset(), (EdgeInsets{0, 0, 246, 0}));
  EXPECT_EQ(form->scrollView()->scrollIndicatorInsets(), (EdgeInsets{0, 0, 246, 0}));
  EXPECT_EQ(form->scrollView()->contentOffset(), (Point{0, 0}));
}

TEST_F(FormViewControllerTest, AFieldUnderTheKeyboardIsScrolledIntoView) {
  useScreenHeight(480);
  auto form = show(std::make_shared<BoundViewController>());
  ASSERT_TRUE(driver.tap(form->alipayTextFiled()));
  // The Alipay field has no bar, so the bottom inset is the keyboard's 216 alone.
  EXPECT_EQ(form->scrollView()->contentInset(), (EdgeInsets{0, 0, 216, 0}));
  // The field (y 305, 30 tall) ends at the lower edge of what the keyboard leaves of the
  // 387-point scroll view.
  const platform::Rect field = form->alipayTextFiled()->frame();
  const auto offset = form->scrollView()->contentOffset();
  EXPECT_GT(offset.y, 0);
  // With the numbers above, the field ends at 305 + 30 = 335 and the keyboard leaves 387 − 216 =
  // 171 visible, so the offset is 335 − 171 = 164.
  EXPECT_EQ(offset.y, field.maxY() - (form->scrollView()->bounds().size.height - 216));
}

TEST_F(FormViewControllerTest, TheKeyboardGoingAwayResetsTheInsetsAndKeepsTheScrollPosition) {
  useScreenHeight(480);
  auto form = show(std::make_shared<BoundViewController>());
  ASSERT_TRUE(driver.tap(form->alipayTextFiled()));
  const Point scrolled = form->scrollView()->contentOffset();
  ASSERT_GT(scrolled.y, 0);
  ASSERT_TRUE(driver.pressReturn());
  // Return on the last field hides the keyboard; the insets go back to zero, but the offset of
  // about 164 is kept.
  EXPECT_EQ(form->scrollView()->contentInset(), EdgeInsets{});
  EXPECT_EQ(form->scrollView()->scrollIndicatorInsets(), EdgeInsets{});
  EXPECT_EQ(form->scrollView()->contentOffset(), scrolled);
}

TEST_F(FormViewControllerTest, AKeyboardNoticeWithoutAFrameCountsAsNoKeyboard) {
  auto form = show(std::make_shared<BoundViewController>());
  form->scrollView()->setContentInset(EdgeInsets{0, 0, 99, 0});
  // An active field whose corner lies inside the view: no scrolling.
  ASSERT_TRUE(driver.tap(form->phoneTextField()));
  form->scrollView()->setContentOffset(Point{0, 50});
  // A null user info holds no frame and counts as a keyboard of no height, so the 99-point inset
  // set earlier drops to zero.
  postKeyboardDidShow(nullptr);
  EXPECT_EQ(form->scrollView()->contentInset(), EdgeInsets{});
  EXPECT_EQ(form->scrollView()->scrollIndicatorInsets(), EdgeInsets{});
  // The phone field's corner is still visible at offset 50, so nothing scrolls.
  EXPECT_EQ(form->scrollView()->contentOffset(), (Point{0, 50}));
  // A frame value that is not a rectangle is read the same way as no frame.
  postKeyboardDidShow(platform::Json{{platform::Keyboard::frameBeginKey, "not a rectangle"}});
  EXPECT_EQ(form->scrollView()->contentInset(), EdgeInsets{});
}

TEST_F(FormViewControllerTest, AFormWithNoActiveFieldTakesTheEmptyRectangle) {
  auto form = show(std::make_shared<BoundViewController>());
  // Nothing has been tapped, so there is no active field and the form scrolls to an empty
  // rectangle at the content's top, taking the offset from 40 back to 0.
  form->scrollView()->setContentOffset(Point{0, 40});
  // The view lies below the navigation bar, so its frame does not hold the point (0, 0):
  // the empty rectangle at the top of the content is scrolled to.
  postKeyboardDidShow(platform::Json{{platform::Keyboard::frameBeginKey, platform::Keyboard::rectToJson({0, 0, 320, 216})}});
  EXPECT_EQ(form->scrollView()->contentInset(), (EdgeInsets{0, 0, 216, 0}));
  EXPECT_EQ(form->scrollView()->contentOffset(), (Point{0, 0}));
}

TEST_F(FormViewControllerTest, AFormBeneathAnotherScreenFollowsTheKeyboardToo) {
  // Each form hears the keyboard for as long as it exists, whether or not it is on top.
  auto beneath = show(std::make_shared<BoundViewController>());
  auto onTop = std::make_shared<ThirdViewController>();
  navigation->pushViewController(onTop, false);
  onTop->setTextFieldState(true);  // the nick name takes the keyboard
  ASSERT_TRUE(platform::Keyboard::isVisible());
  EXPECT_EQ(onTop->scrollView()->contentInset(), (EdgeInsets{0, 0, 216, 0}));
  // The hidden form underneath also takes the 216-point inset.
  EXPECT_EQ(beneath->scrollView()->contentInset(), (EdgeInsets{0, 0, 216, 0}));
  onTop->resignTextField();
  // Resigning on the top screen hides the keyboard, and the hidden form's inset is reset as well.
  EXPECT_EQ(beneath->scrollView()->contentInset(), EdgeInsets{});
}

}  // namespace
}  // namespace ombrix::test
