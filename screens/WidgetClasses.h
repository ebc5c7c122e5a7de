#pragma once

namespace ombrix {

// Makes the shared widgets known to interface files (the check-box button with its
// delegate outlet, the mask view, the cell base, the pull-to-refresh screen base) and
// installs the app's navigation-bar drawing. Safe to call more than once.
void registerWidgetClasses();

}  // namespace ombrix
