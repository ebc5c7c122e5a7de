/*
 * Tests AtomicFile::write, which replaces a file whole through a temporary in the same folder. It
 * returns an error text on failure and nothing on success. Options can create missing folders, set
 * the mode, and force a failure after a number of bytes. removeStaleTemporaries deletes leftover
 * temporaries, either those named after one target with a dot and six letters or digits, or by a
 * predicate on the base name across a folder. It must not take the temporary of a write that is
 * still running.
 */
#include "platform/foundation/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/FileReader.h"

using namespace platform;

namespace {

std::optional<std::string> contentOf(const std::filesystem::path& file) { return FileReader::read(file, 1024).bytes; }

TEST(AtomicFileTest, WritesWholeFilesWithTheirModeAndFailsLikeAPlainWriteWhereNoFolderIs) {
  const auto folder = AppFolders::tmp() / "atomic";
  const auto file = folder / "nested" / "data.txt";
  // Without createFolders a missing folder fails the write, and no folder is created.
  EXPECT_TRUE(AtomicFile::write(file, "x").has_value()) << "no folder, no file";
  EXPECT_FALSE(std::filesystem::exists(folder));

  AtomicFile::Options options;
  options.createFolders = true;
  options.mode = 0644;
  // No returned text means success; the file mode is then checked against 0644.
  EXPECT_FALSE(AtomicFile::write(file, "first", options));
  EXPECT_EQ(contentOf(file), "first");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  // Failing after two bytes leaves the earlier content in place, removes the temporary, and names
  // the write step in the message.
  options.failAfterBytes = 2;
  const auto failure = AtomicFile::write(file, "second", options);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("write"), std::string::npos);
  EXPECT_EQ(contentOf(file), "first");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";
  EXPECT_FALSE(contentOf(folder / "missing"));
}

TEST(AtomicFileTest, RemovesOnlyTheLeftoversOfItsOwnTargetsTemporaries) {
  const auto folder = AppFolders::tmp() / "leftovers";
  const auto store = folder / "com.ombrix.app.json";
  AtomicFile::Options options;
  options.createFolders = true;
  ASSERT_FALSE(AtomicFile::write(store, "{}", options));
  // Each leftover is the store name, a dot and exactly six letters or digits; each name in the
  // next list breaks one of these rules.
  const std::vector<std::string> leftovers = {"com.ombrix.app.json.Ab12Cd", "com.ombrix.app.json.zzzzzz",
                                              "com.ombrix.app.json.000000"};
  const std::vector<std::string> others = {
      "com.ombrix.app.json.corrupt-1700000000",  // a store moved aside
      "com.ombrix.app.json.Ab12C",               // five characters
      "com.ombrix.app.json.Ab12C-",              // not a letter or digit
      "com.ombrix.app.json.Ab12Cde",             // seven characters
      "com.ombrix.app.jsonxAb12Cd",              // no dot
      "other.json.Ab12Cd",                       // another file's
      "com.ombrix.app.json",                     // the store itself
  };
  for (const auto& name : leftovers) ASSERT_FALSE(AtomicFile::write(folder / name, "torn"));
  for (const auto& name : others) ASSERT_FALSE(AtomicFile::write(folder / name, "keep"));
  // These entries match the six-character pattern but are a directory and a symlink, and they must
  // survive the sweep.
  std::filesystem::create_directory(folder / "com.ombrix.app.json.Folder");
  std::filesystem::create_symlink(folder / "other.json.Ab12Cd", folder / "com.ombrix.app.json.Linked");

  EXPECT_EQ(AtomicFile::removeStaleTemporaries(store), leftovers.size());
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "com.ombrix.app.json.Folder"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "com.ombrix.app.json.Linked"));
  // A second sweep finds nothing, and a missing folder gives 0 rather than an error.
  EXPECT_EQ(AtomicFile::removeStaleTemporaries(store), 0u);
  EXPECT_EQ(AtomicFile::removeStaleTemporaries(folder / "missing" / "file"), 0u);

  // By pattern: every 16-digit name's leftovers, nothing else.
  ASSERT_FALSE(AtomicFile::write(folder / "0123456789abcdef.q1W2e3", "torn"));
  // The predicate is applied to the name before the six-character suffix; only the 16-character
  // base matches, so the store's other files are untouched.
  const auto isHashName = [](std::string_view name) { return name.size() == 16; };
  EXPECT_EQ(AtomicFile::removeStaleTemporaries(folder, isHashName), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder / "0123456789abcdef.q1W2e3"));
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

TEST(AtomicFileTest, ASweepNeverTakesTheTemporaryOfAWriteInProgress) {
  const auto file = AppFolders::tmp() / "busy" / "data.json";
  AtomicFile::Options options;
  options.createFolders = true;
  ASSERT_FALSE(AtomicFile::write(file, "0", options));
  std::atomic<bool> writing{true};
  // The sweeper runs concurrently with 100 writes of 64 KiB; a swept temporary would show up as a
  // failed write or truncated content.
  std::thread sweeper([&] {
    while (writing) AtomicFile::removeStaleTemporaries(file);
  });
  int failures = 0;
  const std::string data(64 * 1024, 'x');
  for (int i = 0; i < 100; ++i) failures += AtomicFile::write(file, data).has_value() ? 1 : 0;
  writing = false;
  sweeper.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(FileReader::read(file, data.size()).bytes, data);
}

}  // namespace
