#pragma once

namespace ombrix {

// Makes the profile tab's two forms known to interface files: the binding form
// "BoundViewController" and the profile form "ThirdViewController", with their outlets and
// actions, and the shared widgets their files use. Safe to call more than once.
void registerFormClasses();

}  // namespace ombrix
