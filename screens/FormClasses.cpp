/*
 * Registers the form screens with the shared interface registry so that interface files can create
 * them by name, connect their outlets to setters and send their actions to member functions. The
 * widget classes go in first because the forms' files contain check-box buttons.
 * FormViewController is registered as abstract under "ViewController". BoundViewController and
 * ThirdViewController are registered after it, each naming it as parent. Every string here is a
 * lookup key and must match the interface files exactly, including the trailing colon of
 * "boundBtn:" and "unbindPhone:" and its absence in "resignTextField".
 */
#include "screens/FormClasses.h"

#include <string>

#include "platform/ui/InterfaceRegistry.h"
#include "screens/BoundViewController.h"
#include "screens/FormViewController.h"
#include "screens/ThirdViewController.h"
#include "screens/WidgetClasses.h"

namespace ombrix {

void registerFormClasses() {
  // The forms' files make check-box buttons.
  registerWidgetClasses();

  auto& registry = platform::InterfaceRegistry::shared();
  // The same string names the base class and, below, the parent of both subclasses.
  const std::string form = "FormViewController";
  // Registered as abstract because FormViewController has pure virtual members and cannot be
  // created on its own.
  registry.registerAbstractClass<FormViewController>(form, "ViewController");
  registry.registerOutlet(form, "scrollView", &FormViewController::setScrollView);
  registry.registerOutlet(form, "phoneTextImageView", &FormViewController::setPhoneTextImageView);
  registry.registerOutlet(form, "personTextField", &FormViewController::setPersonTextField);
  registry.registerOutlet(form, "qqTextField", &FormViewController::setQqTextField);
  registry.registerOutlet(form, "alipayTextFiled", &FormViewController::setAlipayTextFiled);
  registry.registerOutlet(form, "secondTextFieldBgImageView", &FormViewController::setSecondTextFieldBgImageView);
  registry.registerOutlet(form, "userIdLabel", &FormViewController::setUserIdLabel);
  // resignTextField is pure virtual, so calling it through this member pointer reaches the
  // concrete screen's override.
  registry.registerAction(form, "resignTextField", &FormViewController::resignTextField);

  const std::string bound = "BoundViewController";
  // The parent named here matches the C++ base class of BoundViewController.
  registry.registerAbstractClass<BoundViewController>(bound, form);
  registry.registerOutlet(bound, "phoneTextField", &BoundViewController::setPhoneTextField);
  registry.registerOutlet(bound, "verificationTextField", &BoundViewController::setVerificationTextField);
  registry.registerOutlet(bound, "verificationTextFieldBgImageView", &BoundViewController::setVerificationTextFieldBgImageView);
  registry.registerOutlet(bound, "verificationBtn", &BoundViewController::setVerificationBtn);
  registry.registerOutlet(bound, "waitTimeLabel", &BoundViewController::setWaitTimeLabel);
  registry.registerOutlet(bound, "verificationTipLabel", &BoundViewController::setVerificationTipLabel);
  registry.registerAction(bound, "boundBtn:", &BoundViewController::boundBtn);

  const std::string third = "ThirdViewController";
  registry.registerAbstractClass<ThirdViewController>(third, form);
  registry.registerOutlet(third, "modifyBtn", &ThirdViewController::setModifyBtn);
  registry.registerOutlet(third, "phoneLabel", &ThirdViewController::setPhoneLabel);
  registry.registerOutlet(third, "unbindPhoneBtn", &ThirdViewController::setUnbindPhoneBtn);
  registry.registerAction(third, "unbindPhone:", &ThirdViewController::unbindPhone);
}

}  // namespace ombrix
