#include "platform/foundation/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/foundation/AppFolders.h"

using namespace platform;

namespace {

TEST(AtomicFileTest, WritesWholeFilesWithTheirModeAndFailsLikeAPlainWriteWhereNoFolderIs) {
  const auto folder = AppFolders::tmp() / "atomic";
  const auto file = folder / "nested" / "data.txt";
  EXPECT_TRUE(AtomicFile::write(file, "x").has_value()) << "no folder, no file";
  EXPECT_FALSE(std::filesystem::exists(folder));

  AtomicFile::Options options;
  options.createFolders = true;
  options.mode = 0644;
  EXPECT_FALSE(AtomicFile::write(file, "first", options));
  EXPECT_EQ(AtomicFile::read(file), "first");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  options.failAfterBytes = 2;
  const auto failure = AtomicFile::write(file, "second", options);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("write"), std::string::npos);
  EXPECT_EQ(AtomicFile::read(file), "first");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";
  EXPECT_FALSE(AtomicFile::read(folder / "missing"));
}

}  // namespace
