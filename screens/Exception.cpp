#include "screens/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace ombrix {
namespace {

constexpr int kDeepestStack = 128;

std::atomic<UncaughtExceptionHandler> installedHandler{nullptr};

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

// How long a failing thread waits for the records of other threads that failed at the same
// time: long enough for any record, short enough that a handler stuck somewhere cannot keep
// a failed process alive.
constexpr auto kRecordWait = std::chrono::seconds(5);

// Threads that fail at once take turns at the handler, so that each record is written
// whole, and the process ends only when every record begun is written: the ending of one
// thread would otherwise cut short the record of another.
class RecordTurns {
 public:
  void record(UncaughtExceptionHandler handler) {
    std::unique_lock lock(mutex_);
    ++underWay_;
    if (changed_.wait_for(lock, kRecordWait, [this] { return !writing_; })) {
      writing_ = true;
      lock.unlock();
      try {
        if (const auto exception = Exception::current()) handler(*exception);
      } catch (...) {
        // The record is lost; the process ends all the same.
      }
      lock.lock();
      writing_ = false;
    }
    --underWay_;
    changed_.notify_all();
  }

  void waitForOthers() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kRecordWait, [this] { return underWay_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool writing_ = false;
  int underWay_ = 0;
};

// Never destroyed: a thread may fail while the process's statics are being torn down.
RecordTurns& recordTurns() {
  static RecordTurns& turns = *new RecordTurns;
  return turns;
}

std::atomic<bool> processEnding{false};

// Whether this thread is already ending: a failure inside its own handler goes straight to
// the platform's ending.
thread_local bool endingHere = false;

// The end of the process for an uncaught exception: the handler first, then the
// platform's own ending, which names the exception on standard error and aborts.
[[noreturn]] void endForUncaughtException() {
  if (!endingHere) {
    endingHere = true;
    if (const auto handler = installedHandler.load()) recordTurns().record(handler);
    recordTurns().waitForOthers();
    // One thread ends the process; another that failed meanwhile waits for that end, so
    // that the platform's line on standard error is written once and whole.
    if (processEnding.exchange(true)) {
      for (;;) ::pause();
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
