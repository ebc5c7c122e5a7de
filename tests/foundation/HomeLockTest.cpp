#include "platform/foundation/HomeLock.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/AppFolders.h"

using namespace platform;

namespace {

// A home is held once: a second hold, in this process as in another, finds it in use, and
// taking the hold makes the folder but writes nothing in it.
TEST(HomeLockTest, AHomeIsHeldOnceAndTakingItWritesNothingThere) {
  const auto home = AppFolders::tmp() / "held-home";
  const auto first = HomeLock::hold(home);
  ASSERT_EQ(first.outcome, HomeLock::Outcome::held) << first.reason;
  EXPECT_TRUE(std::filesystem::is_directory(home));
  EXPECT_TRUE(std::filesystem::is_empty(home));

  EXPECT_EQ(HomeLock::hold(home).outcome, HomeLock::Outcome::inUse);
  EXPECT_EQ(HomeLock::hold(home / "." / ".." / "held-home").outcome, HomeLock::Outcome::inUse)
      << "the same folder by another name";
  std::filesystem::create_directory_symlink(home, AppFolders::tmp() / "held-home-link");
  EXPECT_EQ(HomeLock::hold(AppFolders::tmp() / "held-home-link").outcome, HomeLock::Outcome::inUse);
  EXPECT_TRUE(std::filesystem::is_empty(home));

  EXPECT_EQ(HomeLock::hold(AppFolders::tmp() / "other-home").outcome, HomeLock::Outcome::held);
}

TEST(HomeLockTest, AHomeThatCannotBeAFolderSaysWhy) {
  const auto file = AppFolders::tmp() / "home-is-a-file";
  std::ofstream(file) << "x";
  for (const auto& home : {file, file / "below"}) {
    const auto result = HomeLock::hold(home);
    EXPECT_EQ(result.outcome, HomeLock::Outcome::failed) << home;
    EXPECT_FALSE(result.reason.empty()) << home;
  }
}

}  // namespace
