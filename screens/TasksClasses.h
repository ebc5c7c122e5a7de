#pragma once

namespace ombrix {

// Makes the tasks tab, its row cell and the web page known to interface files, with their
// outlets and actions (and the shared widgets they build on). Safe to call more than once.
void registerTasksClasses();

}  // namespace ombrix
