#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ombrix {

// An exception as the crash log describes it: the name of its kind, the reason it gives,
// and the call stack where it was met.
struct Exception {
  std::string name;
  std::optional<std::string> reason;
  std::vector<std::string> callStackSymbols;

  // The exception being handled right now (inside a catch block, or in the process's end
  // for an uncaught one), with the frames of the current call stack; none when no
  // exception is being handled. Its name is the exception's type, demangled; its reason
  // the `what()` of a standard exception, none for anything else.
  static std::optional<Exception> current();
};

// The process's handler of uncaught exceptions: runs on the thread whose exception was not
// caught, just before the process ends as the platform ends it (a line on standard error
// and an abort). Installing one replaces the one before; null removes it.
using UncaughtExceptionHandler = void (*)(const Exception&);
void setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
UncaughtExceptionHandler getUncaughtExceptionHandler();

}  // namespace ombrix
