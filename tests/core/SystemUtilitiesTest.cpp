/*
 * Tests SystemUtilities' MAC address lookup, its device identifiers and its app log query, using
 * scripted or real platform services. MacAddressTest installs a ScriptedQuery as the current
 * InterfaceQuery in SetUp and clears it in TearDown. This lets macaddress parse bytes a test made
 * up, while the recorded call names and captured stdout show how it got its answer. IdentifierTest
 * saves the global Settings and restores them, so turning device identifiers off stays inside one
 * test. The log tests write lines through SystemLog, then compare getAppLog's formatted entries
 * and any new lines the app logged itself, counted from a baseline taken just before the call.
 */
#include "core/SystemUtilities.h"

#include <gtest/gtest.h>

#include <net/if.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceIdentifiers.h"
#include "platform/device/InterfaceList.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemLog.h"

namespace ombrix {
namespace {

using platform::InterfaceQuery;
using platform::InterfaceRecords;

// An interface-list query that answers what a test made up.
class ScriptedQuery : public InterfaceQuery {
 public:
  // Returned by nameToIndex for "en0". Setting it to 0 makes the lookup look like a missing
  // interface, since every other name already gets 0.
  unsigned index = 4;
  // The bytes handed out by a data call, and the size the size probe reports unless claimedSize
  // overrides it.
  std::vector<std::uint8_t> answer;
  // The default 0 never matches, because take counts from 1, so no call fails.
  int failingTake = 0;                   // 1 or 2: that call fails
  // Only the size probe with a null buffer uses it; the data call still copies at most
  // answer.size() bytes.
  std::optional<std::size_t> claimedSize;  // the first call's answer instead of the real size
  std::vector<std::vector<int>> names;   // the names the calls were given

  unsigned nameToIndex(const char* name) override { return std::string(name) == "en0" ? index : 0; }

  // Each call first records its name, so names counts every call, failed ones included, and take
  // is that 1-based count. A null buffer is the size probe. Otherwise the call copies min(buffer
  // size, answer size) and reports that count back, so a short answer shows up as a short length.
  int sysctl(const int* name, unsigned namelen, void* oldp, std::size_t* oldlenp, const void*, std::size_t) override {
    names.emplace_back(name, name + namelen);
    const int take = static_cast<int>(names.size());
    if (take == failingTake) return -1;
    if (oldp == nullptr) {
      *oldlenp = claimedSize.value_or(answer.size());
      return 0;
    }
    // For example, with a 200-byte buffer and a 30-byte answer, 30 bytes are copied and *oldlenp
    // becomes 30.
    const std::size_t written = std::min(*oldlenp, answer.size());
    std::copy_n(answer.begin(), written, static_cast<std::uint8_t*>(oldp));
    *oldlenp = written;
    return 0;
  }
};

// query_ keeps a handle to the installed query so tests can script it before run() and inspect its
// recorded names afterwards.
class MacAddressTest : public testing::Test {
 protected:
  void SetUp() override {
    query_ = std::make_shared<ScriptedQuery>();
    InterfaceQuery::setCurrent(query_);
  }
  void TearDown() override { InterfaceQuery::setCurrent(nullptr); }

  // macaddress's answer and what it printed.
  std::pair<std::optional<std::string>, std::string> run() {
    // Capture covers only the macaddress call, so printed is exactly what that call wrote.
    testing::internal::CaptureStdout();
    auto address = SystemUtilities::macaddress();
    return {address, testing::internal::GetCapturedStdout()};
  }

  std::shared_ptr<ScriptedQuery> query_;
};

TEST_F(MacAddressTest, ReadsTheAddressAfterTheName) {
  // One record for index 4, name "en0" and six address bytes, given in lower-case hex.
  query_->answer = InterfaceRecords::record({4, "en0", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}});
  const auto [address, printed] = run();
  ASSERT_TRUE(address);
  // Each byte becomes two upper-case hex digits, and the pairs are joined by colons.
  EXPECT_EQ(*address, "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(printed, "");
  // 6 pairs × 2 digits + 5 colons = 17 characters, with the colons at 2, 5, 8, 11 and 14.
  EXPECT_EQ(address->size(), 17u);
  for (const std::size_t colon : {2u, 5u, 8u, 11u, 14u}) EXPECT_EQ((*address)[colon], ':');
  EXPECT_EQ(address->find_first_of("abcdef"), std::string::npos);
  // Both calls ask for the interface list of the link level for en0's index.
  const std::vector<int> expectedName = {4, 17, 0, 18, 3, 4};
  // Exactly two calls: the size probe and the data read. Each call's last name element is the
  // scripted index 4.
  ASSERT_EQ(query_->names.size(), 2u);
  EXPECT_EQ(query_->names[0], expectedName);
  EXPECT_EQ(query_->names[1], expectedName);
}

// Names of 1, 3, 6 and 15 characters. The parser must skip the length stored in the record rather
// than assume the 3 of "en0".
TEST_F(MacAddressTest, NameLengthComesFromTheRecord) {
  // Whatever the name's length, the address follows it.
  for (const std::string name : {"e", "en0", "wlan12", "averyverylongif"}) {
    SCOPED_TRACE(name);
    query_->names.clear();
    query_->answer = InterfaceRecords::record({4, name, {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01}});
    EXPECT_EQ(run().first, "DE:AD:BE:EF:00:01");
  }
}

// Two records are given, and none of the second one's 09 bytes appear in the answer.
TEST_F(MacAddressTest, OnlyTheFirstRecordIsRead) {
  query_->answer = InterfaceRecords::records({{4, "en0", {1, 2, 3, 4, 5, 6}}, {5, "en1", {9, 9, 9, 9, 9, 9}}});
  EXPECT_EQ(run().first, "01:02:03:04:05:06");
}

// A zero index stops macaddress before any sysctl call, which is why names stays empty.
TEST_F(MacAddressTest, NoInterfaceEn0) {
  query_->index = 0;
  const auto [address, printed] = run();
  EXPECT_FALSE(address);
  EXPECT_EQ(printed, "Error: if_nametoindex error/n");
  EXPECT_TRUE(query_->names.empty());
}

// The cases are a failed size probe, a failed data read, and a claimed size of SIZE_MAX that makes
// the buffer allocation fail. Each prints its own message and gives no address.
TEST_F(MacAddressTest, Failures) {
  struct Case {
    int failingTake;
    std::optional<std::size_t> claimedSize;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {1, std::nullopt, "Error: sysctl, take 1/n"},
      {2, std::nullopt, "Error: sysctl, take 2"},
      {0, SIZE_MAX, "Could not allocate memory. error!/n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    // Every field a case sets is reset here, so nothing carries over from the previous case.
    query_->names.clear();
    query_->answer = InterfaceRecords::record({4, "en0", {1, 2, 3, 4, 5, 6}});
    query_->failingTake = c.failingTake;
    query_->claimedSize = c.claimedSize;
    const auto [address, printed] = run();
    EXPECT_FALSE(address);
    EXPECT_EQ(printed, c.printed);
  }
}

// Answers that are cut off or inconsistent give no address and, unlike failed calls, print
// nothing.
TEST_F(MacAddressTest, RecordsTooShortForAnAddressGiveNone) {
  auto good = InterfaceRecords::record({4, "en0", {1, 2, 3, 4, 5, 6}});
  // This is the byte offset of sdl_data within the answer: the message header plus the field's
  // offset inside LinkLevelAddress.
  const std::size_t dataStart = sizeof(platform::InterfaceMessageHeader) + offsetof(platform::LinkLevelAddress, sdl_data);
  // The answers are: empty; 10 bytes; up to dataStart + 8, which holds the 3-byte name "en0" but
  // only 5 of the 6 address bytes; and a record whose address has 3 bytes.
  std::vector<std::vector<std::uint8_t>> answers = {
      {},
      std::vector<std::uint8_t>(good.begin(), good.begin() + 10),
      std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(dataStart) + 3 + 5),
      InterfaceRecords::record({4, "en0", {1, 2, 3}}),  // a link without a six-byte address
  };
  // A name length that points past the end of the record.
  auto lying = good;
  // The sdl_nlen byte is set to 250, so the name would run past the record's end and the reader
  // must check its bounds.
  lying[sizeof(platform::InterfaceMessageHeader) + offsetof(platform::LinkLevelAddress, sdl_nlen)] = 250;
  answers.push_back(lying);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    query_->names.clear();
    query_->answer = answers[i];
    const auto [address, printed] = run();
    EXPECT_FALSE(address);
    EXPECT_EQ(printed, "");
  }
}

// No ScriptedQuery is installed here, and the test is skipped where if_nametoindex finds en0,
// since the answer would then depend on the machine.
TEST(MacAddressOnThisMachineTest, WithoutEn0ItPrintsAndAnswersNothing) {
  if (if_nametoindex("en0") != 0) GTEST_SKIP() << "this machine has an interface en0";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SystemUtilities::macaddress());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: if_nametoindex error/n");
}

// SetUp copies the current Settings and TearDown puts that copy back.
class IdentifierTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = platform::Settings::current(); }
  void TearDown() override { platform::Settings::setCurrent(saved_); }
  platform::Settings saved_;
};

// Both identifiers are UUID strings, they differ from each other, and repeated calls return the
// same values. With deviceIdentifiers off, both give nothing.
TEST_F(IdentifierTest, AdvertisingAndVendorIdentifiers) {
  const auto idfa = SystemUtilities::getIOS7IDFA();
  const auto idfv = SystemUtilities::getIOS7IDFV();
  ASSERT_TRUE(idfa && idfv);
  EXPECT_TRUE(platform::DeviceIdentifiers::isUUIDString(*idfa));
  EXPECT_TRUE(platform::DeviceIdentifiers::isUUIDString(*idfv));
  EXPECT_NE(*idfa, *idfv);
  EXPECT_EQ(SystemUtilities::getIOS7IDFA(), idfa);
  EXPECT_EQ(SystemUtilities::getIOS7IDFV(), idfv);

  // The change starts from a copy of saved_, so restoring saved_ undoes exactly this change.
  auto settings = saved_;
  settings.deviceIdentifiers = false;
  platform::Settings::setCurrent(settings);
  EXPECT_FALSE(SystemUtilities::getIOS7IDFA());
  EXPECT_FALSE(SystemUtilities::getIOS7IDFV());
}

// The app's own lines, oldest first.
std::vector<std::string> appMessages() {
  // Collects the value of each "Message" key in every entry the app's own sender logged, in the
  // order the query returns them.
  std::vector<std::string> lines;
  for (const auto& entry : platform::SystemLog::query(std::string(platform::SystemLog::appSender))) {
    for (const auto& [key, value] : entry) {
      if (key == "Message") lines.push_back(value);
    }
  }
  return lines;
}

// The app's lines written since `before` lines were there.
std::vector<std::string> appLinesSince(std::size_t before) {
  auto lines = appMessages();
  // The count is clamped, so a before larger than the current count gives an empty list instead of
  // erasing past the end.
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(before, lines.size())));
  return lines;
}

// "2014-05-01 08:30:00 +0000 " at the start of an entry, read back as a time.
std::optional<std::time_t> entryDate(const std::string& entry) {
  std::tm parts{};
  // The prefix is 10 + 1 + 8 + 1 + 5 + 1 = 26 characters. Parsing must end exactly there, and
  // timegm reads the parts as UTC.
  const char* end = strptime(entry.c_str(), "%Y-%m-%d %H:%M:%S +0000 ", &parts);
  if (end == nullptr || end != entry.c_str() + 26) return std::nullopt;
  return timegm(&parts);
}

// Three lines from two senders; only sender A's two come back, in order, and getAppLog adds
// exactly one line of its own.
TEST(AppLogTest, EntriesOfOneSender) {
  platform::SystemLog::log("LogSenderA", "first");
  platform::SystemLog::log("LogSenderB", "other");
  platform::SystemLog::log("LogSenderA", "second");
  // The baseline is taken after the test's own log calls, so only lines written by getAppLog are
  // counted.
  const std::size_t before = appMessages().size();

  const auto entries = SystemUtilities::getAppLog("LogSenderA", false);
  ASSERT_EQ(entries.size(), 2u);
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry);
    const auto date = entryDate(entry);
    ASSERT_TRUE(date);
    // The entry's date must fall within 60 seconds of now.
    EXPECT_LE(std::abs(now - *date), 60);
    EXPECT_NE(entry.find(" Sender: LogSenderA "), std::string::npos);
    EXPECT_EQ(entry.back(), ' ');
  }
  EXPECT_NE(entries[0].find("Message: first "), std::string::npos);
  EXPECT_NE(entries[1].find("Message: second "), std::string::npos);
  // Every key of the message in the log's order, each as "key: value ".
  const auto text = entries[0].substr(26);
  EXPECT_EQ(text.rfind("Time: ", 0), 0u);
  EXPECT_LT(text.find(" Sender: "), text.find(" PID: "));
  EXPECT_LT(text.find(" PID: "), text.find(" Message: "));

  EXPECT_EQ(appLinesSince(before), (std::vector<std::string>{"query log for the app LogSenderA"}));
}

// In verbose mode, each returned entry is logged again as "log entry " plus the entry's text after
// its 26-character date.
TEST(AppLogTest, VerboseLogsEveryEntry) {
  platform::SystemLog::log("LogSenderV", "one");
  platform::SystemLog::log("LogSenderV", "two");
  const std::size_t before = appMessages().size();
  const auto entries = SystemUtilities::getAppLog("LogSenderV", true);
  ASSERT_EQ(entries.size(), 2u);
  const auto lines = appLinesSince(before);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "query log for the app LogSenderV");
  EXPECT_EQ(lines[1], "log entry " + entries[0].substr(26));
  EXPECT_EQ(lines[2], "log entry " + entries[1].substr(26));
}

// No matching sender gives an empty result and a second line reporting that no log was found.
TEST(AppLogTest, NoMessageOfThatSender) {
  const std::size_t before = appMessages().size();
  EXPECT_TRUE(SystemUtilities::getAppLog("NobodyLogsThis", false).empty());
  EXPECT_EQ(appLinesSince(before),
            (std::vector<std::string>{"query log for the app NobodyLogsThis", "-->no log file found!"}));
}

// An absent name reads every sender. The count must match a direct query made just before, and
// this path logs nothing of its own.
TEST(AppLogTest, NoNameReadsEverySender) {
  platform::SystemLog::log("LogSenderAll1", "x");
  platform::SystemLog::log("LogSenderAll2", "y");
  const std::size_t before = appMessages().size();
  const auto all = platform::SystemLog::query(std::nullopt);
  const auto entries = SystemUtilities::getAppLog(std::nullopt, false);
  EXPECT_EQ(entries.size(), all.size());
  EXPECT_TRUE(appLinesSince(before).empty());
  bool sawBoth[2] = {false, false};
  for (const auto& entry : entries) {
    sawBoth[0] = sawBoth[0] || entry.find("Sender: LogSenderAll1 ") != std::string::npos;
    sawBoth[1] = sawBoth[1] || entry.find("Sender: LogSenderAll2 ") != std::string::npos;
  }
  EXPECT_TRUE(sawBoth[0] && sawBoth[1]);
}

}  // namespace
}  // namespace ombrix
