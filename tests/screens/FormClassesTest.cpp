/*
 * Checks that registering the form classes twice changes nothing, and that the binding and profile
 * forms' layout files connect every outlet. Each file-backed form must also keep every scroll-view
 * child within the content height. A form whose file is missing must still give a view and take
 * its actions and keyboard notices without failing.
 */
#include "screens/FormClasses.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/InterfaceRegistry.h"
#include "screens/BoundViewController.h"
#include "screens/ThirdViewController.h"
#include "tests/screens/FormTest.h"

namespace ombrix::test {
namespace {

class FormClassesTest : public FormTest {};

TEST_F(FormClassesTest, RegisteringAgainChangesNothing) {
  registerFormClasses();
  registerFormClasses();
  const auto& registry = platform::InterfaceRegistry::shared();
  EXPECT_EQ(registry.superclassOf("BoundViewController"), "FormViewController");
  EXPECT_EQ(registry.superclassOf("ThirdViewController"), "FormViewController");
  EXPECT_EQ(registry.superclassOf("FormViewController"), "ViewController");
  EXPECT_TRUE(registry.hasClass("CheckBoxButton"));
  // A form built after the second registration must still load its file and connect the get-code
  // button, so the repeat call leaves view loading working.
  auto form = std::make_shared<BoundViewController>();
  form->view();
  EXPECT_TRUE(form->verificationBtn());
}

TEST_F(FormClassesTest, TheBindingFormsFileConnectsEveryOutlet) {
  auto form = std::make_shared<BoundViewController>();
  ASSERT_TRUE(form->view());
  EXPECT_TRUE(form->scrollView());
  EXPECT_TRUE(form->phoneTextImageView());
  EXPECT_TRUE(form->personTextField());
  EXPECT_TRUE(form->qqTextField());
  EXPECT_TRUE(form->alipayTextFiled());
  EXPECT_TRUE(form->phoneTextField());
  EXPECT_TRUE(form->verificationTextField());
  EXPECT_TRUE(form->secondTextFieldBgImageView());
  EXPECT_TRUE(form->verificationTextFieldBgImageView());
  ASSERT_TRUE(form->verificationBtn());
  EXPECT_TRUE(form->waitTimeLabel());
  EXPECT_TRUE(form->verificationTipLabel());
  EXPECT_TRUE(form->userIdLabel());
  // The get-code button's two images come from the file.
  ASSERT_TRUE(form->verificationBtn()->selectImage());
  ASSERT_TRUE(form->verificationBtn()->unSelectImage());
  // Different image names show that the selected and unselected states were not both filled from
  // one image.
  EXPECT_NE(form->verificationBtn()->selectImage()->name(), form->verificationBtn()->unSelectImage()->name());
  // Everything fits the 460-point content height.
  for (const auto& child : form->scrollView()->subviews()) {
    // A child's lower edge is its y plus its height; one at y 430 and 30 tall ends at 460 and
    // passes, while one reaching 461 fails.
    EXPECT_LE(child->frame().origin.y + child->frame().size.height, FormViewController::kContentHeight);
  }
}

TEST_F(FormClassesTest, TheProfileFormsFileConnectsEveryOutlet) {
  auto form = std::make_shared<ThirdViewController>();
  ASSERT_TRUE(form->view());
  EXPECT_TRUE(form->scrollView());
  EXPECT_TRUE(form->phoneTextImageView());
  EXPECT_TRUE(form->personTextField());
  EXPECT_TRUE(form->qqTextField());
  EXPECT_TRUE(form->alipayTextFiled());
  EXPECT_TRUE(form->phoneLabel());
  EXPECT_TRUE(form->userIdLabel());
  EXPECT_TRUE(form->unbindPhoneBtn());
  EXPECT_TRUE(form->secondTextFieldBgImageView());
  ASSERT_TRUE(form->modifyBtn());
  ASSERT_TRUE(form->modifyBtn()->selectImage());
  ASSERT_TRUE(form->modifyBtn()->unSelectImage());
  for (const auto& child : form->scrollView()->subviews()) {
    EXPECT_LE(child->frame().origin.y + child->frame().size.height, FormViewController::kContentHeight);
  }
}

TEST_F(FormClassesTest, AFormWithoutItsFileStillStandsAndDoesNothing) {
  // This name matches no layout file, so the view comes up without outlets and the scroll view
  // stays null.
  auto form = std::make_shared<BoundViewController>(std::string("NoSuchForm"));
  ASSERT_TRUE(form->view());
  EXPECT_FALSE(form->scrollView());
  form->viewWillAppear(false);
  form->clickBtn(*CheckBoxButton::make());
  // The form stands in as the sender; with no phone field connected, the bind action still runs
  // and ends in the empty-phone prompt checked next.
  form->boundBtn(*form);
  EXPECT_EQ(toast(), "请输入手机号码");
  form->resignTextField();
  auto profile = std::make_shared<ThirdViewController>(std::string("NoSuchForm"));
  ASSERT_TRUE(profile->view());
  profile->viewWillAppear(false);
  profile->setTextFieldState(true);
  // Both keyboard notices reach a profile form that has no scroll view, and the test passes only
  // if neither handler fails on the missing outlets.
  platform::NotificationCenter::defaultCenter().post(platform::Keyboard::didShowNotification);
  platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willHideNotification);
}

}  // namespace
}  // namespace ombrix::test
