/*
 * Exercises the persistent key/value store. Values set in memory reach the file only through
 * synchronize, and a new store on the same file reads them back. The fixture gives each test its
 * own file in the temporary folder. Further tests cover a save that fails without harming the
 * previous file, a corrupt file being moved aside, deep and oversized values, how flags read as
 * booleans, and the removal on open of temporary files left by interrupted saves, including saves
 * in a process killed at random moments.
 */
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/SystemLog.h"

using namespace platform;

namespace {

class UserDefaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    // One file per test name, so tests do not read each other's stores; removing it first gives
    // each run an empty start even after an earlier run failed.
    file = AppFolders::tmp() / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    std::filesystem::remove(file);
  }
  std::string contents() const {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path file;
};

TEST_F(UserDefaultsTest, ReadsBackWhatItWroteAfterARestart) {
  {
    // The block ends this store before the next one opens, so what the next one reads can only
    // come from the file.
    UserDefaults store(file);
    store.setObject("abc", "tid");
    store.setObject(1024, "level");
    store.setObject(true, "isBinding");
    EXPECT_TRUE(store.synchronize());
  }
  UserDefaults again(file);
  EXPECT_EQ(again.objectForKey("tid"), Json("abc"));
  EXPECT_EQ(again.objectForKey("level"), Json(1024));
  EXPECT_TRUE(again.boolForKey("isBinding"));
  EXPECT_FALSE(again.objectForKey("absent").has_value());
}

TEST_F(UserDefaultsTest, RemoveAndNullBothTakeTheKeyAway) {
  UserDefaults store(file);
  store.setObject("x", "a");
  store.setObject("y", "b");
  store.removeObjectForKey("a");
  store.setObject(nullptr, "b");
  EXPECT_FALSE(store.objectForKey("a"));
  EXPECT_FALSE(store.objectForKey("b"));
}

TEST_F(UserDefaultsTest, FailedWriteKeepsThePreviousFileWholeAndTheValuesInMemory) {
  UserDefaults store(file);
  store.setObject("first", "tid");
  ASSERT_TRUE(store.synchronize());
  const std::string before = contents();

  store.setObject("second-and-much-longer-value", "tid");
  // Writes fail after the first five bytes, so this save breaks partway; the file must still equal
  // the earlier save, and the new value must stay in memory.
  store.failWritesAfterBytesForTesting(5);
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(store.objectForKey("tid"), Json("second-and-much-longer-value"));
  // A save that fails must leave no file whose name holds the store's file name followed by a dot.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(file.filename().string() + "."), std::string::npos)
        << "a temporary file was left behind: " << entry.path();
  }

  // nullopt turns the injected failure off, so the same values then save.
  store.failWritesAfterBytesForTesting(std::nullopt);
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(UserDefaults(file).objectForKey("tid"), Json("second-and-much-longer-value"));
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Deeper than any JSON text the app reads: refused before it is parsed, and never
  // written back (a save of it would grow with the square of its depth).
  const std::string tooDeep = "{\"tid\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  // Bad files: text cut off inside a string, a top-level array instead of an object, raw bytes, an
  // empty file and the too-deep nesting above. Each must open as an empty store with the file gone
  // from its name, and a fresh save must then succeed.
  for (const std::string garbage : {"{\"tid\": \"cut sho", "[1,2,3]", "\xff\xfe\x00garbage", "", tooDeep.c_str()}) {
    std::filesystem::remove(file);
    { std::ofstream(file, std::ios::binary) << garbage; }
    UserDefaults store(file);
    EXPECT_FALSE(store.objectForKey("tid")) << garbage.substr(0, 20);
    EXPECT_TRUE(store.dictionaryRepresentation().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    store.setObject("fresh", "tid");
    EXPECT_TRUE(store.synchronize());
  }
  // The bad files are moved aside under names holding '.corrupt-' rather than deleted.
  bool movedAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    movedAside = movedAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
  }
  EXPECT_TRUE(movedAside);
}

// Lists inside lists, `depth` levels in all.
Json nestedLists(std::size_t depth) {
  // Parsing brackets gives exactly the nesting the parser itself accepts; depth 3 parses "[[[]]]".
  // The dereference relies on the parse succeeding.
  return *JsonText::parse(std::string(depth, '[') + std::string(depth, ']'));
}

std::vector<std::string> defaultsLogLines() {
  std::vector<std::string> lines;
  // Only the app's own sender, and of each entry only messages starting with "defaults: ", in log
  // order, so back() is the latest.
  for (const auto& entry : SystemLog::query(std::string(SystemLog::appSender))) {
    for (const auto& [key, value] : entry) {
      if (key == "Message" && value.rfind("defaults: ", 0) == 0) lines.push_back(value);
    }
  }
  return lines;
}

bool anyMovedAside(const std::filesystem::path& file) {
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const auto name = entry.path().filename().string();
    // rfind with position 0 matches only at the start, so this is a prefix test for the store's
    // name followed by ".corrupt-".
    if (name.rfind(file.filename().string() + ".corrupt-", 0) == 0) return true;
  }
  return false;
}

// Indenting each of 500 levels made this store of 40 KB a file of 20 MB, which the next
// launch refused as too large and moved aside with every value in it.
TEST_F(UserDefaultsTest, DeepValuesSaveAtTheirOwnSizeAndReadBack) {
  const Json deep = nestedLists(500);
  {
    UserDefaults store(file);
    // Forty keys, each holding 500 levels, or 1,000 brackets.
    for (int key = 0; key < 40; ++key) store.setObject(deep, "deep" + std::to_string(key));
    // As deep as a value can be inside the store's own dictionary.
    store.setObject(nestedLists(JsonText::maximumDepth - 1), "deepest");
    store.setObject("kept", "tid");
    ASSERT_TRUE(store.synchronize());
  }
  // The content is about 40 KB, so 256 KB leaves room for ordinary formatting but not for
  // indentation that grows with every level.
  EXPECT_LT(std::filesystem::file_size(file), std::uintmax_t{256} * 1024);
  UserDefaults again(file);
  // A file the next open refused would have been moved aside; none was.
  EXPECT_FALSE(anyMovedAside(file));
  EXPECT_EQ(again.objectForKey("tid"), Json("kept"));
  // Compared whole, not printed: a failure would print hundreds of brackets a key.
  for (int key = 0; key < 40; ++key) EXPECT_TRUE(again.objectForKey("deep" + std::to_string(key)) == deep) << key;
  EXPECT_TRUE(again.objectForKey("deepest") == nestedLists(JsonText::maximumDepth - 1));
}

// Stores as the app keeps them look as they always have: two blanks a level, one member a
// line, so files written before read and compare the same.
TEST_F(UserDefaultsTest, OrdinaryStoresAreWrittenIndentedAsBefore) {
  const Json values = Json::parse(R"({
    "tid": "abc", "level": 1024, "ratio": 1.5, "isBinding": true, "nothing": {}, "none": [],
    "nickName": "矿工", "record": {"items": [1, {"title": "Pen", "tags": ["a", "b"]}], "deeper": {"x": [[[]]]}}
  })");
  UserDefaults store(file);
  for (const auto& [key, value] : values.items()) store.setObject(value, key);
  ASSERT_TRUE(store.synchronize());
  // Equality requires the store to write the same members, in the same order and with the same
  // two-space indent, as dump(2), followed by a single newline.
  EXPECT_EQ(contents(), values.dump(2) + "\n");
}

// A file the next launch would refuse is not written: the previous one stays, readable, and
// the log says which value kept the store from being saved.
TEST_F(UserDefaultsTest, AStoreALaunchCouldNotReadBackIsNotSavedAndThePreviousFileStays) {
  UserDefaults store(file);
  store.setObject("first", "tid");
  ASSERT_TRUE(store.synchronize());
  const std::string before = contents();

  store.setObject("second", "tid");
  // One level deeper than "deepest" in the previous test, which is the limit once the store's own
  // dictionary counts as a level.
  store.setObject(nestedLists(JsonText::maximumDepth), "tooDeep");
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(store.objectForKey("tid"), Json("second")) << "the values stay in memory";
  ASSERT_FALSE(defaultsLogLines().empty());
  EXPECT_EQ(defaultsLogLines().back(),
            "defaults: the store was not saved: the value of \"tooDeep\" nests deeper than the 511 levels a launch "
            "reads back inside the store; the previous file is kept and the values stay in memory");

  store.removeObjectForKey("tooDeep");
  // documentBytes characters of text, which with the quotes and the key make a file larger than a
  // launch reads.
  store.setObject(std::string(FileReader::documentBytes, 'x'), "tooLarge");
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(contents(), before);
  EXPECT_NE(defaultsLogLines().back().find("more than the 16777216 a launch reads"), std::string::npos)
      << defaultsLogLines().back();

  // A new store still reads the first save, and no file was moved aside.
  EXPECT_EQ(UserDefaults(file).objectForKey("tid"), Json("first"));
  EXPECT_FALSE(anyMovedAside(file));

  store.removeObjectForKey("tooLarge");
  // With both bad values removed, the same store saves again.
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(UserDefaults(file).objectForKey("tid"), Json("second"));
}

TEST_F(UserDefaultsTest, BoolValueOfStoredFlags) {
  UserDefaults store(file);
  // Numbers read as true when they are nonzero, 2.5 included. Strings read as true for YES, yes,
  // true and 007, and as false for NO, 0, the empty string and abc. An empty array reads as false.
  const std::vector<std::pair<Json, bool>> cases = {
      {true, true},   {false, false}, {1, true},     {0, false},    {"YES", true}, {"yes", true},
      {"true", true}, {"NO", false},  {"0", false},  {"007", true}, {"", false},   {2.5, true},
      {"abc", false}, {Json::array(), false},
  };
  for (const auto& [value, expected] : cases) {
    store.setObject(value, "flag");
    EXPECT_EQ(store.boolForKey("flag"), expected) << value.dump();
  }
  store.removeObjectForKey("flag");
  // A key that is not there reads as false.
  EXPECT_FALSE(store.boolForKey("flag"));
}

TEST_F(UserDefaultsTest, StandardStoreLivesInPreferencesAndIsReadAfreshAfterAReset) {
  auto& standard = UserDefaults::standardUserDefaults();
  EXPECT_EQ(standard.file().parent_path(), AppFolders::preferences());
  standard.setObject("kept", "userId");
  ASSERT_TRUE(standard.synchronize());
  // The reset drops the shared instance. The next call builds a new one that reads the file, so
  // the value proves it was saved and not just held in memory.
  UserDefaults::resetStandardUserDefaults();
  EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey("userId"), Json("kept"));
  // Takes the key out again so the shared preferences file does not carry it into later runs.
  UserDefaults::standardUserDefaults().removeObjectForKey("userId");
  UserDefaults::standardUserDefaults().synchronize();
}

std::vector<std::string> namesBeside(const std::filesystem::path& file) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const auto name = entry.path().filename().string();
    // Every entry whose name starts with the store's file name, the file itself included, sorted
    // so the result does not depend on directory order.
    if (name.rfind(file.filename().string(), 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(UserDefaultsTest, OpeningRemovesTheTemporaryFilesOfSavesThatWereCutShort) {
  {
    UserDefaults store(file);
    store.setObject("kept", "tid");
    ASSERT_TRUE(store.synchronize());
  }
  const auto name = file.filename().string();
  // Names made of the file name, a dot and six letters or digits, each holding a cut-off save:
  // opening removes these.
  for (const auto& leftover : {".Ab12Cd", ".x9Y8z7", ".QQQQQQ"}) {
    std::ofstream(file.string() + leftover) << "{\"tid\": \"to";
  }
  // Names with the same prefix but another shape, a different word or an extension after the six
  // characters; opening must leave them.
  for (const auto& other : {".corrupt-1700000000123", ".notes", ".Ab12Cd.txt"}) {
    std::ofstream(file.string() + other) << "someone else's";
  }
  UserDefaults store(file);
  EXPECT_EQ(store.objectForKey("tid"), Json("kept"));
  // Sorted order, to match namesBeside.
  EXPECT_EQ(namesBeside(file), (std::vector<std::string>{name, name + ".Ab12Cd.txt", name + ".corrupt-1700000000123",
                                                         name + ".notes"}));
}

// A process killed at any moment of a save leaves the previous store or the new one, whole;
// the next start finds no temporary file beside it.
TEST_F(UserDefaultsTest, KilledMidSaveTheStoreStaysWholeAndTheNextOpenLeavesNoTemporary) {
  // A fixed seed, so the kill times are the same on every run.
  std::mt19937 random(20240611);
  // A 256 KB filler makes each save long enough for a kill to land in the middle of writing.
  const std::string filler(256 * 1024, 'x');
  for (int round = 0; round < 20; ++round) {
    // The pipe tells the parent that the first save is done, so a file exists before any kill; a
    // kill before that save would leave no counter to find.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child saves up to 2,000 times and leaves through _exit, which skips the atexit handlers
    // and the test framework state it copied from the parent.
    if (child == 0) {
      ::close(ready[0]);
      UserDefaults store(file);
      for (long counter = 0; counter < 2000; ++counter) {
        store.setObject(counter, "counter");
        store.setObject(filler, "filler");
        store.synchronize();
        if (counter == 0 && ::write(ready[1], "s", 1) != 1) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    // Blocks until the child's first save has finished.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 20'000)(random));
    ::kill(child, SIGKILL);
    // waitpid reaps the killed child before the file is opened.
    int status = 0;
    ::waitpid(child, &status, 0);

    // Wherever the kill landed, the store must open with a counter and the whole filler, and only
    // the store file itself may remain beside it.
    UserDefaults store(file);
    ASSERT_TRUE(store.objectForKey("counter")) << "round " << round;
    EXPECT_EQ(store.objectForKey("filler"), Json(filler));
    EXPECT_EQ(namesBeside(file), std::vector<std::string>{file.filename().string()}) << "round " << round;
  }
}

}  // namespace
