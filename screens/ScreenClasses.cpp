#include "screens/ScreenClasses.h"

#include "screens/ExchangeClasses.h"
#include "screens/FormClasses.h"
#include "screens/WidgetClasses.h"

namespace ombrix {

void registerScreenClasses() {
  registerWidgetClasses();
  registerExchangeClasses();
  registerFormClasses();
}

}  // namespace ombrix
