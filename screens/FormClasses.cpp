#include "screens/FormClasses.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/InterfaceRegistry.h"
#include "screens/BoundViewController.h"
#include "screens/FormViewController.h"
#include "screens/ThirdViewController.h"
#include "screens/WidgetClasses.h"

namespace ombrix {

namespace {

template <typename Owner, typename Value>
void outlet(platform::InterfaceRegistry& registry, const std::string& className, const std::string& name,
            void (Owner::*set)(std::shared_ptr<Value>)) {
  registry.registerOutlet<Owner, Value>(className, name,
                                        [set](Owner& owner, std::shared_ptr<Value> value) { (owner.*set)(std::move(value)); });
}

}  // namespace

void registerFormClasses() {
  // The forms' files make check-box buttons.
  registerWidgetClasses();

  auto& registry = platform::InterfaceRegistry::shared();
  // Registering again replaces each entry with the same one.
  const std::string form = "FormViewController";
  registry.registerAbstractClass<FormViewController>(form, "ViewController");
  outlet(registry, form, "scrollView", &FormViewController::setScrollView);
  outlet(registry, form, "phoneTextImageView", &FormViewController::setPhoneTextImageView);
  outlet(registry, form, "personTextField", &FormViewController::setPersonTextField);
  outlet(registry, form, "qqTextField", &FormViewController::setQqTextField);
  outlet(registry, form, "alipayTextFiled", &FormViewController::setAlipayTextFiled);
  outlet(registry, form, "secondTextFieldBgImageView", &FormViewController::setSecondTextFieldBgImageView);
  outlet(registry, form, "userIdLabel", &FormViewController::setUserIdLabel);
  registry.registerAction<FormViewController>(form, "resignTextField",
                                              [](FormViewController& screen, platform::Object&) { screen.resignTextField(); });

  const std::string bound = "BoundViewController";
  registry.registerAbstractClass<BoundViewController>(bound, form);
  outlet(registry, bound, "phoneTextField", &BoundViewController::setPhoneTextField);
  outlet(registry, bound, "verificationTextField", &BoundViewController::setVerificationTextField);
  outlet(registry, bound, "verificationTextFieldBgImageView", &BoundViewController::setVerificationTextFieldBgImageView);
  outlet(registry, bound, "verificationBtn", &BoundViewController::setVerificationBtn);
  outlet(registry, bound, "waitTimeLabel", &BoundViewController::setWaitTimeLabel);
  outlet(registry, bound, "verificationTipLabel", &BoundViewController::setVerificationTipLabel);
  registry.registerAction<BoundViewController>(
      bound, "boundBtn:", [](BoundViewController& screen, platform::Object& sender) { screen.boundBtn(sender); });

  const std::string third = "ThirdViewController";
  registry.registerAbstractClass<ThirdViewController>(third, form);
  outlet(registry, third, "modifyBtn", &ThirdViewController::setModifyBtn);
  outlet(registry, third, "phoneLabel", &ThirdViewController::setPhoneLabel);
  outlet(registry, third, "unbindPhoneBtn", &ThirdViewController::setUnbindPhoneBtn);
  registry.registerAction<ThirdViewController>(
      third, "unbindPhone:", [](ThirdViewController& screen, platform::Object& sender) { screen.unbindPhone(sender); });
}

}  // namespace ombrix
