#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <fstream>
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
  for (const char* garbage : {"{\"tid\": \"cut sho", "[1,2,3]", "\xff\xfe\x00garbage", ""}) {
    std::filesystem::remove(file);
    { std::ofstream(file, std::ios::binary) << garbage; }
    UserDefaults store(file);
    EXPECT_FALSE(store.objectForKey("tid")) << garbage;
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

}  // namespace
