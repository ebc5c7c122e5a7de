/*
 * Checks the app log and the bundle. Log entries written by several threads at once can all be
 * read back by sender, each as an ordered list of key/value pairs. A bundle finds resources only
 * inside its own folder and reads its information dictionary once for each resource folder. The
 * log is shared by the whole test process, so counts over all senders are only lower bounds.
 */
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/AppFolders.h"

using namespace platform;

namespace {

TEST(SystemLogTest, QueryBySenderReturnsKeysInOrderAndSurvivesConcurrentWriters) {
  std::vector<std::thread> writers;
  // Four threads share two senders: t % 2 makes threads 0 and 2 log as Writer0 and threads 1 and 3
  // as Writer1, so each sender logs 2 × 50 = 100 lines.
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 50; ++i) SystemLog::log("Writer" + std::to_string(t % 2), "line " + std::to_string(i));
    });
  }
  // Joined before any query, so the counts below see every line.
  for (auto& writer : writers) writer.join();
  // A message with a tab, quotes and a stray high byte; the query below checks that the quoted
  // part comes back inside the message.
  SystemLog::log("Odd", "tab\there \"quoted\" \xff invalid");

  const auto writer0 = SystemLog::query(std::string("Writer0"));
  EXPECT_EQ(writer0.size(), 100u);
  ASSERT_FALSE(writer0.empty());
  // Each entry holds four pairs in a fixed order: time first, then sender, a third pair this test
  // does not check, and the message last.
  ASSERT_EQ(writer0[0].size(), 4u);
  EXPECT_EQ(writer0[0][0].first, "Time");
  EXPECT_EQ(writer0[0][1], (std::pair<std::string, std::string>{"Sender", "Writer0"}));
  EXPECT_EQ(writer0[0][3].first, "Message");

  const auto odd = SystemLog::query(std::string("Odd"));
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_NE(odd[0][3].second.find("\"quoted\""), std::string::npos);
  EXPECT_TRUE(SystemLog::query(std::string("Nobody")).empty());
  // At least 100 + 100 + 1 = 201, never exactly, since anything else the process logged is also
  // returned.
  EXPECT_GE(SystemLog::query(std::nullopt).size(), 201u);
}

TEST(BundleTest, FindsResourcesAndTheVersionButNothingOutsideThePackage) {
  const Bundle& bundle = Bundle::mainBundle();
  EXPECT_TRUE(bundle.pathForResource("Info", "json"));
  EXPECT_FALSE(bundle.pathForResource("missing", "txt"));
  // Names that climb out of the package with '..' find nothing.
  EXPECT_FALSE(bundle.pathForResource("../CMakeLists", "txt"));
  EXPECT_FALSE(bundle.pathForResource("..", ""));
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), Json("1.0"));
  EXPECT_FALSE(bundle.objectForInfoDictionaryKey("NoSuchKey"));
}

TEST(BundleTest, ReadsItsInformationDictionaryOnceAndAnewForAnotherFolder) {
  const auto folder = AppFolders::tmp() / "bundle-read-once";
  std::filesystem::create_directories(folder);
  const auto writeVersion = [&](const std::string& version) {
    // Binary mode, so the file holds exactly these bytes.
    std::ofstream(folder / "Info.json", std::ios::binary) << R"({"CFBundleVersion": ")" << version << R"("})";
  };
  writeVersion("1.0");
  Bundle bundle(folder);
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), Json("1.0"));
  writeVersion("2.0");
  // The dictionary read at construction is kept: rewriting the file does not change what this
  // bundle returns.
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), Json("1.0"));
  // Setting the resource path, even to the same folder, makes the next lookup read the file anew.
  bundle.setResourcePath(folder);
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), Json("2.0"));
  std::filesystem::remove_all(folder);
}

}  // namespace
