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
#include "platform/foundation/SystemLog.h"

using namespace platform;

namespace {

class UserDefaultsTest : public testing::Test {
 protected:
  void SetUp() override {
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
  store.failWritesAfterBytesForTesting(5);
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(store.objectForKey("tid"), Json("second-and-much-longer-value"));
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(file.filename().string() + "."), std::string::npos)
        << "a temporary file was left behind: " << entry.path();
  }

  store.failWritesAfterBytesForTesting(std::nullopt);
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(UserDefaults(file).objectForKey("tid"), Json("second-and-much-longer-value"));
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Deeper than any JSON text the app reads: refused before it is parsed, and never
  // written back (a save of it would grow with the square of its depth).
  const std::string tooDeep = "{\"tid\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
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
  bool movedAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    movedAside = movedAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
  }
  EXPECT_TRUE(movedAside);
}

TEST_F(UserDefaultsTest, BoolValueOfStoredFlags) {
  UserDefaults store(file);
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
  EXPECT_FALSE(store.boolForKey("flag"));
}

TEST_F(UserDefaultsTest, StandardStoreLivesInPreferencesAndIsReadAfreshAfterAReset) {
  auto& standard = UserDefaults::standardUserDefaults();
  EXPECT_EQ(standard.file().parent_path(), AppFolders::preferences());
  standard.setObject("kept", "userId");
  ASSERT_TRUE(standard.synchronize());
  UserDefaults::resetStandardUserDefaults();
  EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey("userId"), Json("kept"));
  UserDefaults::standardUserDefaults().removeObjectForKey("userId");
  UserDefaults::standardUserDefaults().synchronize();
}

std::vector<std::string> namesBeside(const std::filesystem::path& file) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const auto name = entry.path().filename().string();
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
  for (const auto& leftover : {".Ab12Cd", ".x9Y8z7", ".QQQQQQ"}) {
    std::ofstream(file.string() + leftover) << "{\"tid\": \"to";
  }
  for (const auto& other : {".corrupt-1700000000123", ".notes", ".Ab12Cd.txt"}) {
    std::ofstream(file.string() + other) << "someone else's";
  }
  UserDefaults store(file);
  EXPECT_EQ(store.objectForKey("tid"), Json("kept"));
  EXPECT_EQ(namesBeside(file), (std::vector<std::string>{name, name + ".Ab12Cd.txt", name + ".corrupt-1700000000123",
                                                         name + ".notes"}));
}

// A process killed at any moment of a save leaves the previous store or the new one, whole;
// the next start finds no temporary file beside it.
TEST_F(UserDefaultsTest, KilledMidSaveTheStoreStaysWholeAndTheNextOpenLeavesNoTemporary) {
  std::mt19937 random(20240611);
  const std::string filler(256 * 1024, 'x');
  for (int round = 0; round < 20; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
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
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 20'000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    UserDefaults store(file);
    ASSERT_TRUE(store.objectForKey("counter")) << "round " << round;
    EXPECT_EQ(store.objectForKey("filler"), Json(filler));
    EXPECT_EQ(namesBeside(file), std::vector<std::string>{file.filename().string()}) << "round " << round;
  }
}

}  // namespace
