#pragma once

namespace ombrix {

// Makes every class of the app's screens known to interface files: the shared widgets, the
// tasks tab, the exchange tab with its cells and dialog, and the profile tab's two forms.
// The launch calls it before any screen loads its file. Safe to call more than once.
void registerScreenClasses();

}  // namespace ombrix
