#include "screens/ScreenClasses.h"

#include "screens/ExchangeClasses.h"
#include "screens/FormClasses.h"
#include "screens/TasksClasses.h"

namespace ombrix {

// Each set of screens registers the widgets it stands on.
void registerScreenClasses() {
  registerTasksClasses();
  registerExchangeClasses();
  registerFormClasses();
}

}  // namespace ombrix
