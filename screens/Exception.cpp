#include "screens/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace ombrix {
namespace {

constexpr int kDeepestStack = 128;

std::atomic<UncaughtExceptionHandler> installedHandler{nullptr};
std::atomic<bool> terminating{false};

std::string demangled(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::vector<std::string> currentCallStack() {
  void* frames[kDeepestStack];
  const int count = backtrace(frames, kDeepestStack);
  std::vector<std::string> symbols;
  std::unique_ptr<char*, void (*)(void*)> texts(backtrace_symbols(frames, count), std::free);
  symbols.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    symbols.emplace_back(texts ? texts.get()[i] : "?");
  }
  return symbols;
}

// The end of the process for an uncaught exception: the handler first, then the
// platform's own ending, which names the exception on standard error and aborts. A second
// exception while the handler runs goes straight to that ending.
[[noreturn]] void endForUncaughtException() {
  if (!terminating.exchange(true)) {
    if (const auto handler = installedHandler.load()) {
      try {
        if (const auto exception = Exception::current()) handler(*exception);
      } catch (...) {
        // The record is lost; the process ends all the same.
      }
    }
  }
  __gnu_cxx::__verbose_terminate_handler();
  std::abort();
}

}  // namespace

std::optional<Exception> Exception::current() {
  const std::exception_ptr pending = std::current_exception();
  if (!pending) return std::nullopt;
  Exception exception;
  const std::type_info* type = abi::__cxa_current_exception_type();
  exception.name = type ? demangled(type->name()) : "unknown";
  try {
    std::rethrow_exception(pending);
  } catch (const std::exception& standard) {
    exception.reason = standard.what();
  } catch (...) {
  }
  exception.callStackSymbols = currentCallStack();
  return exception;
}

void setUncaughtExceptionHandler(UncaughtExceptionHandler handler) {
  installedHandler.store(handler);
  std::set_terminate(handler ? &endForUncaughtException : &__gnu_cxx::__verbose_terminate_handler);
}

UncaughtExceptionHandler getUncaughtExceptionHandler() { return installedHandler.load(); }

}  // namespace ombrix
