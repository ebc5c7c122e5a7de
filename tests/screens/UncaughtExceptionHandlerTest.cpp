#include "screens/UncaughtExceptionHandler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/FileUtile.h"
#include "platform/foundation/SystemLog.h"
#include "screens/Exception.h"

namespace ombrix {
namespace {

std::string crashLogPath() { return FileUtile::filePathAtAppDocuments(std::string("crashLog.txt")); }

std::string crashLog() {
  std::ifstream in(crashLogPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class UncaughtExceptionHandlerTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(crashLogPath()); }
  void TearDown() override {
    std::filesystem::remove_all(crashLogPath());
    setUncaughtExceptionHandler(nullptr);
  }
};

TEST_F(UncaughtExceptionHandlerTest, ARecordHoldsTheLogAndTheExceptionInTheirPlaces) {
  const Exception exception{"NSRangeException", "index 3 beyond bounds", {"0 Ombrix main", "1 libc start"}};
  EXPECT_EQ(crashRecord(exception, {"line one", "line two"}),
            "SystemLog:(\n    \"line one\",\n    \"line two\"\n) \n CrashLog:异常名称：NSRangeException\n"
            "异常原因：index 3 beyond bounds\n异常堆栈信息：(\n    \"0 Ombrix main\",\n    \"1 libc start\"\n) \n\n\n");
  EXPECT_EQ(crashRecord(Exception{"int", std::nullopt, {}}, {}),
            "SystemLog:(\n) \n CrashLog:异常名称：int\n异常原因：(null)\n异常堆栈信息：(\n) \n\n\n");
}

TEST_F(UncaughtExceptionHandlerTest, TwoExceptionsLeaveTwoRecordsTheOlderFirst) {
  platform::NSLog("before the first crash");
  platform::SystemLog::log("OfferWall", "a line of another sender");
  uncaughtExceptionHandler(Exception{"FirstException", "first reason", {"frame a"}});
  uncaughtExceptionHandler(Exception{"SecondException", "second reason", {"frame b"}});

  const std::string log = crashLog();
  EXPECT_EQ(count(log, "SystemLog:"), 2u);
  const auto first = log.find("异常名称：FirstException\n异常原因：first reason\n异常堆栈信息：(\n    \"frame a\"\n) \n\n\n");
  const auto second = log.find("异常名称：SecondException\n异常原因：second reason\n异常堆栈信息：(\n    \"frame b\"\n) \n\n\n");
  ASSERT_NE(first, std::string::npos) << log;
  ASSERT_NE(second, std::string::npos) << log;
  EXPECT_LT(first, second);
  EXPECT_EQ(log.rfind(" \n\n\n"), log.size() - 4) << "each record ends with a blank and three line breaks";
  EXPECT_EQ(log.rfind("SystemLog:(\n", 0), 0u);
  EXPECT_NE(log.find("before the first crash"), std::string::npos) << "the app's own log lines";
  EXPECT_EQ(log.find("a line of another sender"), std::string::npos) << "only the app's sender";
}

TEST_F(UncaughtExceptionHandlerTest, ACrashLogThatCannotBeOpenedIsSkipped) {
  std::filesystem::create_directories(crashLogPath());
  uncaughtExceptionHandler(Exception{"E", "r", {}});
  EXPECT_TRUE(std::filesystem::is_directory(crashLogPath()));
  EXPECT_TRUE(std::filesystem::is_empty(crashLogPath()));
}

TEST_F(UncaughtExceptionHandlerTest, TheExceptionBeingHandledGivesItsTypeReasonAndStack) {
  EXPECT_FALSE(Exception::current()) << "no exception is being handled";
  try {
    throw std::out_of_range("index 3 beyond bounds");
  } catch (...) {
    const auto exception = Exception::current();
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->name, "std::out_of_range");
    EXPECT_EQ(exception->reason, "index 3 beyond bounds");
    EXPECT_FALSE(exception->callStackSymbols.empty());
  }
  try {
    throw 42;
  } catch (...) {
    const auto exception = Exception::current();
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->name, "int");
    EXPECT_FALSE(exception->reason) << "only standard exceptions give a reason";
  }
}

TEST_F(UncaughtExceptionHandlerTest, InstallingReplacesTheHandlerBefore) {
  setUncaughtExceptionHandler([](const Exception&) {});
  setUncaughtExceptionHandler(&uncaughtExceptionHandler);
  EXPECT_EQ(getUncaughtExceptionHandler(), &uncaughtExceptionHandler);
  setUncaughtExceptionHandler(nullptr);
  EXPECT_EQ(getUncaughtExceptionHandler(), nullptr);
}

// The death-test statement runs inside the framework's own catch, so the exception is
// thrown where nothing catches it: on a thread of its own.
void throwUncaughtOnAThread(std::function<void()> thrower) {
  setUncaughtExceptionHandler(&uncaughtExceptionHandler);
  std::thread(std::move(thrower)).join();
}

using UncaughtExceptionHandlerDeathTest = UncaughtExceptionHandlerTest;

TEST_F(UncaughtExceptionHandlerDeathTest, AnUncaughtExceptionIsRecordedAndTheProcessEndsAsThePlatformEndsIt) {
  EXPECT_EXIT(throwUncaughtOnAThread([] { throw std::runtime_error("the balance went missing"); }),
              testing::KilledBySignal(SIGABRT), "terminate called after throwing an instance of 'std::runtime_error'");
  const std::string log = crashLog();
  EXPECT_EQ(count(log, "SystemLog:"), 1u) << log;
  EXPECT_NE(log.find("CrashLog:异常名称：std::runtime_error\n异常原因：the balance went missing\n异常堆栈信息：(\n"),
            std::string::npos)
      << log;
  // The frames of the throw itself lie in the C++ runtime.
  EXPECT_NE(log.find("libstdc++"), std::string::npos) << "the stack reaches the throw: " << log;

  EXPECT_EXIT(throwUncaughtOnAThread([] { throw 7; }), testing::KilledBySignal(SIGABRT), "'int'");
  const std::string both = crashLog();
  EXPECT_EQ(count(both, "SystemLog:"), 2u);
  EXPECT_LT(both.find("the balance went missing"), both.find("异常名称：int\n异常原因：(null)\n"));
}

// The records of a crash log, each ending with its blank and three line breaks.
std::vector<std::string> recordsOf(const std::string& log) {
  std::vector<std::string> records;
  const std::string end = " \n\n\n";
  std::size_t start = 0;
  for (auto at = log.find(end); at != std::string::npos; at = log.find(end, start)) {
    records.push_back(log.substr(start, at + end.size() - start));
    start = at + end.size();
  }
  if (start < log.size()) records.push_back(log.substr(start));  // a torn last record
  return records;
}

// How many threads of the death test's child are about to throw, and their kernel ids.
std::atomic<int> throwing{0};
std::atomic<pid_t> throwers[2];

// Whether the thread `id` of this process is blocked (asleep, not merely waiting for a CPU).
bool isBlocked(pid_t id) {
  std::ifstream in("/proc/self/task/" + std::to_string(id) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "id (name) state ...": the name may hold blanks and parentheses of its own.
  const auto nameEnd = stat.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] == 'S';
}

// The crash-log handler on a record that takes a while, as one with a long log does: it
// starts once both threads are throwing and the other one is blocked, waiting for its own
// turn at the crash log, so that the other thread has failed while the first record is
// still being written, however late the machine lets that thread run. Seen blocked twice
// in a row: the only wait that lasts is the one for the turn. Both waits give up well
// within the time the other thread waits for its turn.
void slowCrashRecord(const Exception& exception) {
  for (int wait = 0; throwing.load() < 2 && wait < 1000; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const pid_t other = throwers[0].load() == gettid() ? throwers[1].load() : throwers[0].load();
  for (int wait = 0, seen = 0; seen < 2 && wait < 3000; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seen = isBlocked(other) ? seen + 1 : 0;
  }
  uncaughtExceptionHandler(exception);
}

// Two threads that throw at the same moment. Both spin until both are there, so that
// neither is still waking from a wait when the other throws.
void failTwoThreadsAtOnce() {
  setUncaughtExceptionHandler(&slowCrashRecord);
  std::atomic<int> ready{0};
  auto failing = [&ready](const char* reason) {
    return [&ready, reason] {
      throwers[ready.fetch_add(1)].store(gettid());
      while (ready.load() < 2) {
      }
      throwing.fetch_add(1);
      throw std::runtime_error(reason);
    };
  };
  std::thread first(failing("first thread failed"));
  std::thread second(failing("second thread failed"));
  first.join();
  second.join();
}

// Two threads fail at the same moment: the second waits for the first record, and the
// process ends with both records whole.
TEST_F(UncaughtExceptionHandlerDeathTest, TwoThreadsFailingAtOnceLeaveTwoWholeRecords) {
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::filesystem::remove_all(crashLogPath());
    EXPECT_EXIT(failTwoThreadsAtOnce(), testing::KilledBySignal(SIGABRT), "std::runtime_error");
    const auto records = recordsOf(crashLog());
    ASSERT_EQ(records.size(), 2u) << crashLog();
    for (const auto& record : records) {
      EXPECT_EQ(record.rfind("SystemLog:(\n", 0), 0u) << record;
      EXPECT_EQ(count(record, "SystemLog:"), 1u) << record;
      EXPECT_EQ(count(record, " \n CrashLog:异常名称：std::runtime_error\n异常原因："), 1u) << record;
      EXPECT_NE(record.find("\n异常堆栈信息：(\n"), std::string::npos) << record;
      EXPECT_EQ(record.substr(record.size() - 5), ") \n\n\n") << record;
    }
    const std::string log = crashLog();
    EXPECT_EQ(count(log, "异常原因：first thread failed\n"), 1u);
    EXPECT_EQ(count(log, "异常原因：second thread failed\n"), 1u);
  }
}

TEST_F(UncaughtExceptionHandlerDeathTest, WithoutAHandlerNothingIsRecorded) {
  EXPECT_EXIT(
      {
        setUncaughtExceptionHandler(nullptr);
        std::thread([] { throw std::runtime_error("unrecorded"); }).join();
      },
      testing::KilledBySignal(SIGABRT), "unrecorded");
  EXPECT_FALSE(std::filesystem::exists(crashLogPath()));
}

}  // namespace
}  // namespace ombrix
