/*
 * Tests UserInfo, the shared user record: which properties persist in the standard UserDefaults
 * file, which live only in memory, how setters filter values and announce changes to observers,
 * and how values are read from the app bundle. The fixture erases the store file and resets the
 * shared record around each test. It also points the main bundle at a scratch resources folder so
 * tests can write package files. restart() drops both the in-memory store and the record, so the
 * next access reads from disk. storeOnDisk reads the file directly, showing what was actually
 * written rather than what memory holds. Tables of getter and setter lambdas let one loop check a
 * rule across several keys.
 */
#include "core/UserInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/TextForm.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

namespace ombrix {
namespace {

using platform::Json;
using platform::UserDefaults;
namespace fs = std::filesystem;

// Starts every test from a first run: no store file, nothing held.
class UserInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    eraseStore();
    UserInfo::resetSharedForTesting();
    // The bundle's resource path is saved so TearDown can put it back after the scratch folder is
    // removed.
    savedResources_ = platform::Bundle::mainBundle().resourcePath();
    resources_ = platform::AppFolders::tmp() / "user-info-resources";
    fs::remove_all(resources_);
    fs::create_directories(resources_);
    platform::Bundle::mainBundle().setResourcePath(resources_);
  }

  void TearDown() override {
    platform::Bundle::mainBundle().setResourcePath(savedResources_);
    fs::remove_all(resources_);
    eraseStore();
    UserInfo::resetSharedForTesting();
  }

  static void eraseStore() {
    // The file path is taken before the store is reset, and the file is then deleted, so the next
    // store starts with no file.
    const fs::path file = UserDefaults::standardUserDefaults().file();
    UserDefaults::resetStandardUserDefaults();
    fs::remove(file);
  }

  // What a restarted process sees: the store read afresh from its file, nothing held.
  static void restart() {
    UserDefaults::resetStandardUserDefaults();
    UserInfo::resetSharedForTesting();
  }

  // The store's file as it is on disk now.
  static Json storeOnDisk() {
    std::ifstream in(UserDefaults::standardUserDefaults().file());
    // A missing file reads as an empty object, so contains() checks work before anything has been
    // saved.
    if (!in) return Json::object();
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
  }

  // Writes a file of the package; the package is then read anew, as a new install would be.
  void writeResource(const std::string& name, const std::string& content) {
    {
      // The inner scope closes the stream, so the content is written before the bundle is pointed
      // at the folder again.
      std::ofstream out(resources_ / name, std::ios::binary);
      out << content;
    }
    platform::Bundle::mainBundle().setResourcePath(resources_);
  }

  static UserInfo& info() { return UserInfo::shareUserInfo(); }

  fs::path resources_;
  fs::path savedResources_;
};

// Both calls return the same address.
TEST_F(UserInfoTest, SharedRecordIsOneInstance) { EXPECT_EQ(&UserInfo::shareUserInfo(), &UserInfo::shareUserInfo()); }

// On a first run every property is absent, zero or false, and the record uses the standard store.
TEST_F(UserInfoTest, FirstRunHoldsNothing) {
  EXPECT_FALSE(info().tid());
  EXPECT_FALSE(info().userId());
  EXPECT_FALSE(info().level());
  EXPECT_FALSE(info().deviceToken());
  EXPECT_FALSE(info().nickName());
  EXPECT_FALSE(info().phoneNumber());
  EXPECT_FALSE(info().qqNumber());
  EXPECT_FALSE(info().alipayNumber());
  EXPECT_FALSE(info().historyNotice());
  EXPECT_FALSE(info().valideKey());
  EXPECT_FALSE(info().isBinding());
  EXPECT_FALSE(info().loginFail());
  EXPECT_FALSE(info().shouldUnbind());
  EXPECT_EQ(info().remainPoints(), 0);
  EXPECT_EQ(info().totalPoints(), 0);
  EXPECT_EQ(info().ktRate(), 0);
  EXPECT_EQ(info().qbRate(), 0);
  EXPECT_EQ(info().alipayRate(), 0);
  EXPECT_EQ(info().telpayRate(), 0);
  EXPECT_EQ(info().maxKTexchange(), 0);
  EXPECT_FALSE(info().ktChargeList());
  EXPECT_FALSE(info().qbChargeList());
  EXPECT_FALSE(info().alipayChargeList());
  EXPECT_FALSE(info().telChargeList());
  EXPECT_EQ(&info().userDefaults(), &UserDefaults::standardUserDefaults());
}

// Nine kept keys reach the disk with exactly their values and nothing else is written. After a
// restart those nine come back and every memory-only property is back to its default.
TEST_F(UserInfoTest, RestartReadsBackExactlyTheNineKeptValues) {
  info().setTid(Json("T-77"));
  info().setUserId(Json("1024"));
  info().setLevel(Json("3"));
  info().setDeviceToken(Json("a1b2c3"));
  info().setNickName(Json("小明"));
  info().setPhoneNumber(Json("13800138000"));
  info().setQqNumber(Json("123456"));
  info().setAlipayNumber(Json("user@example.com"));
  info().setIsBinding(true);
  // Memory-only values, which a restart forgets.
  info().setHistoryNotice("notice");
  info().setRemainPoints(50);
  info().setTotalPoints(90);
  info().setKtRate(1);
  info().setQbRate(2);
  info().setAlipayRate(3);
  info().setTelpayRate(4);
  info().setMaxKTexchange(5);
  info().setKtChargeList(UserInfo::TextList{"1", "2"});
  info().setQbChargeList(UserInfo::TextList{"10"});
  info().setAlipayChargeList(UserInfo::TextList{"5"});
  info().setTelChargeList(UserInfo::TextList{"30"});
  info().setValideKey("once");
  info().setLoginFail(true);
  info().setShouldUnbind(true);

  const Json expectedStore = {{"tid", "T-77"},
                              {"userId", "1024"},
                              {"level", "3"},
                              {"deviceToken", "a1b2c3"},
                              {"nickName", "小明"},
                              {"phoneNumber", "13800138000"},
                              {"qqNumber", "123456"},
                              {"alipayNumber", "user@example.com"},
                              {"isBinding", true}};
  // The match is exact, so none of the memory-only setters wrote to the file.
  EXPECT_EQ(storeOnDisk(), expectedStore);

  restart();

  EXPECT_EQ(info().tid(), Json("T-77"));
  EXPECT_EQ(info().userId(), Json("1024"));
  EXPECT_EQ(info().level(), Json("3"));
  EXPECT_EQ(info().deviceToken(), Json("a1b2c3"));
  EXPECT_EQ(info().nickName(), "小明");
  EXPECT_EQ(info().phoneNumber(), "13800138000");
  EXPECT_EQ(info().qqNumber(), "123456");
  EXPECT_EQ(info().alipayNumber(), "user@example.com");
  EXPECT_TRUE(info().isBinding());

  EXPECT_FALSE(info().historyNotice());
  EXPECT_FALSE(info().valideKey());
  EXPECT_EQ(info().remainPoints(), 0);
  EXPECT_EQ(info().totalPoints(), 0);
  EXPECT_EQ(info().ktRate(), 0);
  EXPECT_EQ(info().qbRate(), 0);
  EXPECT_EQ(info().alipayRate(), 0);
  EXPECT_EQ(info().telpayRate(), 0);
  EXPECT_EQ(info().maxKTexchange(), 0);
  EXPECT_FALSE(info().ktChargeList());
  EXPECT_FALSE(info().qbChargeList());
  EXPECT_FALSE(info().alipayChargeList());
  EXPECT_FALSE(info().telChargeList());
  EXPECT_FALSE(info().loginFail());
  EXPECT_FALSE(info().shouldUnbind());
}

// Numbers for tid and level stay numbers through a restart. textForm turns 987654321 into
// "987654321".
TEST_F(UserInfoTest, KeptIdsAreHeldAndStoredAsGiven) {
  // The server may send numbers for tid and level; they are kept as numbers and sent as
  // their decimal text.
  info().setTid(Json(987654321));
  info().setLevel(Json(7));
  EXPECT_EQ(info().tid(), Json(987654321));
  EXPECT_EQ(textForm(info().tid()), "987654321");
  restart();
  EXPECT_EQ(info().tid(), Json(987654321));
  EXPECT_EQ(info().level(), Json(7));
  EXPECT_EQ(textForm(info().level()), "7");
}

struct KeptId {
  const char* key;
  std::function<std::optional<Json>()> get;
  std::function<void(std::optional<Json>)> set;
};

// The lambdas hold the shared record by reference, so each table entry reads and writes that one
// record.
std::vector<KeptId> keptIds() {
  auto& r = UserInfo::shareUserInfo();
  return {
      {"tid", [&r] { return r.tid(); }, [&r](std::optional<Json> v) { r.setTid(std::move(v)); }},
      {"userId", [&r] { return r.userId(); }, [&r](std::optional<Json> v) { r.setUserId(std::move(v)); }},
      {"level", [&r] { return r.level(); }, [&r](std::optional<Json> v) { r.setLevel(std::move(v)); }},
      {"deviceToken", [&r] { return r.deviceToken(); },
       [&r](std::optional<Json> v) { r.setDeviceToken(std::move(v)); }},
  };
}

// Both an absent value and a JSON null clear the held value and delete the key from the file. The
// id stays cleared after a restart.
TEST_F(UserInfoTest, KeptIdWithoutValueOrWithNullRemovesTheKey) {
  for (const auto& id : keptIds()) {
    for (const std::optional<Json>& none : {std::optional<Json>(), std::optional<Json>(Json(nullptr))}) {
      SCOPED_TRACE(std::string(id.key) + (none ? " null" : " absent"));
      id.set(Json("v"));
      ASSERT_TRUE(storeOnDisk().contains(id.key));
      id.set(none);
      EXPECT_FALSE(id.get());
      EXPECT_FALSE(storeOnDisk().contains(id.key));
      restart();
      EXPECT_FALSE(id.get());
    }
  }
}

// With nothing held, the getter reads the store on every call. Once a value is set, that held
// value is returned whatever the store holds.
TEST_F(UserInfoTest, KeptIdGetterReadsTheStoreWithoutHoldingIt) {
  for (const auto& id : keptIds()) {
    SCOPED_TRACE(id.key);
    UserDefaults::standardUserDefaults().setObject(Json("first"), id.key);
    EXPECT_EQ(id.get(), Json("first"));
    // Not held: a later change of the store shows through.
    UserDefaults::standardUserDefaults().setObject(Json("second"), id.key);
    EXPECT_EQ(id.get(), Json("second"));
    UserDefaults::standardUserDefaults().setObject(Json(nullptr), id.key);
    EXPECT_FALSE(id.get());
    // A held value wins over the store.
    id.set(Json("held"));
    UserDefaults::standardUserDefaults().setObject(Json("other"), id.key);
    EXPECT_EQ(id.get(), Json("held"));
  }
}

// "1234" is held for this run, but the key is removed from disk, so the earlier valid "123456" is
// lost there too and a restart finds nothing.
TEST_F(UserInfoTest, InvalidQqNumberIsHeldForTheRunButNotKept) {
  info().setQqNumber(Json("123456"));
  restart();
  ASSERT_EQ(info().qqNumber(), "123456");

  info().setQqNumber(Json("1234"));
  EXPECT_EQ(info().qqNumber(), "1234");
  EXPECT_FALSE(storeOnDisk().contains("qqNumber"));
  restart();
  EXPECT_FALSE(info().qqNumber());
}

// The same rule holds for the Alipay account: an invalid value is held in memory while the stored
// key is removed.
TEST_F(UserInfoTest, InvalidAlipayAccountIsHeldForTheRunButNotKept) {
  info().setAlipayNumber(Json("13800138000"));
  restart();
  ASSERT_EQ(info().alipayNumber(), "13800138000");

  info().setAlipayNumber(Json("not an account"));
  EXPECT_EQ(info().alipayNumber(), "not an account");
  EXPECT_FALSE(storeOnDisk().contains("alipayNumber"));
  restart();
  EXPECT_FALSE(info().alipayNumber());
}

// For the phone number only, an absent value clears both memory and disk.
TEST_F(UserInfoTest, PhoneNumberWithoutValueClearsItNowAndAfterRestart) {
  info().setPhoneNumber(Json("13800138000"));
  info().setPhoneNumber(std::nullopt);
  EXPECT_FALSE(info().phoneNumber());
  EXPECT_FALSE(storeOnDisk().contains("phoneNumber"));
  restart();
  EXPECT_FALSE(info().phoneNumber());
}

struct ProfileText {
  const char* key;
  const char* validValue;
  std::function<std::optional<std::string>()> get;
  std::function<void(const std::optional<Json>&)> set;
};

std::vector<ProfileText> profileTexts() {
  auto& r = UserInfo::shareUserInfo();
  return {
      {"nickName", "nick", [&r] { return r.nickName(); }, [&r](const std::optional<Json>& v) { r.setNickName(v); }},
      {"phoneNumber", "13800138000", [&r] { return r.phoneNumber(); },
       [&r](const std::optional<Json>& v) { r.setPhoneNumber(v); }},
      {"qqNumber", "123456", [&r] { return r.qqNumber(); }, [&r](const std::optional<Json>& v) { r.setQqNumber(v); }},
      {"alipayNumber", "user@example.com", [&r] { return r.alipayNumber(); },
       [&r](const std::optional<Json>& v) { r.setAlipayNumber(v); }},
  };
}

// A value that is not text leaves both the getter and the disk on the valid value. The marker
// shows the ignored call saved nothing at all.
TEST_F(UserInfoTest, ProfileSettersIgnoreWhatIsNotAText) {
  const std::vector<Json> notTexts = {Json(13800138000LL), Json(nullptr), Json(true), Json::array({"1"}),
                                      Json::object({{"a", "b"}})};
  for (const auto& field : profileTexts()) {
    field.set(Json(field.validValue));
    for (const auto& value : notTexts) {
      SCOPED_TRACE(std::string(field.key) + " " + value.dump());
      // A change in memory that nobody asked to write: an ignored value must not write it.
      UserDefaults::standardUserDefaults().setObject(Json("unsaved"), "marker");
      field.set(value);
      EXPECT_EQ(field.get(), field.validValue);
      EXPECT_EQ(storeOnDisk().value(field.key, Json()), Json(field.validValue));
      EXPECT_FALSE(storeOnDisk().contains("marker"));
      UserDefaults::standardUserDefaults().removeObjectForKey("marker");
    }
  }
}

// An absent value is ignored by every profile setter except the phone number's, which clears it.
TEST_F(UserInfoTest, NoValueIsIgnoredButForThePhoneNumber) {
  for (const auto& field : profileTexts()) {
    SCOPED_TRACE(field.key);
    field.set(Json(field.validValue));
    field.set(std::nullopt);
    if (std::string(field.key) == "phoneNumber") {
      EXPECT_FALSE(field.get());
    } else {
      EXPECT_EQ(field.get(), field.validValue);
      EXPECT_EQ(storeOnDisk().value(field.key, Json()), Json(field.validValue));
    }
  }
}

// A non-text value in the store reads as absent.
TEST_F(UserInfoTest, ProfileGetterTakesOnlyTextsFromTheStore) {
  UserDefaults::standardUserDefaults().setObject(Json(42), "nickName");
  EXPECT_FALSE(info().nickName());
  UserDefaults::standardUserDefaults().setObject(Json("from store"), "nickName");
  EXPECT_EQ(info().nickName(), "from store");
}

// isBinding reads the store each time, so removing the key from outside gives false. Setting false
// writes false instead of removing the key.
TEST_F(UserInfoTest, BindingFlagIsReadFromTheStoreEveryTime) {
  info().setIsBinding(true);
  EXPECT_TRUE(info().isBinding());
  EXPECT_EQ(storeOnDisk()["isBinding"], Json(true));
  UserDefaults::standardUserDefaults().removeObjectForKey("isBinding");
  EXPECT_FALSE(info().isBinding());
  info().setIsBinding(false);
  EXPECT_FALSE(info().isBinding());
  EXPECT_EQ(storeOnDisk()["isBinding"], Json(false));
}

// With the New, Old and Prior options, each setter call produces two notices, one before and one
// after. This happens even when the value is ignored or unchanged.
TEST_F(UserInfoTest, ObserversHearEverySetterCallBeforeAndAfter) {
  std::vector<platform::KeyValueChange> changes;
  const int observer = 0;
  info().addObserver(&observer, "phoneNumber",
                     platform::KeyValueObservingOptionNew | platform::KeyValueObservingOptionOld |
                         platform::KeyValueObservingOptionPrior,
                     [&](const platform::KeyValueChange& change) { changes.push_back(change); });

  info().setPhoneNumber(Json("13800138000"));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].isPrior);
  // The old value is null because nothing had been set yet.
  EXPECT_EQ(changes[0].oldValue, Json(nullptr));
  EXPECT_FALSE(changes[1].isPrior);
  EXPECT_EQ(changes[1].oldValue, Json(nullptr));
  EXPECT_EQ(changes[1].newValue, Json("13800138000"));

  // Ignored and unchanged values are announced all the same.
  changes.clear();
  info().setPhoneNumber(Json(5));
  info().setPhoneNumber(Json("13800138000"));
  ASSERT_EQ(changes.size(), 4u);
  // changes[1] is the after-notice of the ignored Json(5) call, so its old and new values are both
  // the held value.
  EXPECT_EQ(changes[1].oldValue, Json("13800138000"));
  EXPECT_EQ(changes[1].newValue, Json("13800138000"));
  EXPECT_EQ(changes[3].newValue, Json("13800138000"));

  info().removeObserver(&observer, "phoneNumber");
}

// For each of the 25 setters, an observer is placed on every key and that one setter is called.
// Exactly one prior notice and one after notice must arrive, both for the setter's own key.
TEST_F(UserInfoTest, EverySetterAnnouncesItsOwnKey) {
  auto& r = info();
  const std::vector<std::pair<std::string, std::function<void()>>> setters = {
      {"tid", [&] { r.setTid(Json("t")); }},
      {"userId", [&] { r.setUserId(Json("u")); }},
      {"level", [&] { r.setLevel(Json("1")); }},
      {"deviceToken", [&] { r.setDeviceToken(Json("d")); }},
      {"historyNotice", [&] { r.setHistoryNotice("n"); }},
      {"nickName", [&] { r.setNickName(Json("n")); }},
      {"phoneNumber", [&] { r.setPhoneNumber(Json("1")); }},
      {"qqNumber", [&] { r.setQqNumber(Json("12345")); }},
      {"alipayNumber", [&] { r.setAlipayNumber(Json("a@b.cn")); }},
      {"remainPoints", [&] { r.setRemainPoints(1); }},
      {"totalPoints", [&] { r.setTotalPoints(1); }},
      {"ktRate", [&] { r.setKtRate(1); }},
      {"qbRate", [&] { r.setQbRate(1); }},
      {"alipayRate", [&] { r.setAlipayRate(1); }},
      {"telpayRate", [&] { r.setTelpayRate(1); }},
      {"maxKTexchange", [&] { r.setMaxKTexchange(1); }},
      {"ktChargeList", [&] { r.setKtChargeList(UserInfo::TextList{"1"}); }},
      {"qbChargeList", [&] { r.setQbChargeList(UserInfo::TextList{"1"}); }},
      {"alipayChargeList", [&] { r.setAlipayChargeList(UserInfo::TextList{"1"}); }},
      {"telChargeList", [&] { r.setTelChargeList(UserInfo::TextList{"1"}); }},
      {"valideKey", [&] { r.setValideKey("k"); }},
      {"loginFail", [&] { r.setLoginFail(true); }},
      {"isBinding", [&] { r.setIsBinding(true); }},
      {"shouldUnbind", [&] { r.setShouldUnbind(true); }},
      {"userDefaults", [&] { r.setUserDefaults(nullptr); }},
  };
  const int observer = 0;
  for (const auto& [key, set] : setters) {
    SCOPED_TRACE(key);
    int prior = 0;
    int after = 0;
    std::vector<std::string> heard;
    for (const auto& [other, ignored] : setters) {
      r.addObserver(&observer, other, platform::KeyValueObservingOptionPrior,
                    [&, other = other](const platform::KeyValueChange& change) {
                      heard.push_back(other);
                      (change.isPrior ? prior : after) += 1;
                    });
    }
    set();
    EXPECT_EQ(prior, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{key, key}));
    // Every observer is removed, so the next setter starts with a fresh set.
    for (const auto& [other, ignored] : setters) r.removeObserver(&observer, other);
  }
}

// Plain properties report their old and new values as JSON: 0 to -5, an absent list (null) to an
// array, and false to true.
TEST_F(UserInfoTest, ObservedValuesOfPlainProperties) {
  std::vector<platform::KeyValueChange> changes;
  const int observer = 0;
  const unsigned both = platform::KeyValueObservingOptionNew | platform::KeyValueObservingOptionOld;
  for (const char* key : {"remainPoints", "ktChargeList", "loginFail"}) {
    info().addObserver(&observer, key, both, [&](const platform::KeyValueChange& c) { changes.push_back(c); });
  }
  info().setRemainPoints(-5);
  info().setKtChargeList(UserInfo::TextList{"1", "5"});
  info().setLoginFail(true);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].oldValue, Json(0));
  EXPECT_EQ(changes[0].newValue, Json(-5));
  EXPECT_EQ(changes[1].oldValue, Json(nullptr));
  EXPECT_EQ(changes[1].newValue, Json::array({"1", "5"}));
  EXPECT_EQ(changes[2].oldValue, Json(false));
  EXPECT_EQ(changes[2].newValue, Json(true));
  for (const char* key : {"remainPoints", "ktChargeList", "loginFail"}) info().removeObserver(&observer, key);
}

// With no user_info.txt in the resources, both the check and the getter give nothing.
TEST_F(UserInfoTest, RecommendIdAbsentWithoutTheResource) {
  EXPECT_FALSE(info().checkRecommendId());
  EXPECT_FALSE(info().recommendId());
}

// The whole file, trailing newline included, becomes the id without trimming, so "123\n" has 4
// characters.
TEST_F(UserInfoTest, RecommendIdIsTheWholeResourceText) {
  writeResource("user_info.txt", "123\n");
  EXPECT_EQ(info().recommendId(), "123\n");
  EXPECT_EQ(info().recommendId()->size(), 4u);
  EXPECT_TRUE(info().checkRecommendId());
}

// recommendId keeps the first value it reads. checkRecommendId reads the file again, replacing the
// held value, or clearing it once the file is gone.
TEST_F(UserInfoTest, RecommendIdIsHeldOnceRead) {
  writeResource("user_info.txt", "555");
  EXPECT_EQ(info().recommendId(), "555");
  writeResource("user_info.txt", "666");
  EXPECT_EQ(info().recommendId(), "555");
  // Reading again takes the new content, and a vanished resource leaves none held.
  EXPECT_TRUE(info().checkRecommendId());
  EXPECT_EQ(info().recommendId(), "666");
  fs::remove(resources_ / "user_info.txt");
  EXPECT_FALSE(info().checkRecommendId());
  EXPECT_FALSE(info().recommendId());
}

// Bytes that are not valid UTF-8 make the file unreadable, so no id is held.
TEST_F(UserInfoTest, RecommendIdThatIsNotUtf8IsUnreadable) {
  writeResource("user_info.txt", std::string("12\xff\xfe", 4));
  EXPECT_FALSE(info().checkRecommendId());
  EXPECT_FALSE(info().recommendId());
}

// The version is CFBundleVersion from the package's Info.json, and it is absent while that file
// does not exist.
TEST_F(UserInfoTest, VersionComesFromThePackage) {
  EXPECT_FALSE(info().version());
  writeResource("Info.json", R"({"CFBundleVersion": "1.2.3"})");
  EXPECT_EQ(info().version(), "1.2.3");
}

// setUserDefaults sends writes to another store. The record is pointed away before `other` is
// destroyed, so it never refers to a dead store, and the standard store never gets tid.
TEST_F(UserInfoTest, AnotherStoreCanBeSet) {
  const fs::path file = platform::AppFolders::tmp() / "other-store.json";
  fs::remove(file);
  {
    UserDefaults other(file);
    info().setUserDefaults(&other);
    info().setTid(Json("elsewhere"));
    EXPECT_EQ(other.objectForKey("tid"), Json("elsewhere"));
    info().setUserDefaults(nullptr);
  }
  EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey("tid"));
  fs::remove(file);
}

// Absent and null give nothing, and texts come back unchanged. Integers up to the largest uint64
// give decimal text, 1024.0 gives "1024" and 2.5 gives "2.5". Booleans give "1" and "0", and
// arrays and objects give nothing.
TEST(TextFormTest, TextsAndNumbers) {
  struct Case {
    std::optional<Json> value;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {Json(nullptr), std::nullopt},
      {Json("abc"), "abc"},
      {Json(""), ""},
      {Json(1024), "1024"},
      {Json(-7), "-7"},
      {Json(18446744073709551615ULL), "18446744073709551615"},
      {Json(1024.0), "1024"},
      {Json(2.5), "2.5"},
      {Json(true), "1"},
      {Json(false), "0"},
      {Json::array({1}), std::nullopt},
      {Json::object({{"a", 1}}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value->dump() : "absent");
    EXPECT_EQ(textForm(c.value), c.expected);
  }
}

}  // namespace
}  // namespace ombrix
