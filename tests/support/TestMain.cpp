// The main of every test binary: a fresh app home per binary, the source tree's
// resources, a manual clock on the main run loop, and a clean run loop after each test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"

namespace {

class CleanRunLoopAfterEachTest : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useManualClock();
  }
};

std::filesystem::path makeTemporaryHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ombrix-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const auto home = makeTemporaryHome();
  platform::AppFolders::setHome(home);
  if (std::getenv("OMBRIX_TEST_LOG") == nullptr) platform::SystemLog::setEchoToStandardError(false);
  platform::RunLoop::main().useManualClock();
  testing::UnitTest::GetInstance()->listeners().Append(new CleanRunLoopAfterEachTest);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
