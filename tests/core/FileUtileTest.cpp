/*
 * Tests FileUtile's helpers for building paths in the app's base folders and for making, checking,
 * renaming, storing, copying and removing items, all against a scratch folder that SetUp empties
 * and TearDown deletes. Each test drives FileUtile through plain string paths made by `at`, then
 * checks the disk directly with std::filesystem. The fixture counts the app's log messages at
 * SetUp, so `newLogLines` yields only what the test itself logged. Tests use that to check both
 * how many failures were logged and how each message begins.
 */
#include "core/FileUtile.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;
using Text = std::optional<std::string>;

// Reads the whole file in binary, so bytes such as 0 and 255 come back unchanged; a missing file
// gives "".
std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Truncates, so the file holds exactly `content` afterwards, even when it already held something.
void write(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// The app's log lines written since the fixture began.
class FileUtileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder lives under the app's tmp folder; removing it first clears anything an earlier,
    // interrupted run left behind.
    dir_ = (platform::AppFolders::tmp() / "file-utile").string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Counted after the folder is prepared, so only messages logged during the test body are
    // counted as new.
    logLinesBefore_ = appLines().size();
  }
  void TearDown() override {
    fs::remove_all(dir_);
  }

  static std::vector<std::string> appLines() {
    std::vector<std::string> lines;
    // Only entries from the app's own sender are read; from each entry, only the value under
    // "Message" is kept.
    for (const auto& entry : platform::SystemLog::query(std::string(platform::SystemLog::appSender))) {
      for (const auto& [key, value] : entry) {
        if (key == "Message") lines.push_back(value);
      }
    }
    return lines;
  }
  std::vector<std::string> newLogLines() const {
    auto lines = appLines();
    // Drops the messages counted at SetUp, assuming older lines keep their order; e.g. 40 then and
    // 42 now leaves the last 2.
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(logLinesBefore_));
    return lines;
  }
  // Joins with a single "/", giving the exact strings that the expected log texts below are built
  // from.
  std::string at(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  std::size_t logLinesBefore_ = 0;
};

TEST_F(FileUtileTest, PathsInTheFourBaseFolders) {
  const std::string documents = platform::AppFolders::documents().string();
  EXPECT_EQ(FileUtile::filePathAtAppDocuments("crashLog.txt"), documents + "/crashLog.txt");
  // An absent name and an empty name both give the bare folder, with no trailing "/".
  EXPECT_EQ(FileUtile::filePathAtAppDocuments(std::nullopt), documents);
  EXPECT_EQ(FileUtile::filePathAtAppDocuments(""), documents);
  // The temporary folder is expected as home/"tmp", not as AppFolders::tmp().
  EXPECT_EQ(FileUtile::filePathAtAppTemporary("a.txt"), (platform::AppFolders::home() / "tmp" / "a.txt").string());
  EXPECT_EQ(FileUtile::filePathAtAppLibrary("x"), platform::AppFolders::library().string() + "/x");
  EXPECT_EQ(FileUtile::filePathAtAppCache("y"), platform::AppFolders::caches().string() + "/y");
  // Exactly one "/" between the folder and the name.
  EXPECT_EQ(FileUtile::filePathAtAppDocuments("/crashLog.txt"), documents + "/crashLog.txt");
  // A trailing "/" on the name is dropped, just as a leading one is in the line above.
  EXPECT_EQ(FileUtile::filePathAtAppDocuments("sub/"), documents + "/sub");
}

// The folders are read once; after home moves, the answers must still match those taken before the
// move.
TEST_F(FileUtileTest, BaseFoldersAreLookedUpOnce) {
  const std::string documents = FileUtile::filePathAtAppDocuments(std::nullopt);
  const std::string temporary = FileUtile::filePathAtAppTemporary(std::nullopt);
  const fs::path home = platform::AppFolders::home();
  platform::AppFolders::setHome(platform::AppFolders::tmp() / "elsewhere");
  // EXPECT rather than ASSERT, so the test carries on to the restore of home below even when a
  // check fails.
  EXPECT_EQ(FileUtile::filePathAtAppDocuments("crashLog.txt"), documents + "/crashLog.txt");
  EXPECT_EQ(FileUtile::filePathAtAppTemporary(std::nullopt), temporary);
  platform::AppFolders::setHome(home);
  fs::remove_all(home / "tmp" / "elsewhere");
}

TEST_F(FileUtileTest, CreateDirMakesMissingFolders) {
  // Every missing level between the scratch folder and "c" is created in one call.
  EXPECT_TRUE(FileUtile::createDir(at("a/b/c")));
  EXPECT_TRUE(fs::is_directory(at("a/b/c")));
  EXPECT_FALSE(FileUtile::createDir(std::nullopt));
}

// An existing item of either kind counts as success for both calls, and neither call alters it.
TEST_F(FileUtileTest, CreateDirAndCreateFileLeaveWhatIsThere) {
  write(at("file"), "keep");
  fs::create_directories(at("folder"));
  for (const char* name : {"file", "folder"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FileUtile::createDir(at(name)));
    EXPECT_TRUE(FileUtile::createFile(at(name)));
  }
  EXPECT_TRUE(fs::is_regular_file(at("file")));
  EXPECT_EQ(contentOf(at("file")), "keep");
  EXPECT_TRUE(fs::is_directory(at("folder")));
  // The folder must still be empty, so createFile did not create anything inside it.
  EXPECT_TRUE(fs::is_empty(at("folder")));
}

TEST_F(FileUtileTest, CreateFileMakesAnEmptyFile) {
  EXPECT_TRUE(FileUtile::createFile(at("new.txt")));
  EXPECT_TRUE(fs::is_regular_file(at("new.txt")));
  EXPECT_EQ(fs::file_size(at("new.txt")), 0u);
  EXPECT_FALSE(FileUtile::createFile(std::nullopt));
}

TEST_F(FileUtileTest, FailuresAreLoggedWithTheirTexts) {
  write(at("plain"), "");
  // The parent folder "missing" does not exist, so the file cannot be created.
  EXPECT_FALSE(FileUtile::createFile(at("missing/new.txt")));
  // "plain" is a regular file, so no directory can be made beneath it.
  EXPECT_FALSE(FileUtile::createDir(at("plain/sub")));
  const auto lines = newLogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The expected text must match character for character, spelling included.
  EXPECT_EQ(lines[0], "counld not create file:" + at("missing/new.txt"));
  // rfind(prefix, 0) == 0 is a starts-with check, because the system's error text that follows
  // varies.
  EXPECT_EQ(lines[1].rfind("could not create directory:" + at("plain/sub") + " error message:", 0), 0u);
}

TEST_F(FileUtileTest, ExistPath) {
  write(at("file"), "");
  EXPECT_TRUE(FileUtile::exsitPath(at("file")));
  // A folder counts as existing, not only a regular file.
  EXPECT_TRUE(FileUtile::exsitPath(dir_));
  EXPECT_FALSE(FileUtile::exsitPath(at("none")));
  EXPECT_FALSE(FileUtile::exsitPath(std::nullopt));
}

TEST_F(FileUtileTest, RenameMovesWithinTheFolder) {
  write(at("old"), "content");
  EXPECT_TRUE(FileUtile::renameItemAtDir(dir_, "old", "new"));
  EXPECT_FALSE(fs::exists(at("old")));
  EXPECT_EQ(contentOf(at("new")), "content");
}

TEST_F(FileUtileTest, RenameWithAnAbsentArgumentTouchesNothing) {
  write(at("old"), "content");
  // Each case leaves out exactly one of folder, old name and new name.
  const std::vector<std::tuple<Text, Text, Text>> cases = {
      {std::nullopt, "old", "new"}, {dir_, std::nullopt, "new"}, {dir_, "old", std::nullopt}};
  for (const auto& [dir, from, to] : cases) {
    EXPECT_FALSE(FileUtile::renameItemAtDir(dir, from, to));
  }
  EXPECT_EQ(contentOf(at("old")), "content");
  // The only entry is still "old": nothing was made or renamed, and nothing was logged.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  EXPECT_TRUE(newLogLines().empty());
}

TEST_F(FileUtileTest, RenameNeverReplacesAndLogsItsFailures) {
  write(at("old"), "old");
  write(at("new"), "new");
  // The destination already exists, so the call fails and leaves both files as they were.
  EXPECT_FALSE(FileUtile::renameItemAtDir(dir_, "old", "new"));
  EXPECT_EQ(contentOf(at("old")), "old");
  EXPECT_EQ(contentOf(at("new")), "new");
  // A missing source fails too; the two failures give one log line each.
  EXPECT_FALSE(FileUtile::renameItemAtDir(dir_, "missing", "other"));
  const auto lines = newLogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("move file error:", 0), 0u);
  EXPECT_EQ(lines[1].rfind("move file error:", 0), 0u);
}

TEST_F(FileUtileTest, StoreItemWritesEachKind) {
  EXPECT_TRUE(FileUtile::storeItem(std::string("文本"), "text.txt", dir_));
  EXPECT_EQ(contentOf(at("text.txt")), "文本");
  EXPECT_TRUE(FileUtile::storeItem(std::vector<unsigned char>{0, 1, 255}, "data.bin", dir_));
  // Bytes 0 and 255 survive the write, so the data path neither stops at a zero nor alters any
  // byte.
  EXPECT_EQ(contentOf(at("data.bin")), std::string("\0\1\xff", 3));
  EXPECT_TRUE(FileUtile::storeItem(platform::Json::array({"a", 1}), "list.json", dir_));
  // JSON is compared after parsing, so spacing and key order in the file do not matter.
  EXPECT_EQ(platform::Json::parse(contentOf(at("list.json"))), platform::Json::array({"a", 1}));
  EXPECT_TRUE(FileUtile::storeItem(platform::Json{{"k", "v"}}, "dict.json", dir_));
  EXPECT_EQ(platform::Json::parse(contentOf(at("dict.json"))), (platform::Json{{"k", "v"}}));
  // Replacing a file leaves the new content only, and no temporary file beside it.
  EXPECT_TRUE(FileUtile::storeItem(std::string("2"), "text.txt", dir_));
  EXPECT_EQ(contentOf(at("text.txt")), "2");
  // 4 entries: text.txt, data.bin, list.json and dict.json, with no temporary file left from the
  // replacement.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

TEST_F(FileUtileTest, StoreItemRefusals) {
  // Only arrays and objects are stored as JSON; a bare number is refused.
  EXPECT_FALSE(FileUtile::storeItem(platform::Json(5), "number", dir_));
  // A string that is not valid UTF-8 cannot be written as JSON, so the store is refused.
  EXPECT_FALSE(FileUtile::storeItem(platform::Json::array({std::string("\xff")}), "bad-utf8", dir_));
  EXPECT_FALSE(FileUtile::storeItem(std::string("x"), std::nullopt, dir_));
  EXPECT_FALSE(FileUtile::storeItem(std::string("x"), "x", std::nullopt));
  EXPECT_FALSE(FileUtile::storeItem(std::string("x"), "x", at("missing-folder")));
  // None of the refusals leaves a file, not even a temporary one.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(FileUtileTest, StoreItemOverAFolderFailsAndLeavesNoTemporaryFile) {
  fs::create_directories(at("taken/sub"));
  // The name is taken by a non-empty folder, so the file cannot replace it.
  EXPECT_FALSE(FileUtile::storeItem(std::string("new"), "taken", dir_));
  EXPECT_TRUE(fs::is_directory(at("taken/sub")));
  // The single entry is "taken" itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A file whose name is as long as a name can be leaves no room for the name of a temporary
// file beside it, for root as for anyone: the store fails and the old file stays whole.
TEST_F(FileUtileTest, StoreItemThatCannotBeWrittenKeepsTheOldFile) {
  // NAME_MAX characters is the longest name a single path component may have.
  const std::string longest(NAME_MAX, 'k');
  write(at(longest), "old");
  ASSERT_EQ(contentOf(at(longest)), "old");
  EXPECT_FALSE(FileUtile::storeItem(std::string("new"), longest, dir_));
  EXPECT_EQ(contentOf(at(longest)), "old");
  // Still only the old file: no partial temporary file was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileUtileTest, CopyCopiesUnlessTheDestinationIsThere) {
  write(at("source"), "source");
  EXPECT_TRUE(FileUtile::copyItemPath(at("source"), at("copy")));
  EXPECT_EQ(contentOf(at("copy")), "source");

  write(at("taken"), "taken");
  // An existing destination counts as success, but its content stays as it was.
  EXPECT_TRUE(FileUtile::copyItemPath(at("source"), at("taken")));
  EXPECT_EQ(contentOf(at("taken")), "taken");

  fs::create_directories(at("tree/sub"));
  write(at("tree/sub/leaf"), "leaf");
  // Folders are copied recursively, down to the leaf file.
  EXPECT_TRUE(FileUtile::copyItemPath(at("tree"), at("tree-copy")));
  EXPECT_EQ(contentOf(at("tree-copy/sub/leaf")), "leaf");
  EXPECT_TRUE(newLogLines().empty());
}

TEST_F(FileUtileTest, CopyOfAMissingSourceFailsAndIsLogged) {
  EXPECT_FALSE(FileUtile::copyItemPath(at("missing"), at("copy")));
  EXPECT_FALSE(fs::exists(at("copy")));
  const auto lines = newLogLines();
  ASSERT_EQ(lines.size(), 1u);
  // A missing source is logged with this prefix as well.
  EXPECT_EQ(lines[0].rfind("could not create directory:" + at("missing") + " error message:", 0), 0u);
  // These two calls come after the log lines were read, so any logging they do is not checked.
  EXPECT_FALSE(FileUtile::copyItemPath(std::nullopt, at("copy")));
  EXPECT_FALSE(FileUtile::copyItemPath(at("missing"), std::nullopt));
}

TEST_F(FileUtileTest, RemoveItem) {
  write(at("file"), "");
  fs::create_directories(at("folder/sub"));
  write(at("folder/sub/leaf"), "");
  EXPECT_TRUE(FileUtile::removeItem("file", dir_));
  EXPECT_FALSE(fs::exists(at("file")));
  EXPECT_TRUE(FileUtile::removeItem("folder", dir_));
  EXPECT_FALSE(fs::exists(at("folder")));
  // Removing a name that is not there counts as success.
  EXPECT_TRUE(FileUtile::removeItem("never-there", dir_));
  EXPECT_FALSE(FileUtile::removeItem("file", std::nullopt));
}

TEST_F(FileUtileTest, RemoveItemNeverRemovesTheFolderItself) {
  const std::string inner = at("inner");
  fs::create_directories(inner);
  write(inner + "/keep", "");
  // Each name is absent, empty, or resolves to the folder itself or above it: ".." and "a/../.."
  // lead above it, and "../inner" comes back to the folder itself.
  for (const Text& name : {Text(), Text(""), Text("."), Text("./"), Text(".."), Text("a/../.."), Text("../inner")}) {
    SCOPED_TRACE(name.value_or("(absent)"));
    EXPECT_FALSE(FileUtile::removeItem(name, inner));
    EXPECT_TRUE(fs::exists(inner + "/keep"));
  }
  // A trailing "/" on the folder does not let an absent name remove the folder.
  EXPECT_FALSE(FileUtile::removeItem(std::nullopt, inner + "/"));
  EXPECT_TRUE(fs::exists(inner + "/keep"));
  // A name that leaves and comes back is still an item of the folder.
  fs::create_directories(inner + "/sub");
  // "sub/../keep" resolves to inner/keep, which is inside the folder, so it is removed.
  EXPECT_TRUE(FileUtile::removeItem("sub/../keep", inner));
  EXPECT_FALSE(fs::exists(inner + "/keep"));
}

// Links on the way out of the folder: inner/up -> .. and inner/sub -> ../other.
TEST_F(FileUtileTest, RemoveItemDecidesWhereLinksLead) {
  // Every entry the fixture makes, relative to the scratch folder, checked after each case.
  const std::vector<std::string> entries = {"keep.txt",  "other",     "other/theirs.txt", "inner",
                                            "inner/own.txt", "inner/up", "inner/sub"};
  // The tree is rebuilt before each case, since a case that passes removes one entry.
  auto makeFixture = [&] {
    fs::remove_all(dir_);
    fs::create_directories(at("inner"));
    fs::create_directories(at("other"));
    write(at("keep.txt"), "");
    write(at("other/theirs.txt"), "");
    write(at("inner/own.txt"), "");
    fs::create_directory_symlink("..", at("inner/up"));
    fs::create_directory_symlink("../other", at("inner/sub"));
  };
  struct Case {
    std::string name;
    bool answer;
    // An empty string matches no entry, so every entry must still exist.
    std::string removed;  // the one entry that goes, or none
  };
  const std::vector<Case> cases = {
      // A link named last goes itself; what it points to stays.
      {"up", true, "inner/up"},
      {"up/", true, "inner/up"},
      {"sub", true, "inner/sub"},
      {"sub/", true, "inner/sub"},
      // Through a link, out of the folder: refused.
      {"sub/../keep.txt", false, ""},
      {"up/keep.txt", false, ""},
      {"up/other", false, ""},
      {"sub/theirs.txt", false, ""},
      {"up/inner/", false, ""},
      // Out through a link and back in: an item of the folder.
      {"up/inner/own.txt", true, "inner/own.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeFixture();
    EXPECT_EQ(FileUtile::removeItem(c.name, at("inner")), c.answer);
    for (const auto& entry : entries) {
      // Passing an error_code makes symlink_status report a missing entry instead of throwing.
      std::error_code error;
      // symlink_status looks at the link itself, so a removed link counts as gone even though its
      // target still exists.
      EXPECT_EQ(fs::exists(fs::symlink_status(at(entry), error)), entry != c.removed) << entry;
    }
  }
}

// The kernel's process folder refuses removals from root as from anyone.
TEST_F(FileUtileTest, RemoveItemFailureIsLogged) {
  // ASSERT stops the test when the process folder is not present, instead of testing against
  // nothing.
  ASSERT_TRUE(fs::exists("/proc/self/status"));
  // The call fails, and the file is untouched.
  EXPECT_FALSE(FileUtile::removeItem("status", "/proc/self"));
  EXPECT_TRUE(fs::exists("/proc/self/status"));
  const auto lines = newLogLines();
  ASSERT_EQ(lines.size(), 1u);
  // The failure gives exactly one line, beginning "removeItem error:".
  EXPECT_EQ(lines[0].rfind("removeItem error:", 0), 0u);
}

}  // namespace
}  // namespace ombrix
