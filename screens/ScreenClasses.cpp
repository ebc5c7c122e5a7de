#include "screens/ScreenClasses.h"

#include "screens/ExchangeClasses.h"
#include "screens/FormClasses.h"
#include "screens/TasksClasses.h"
#include "screens/WidgetClasses.h"

namespace ombrix {

void registerScreenClasses() {
  registerWidgetClasses();
  registerTasksClasses();
  registerExchangeClasses();
  registerFormClasses();
}

}  // namespace ombrix
