#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(NotificationCenterTest, DeliversInRegistrationOrderFilteredByNameAndSender) {
  NotificationCenter center;
  std::vector<std::string> calls;
  int senderA = 0;
  int senderB = 0;
  center.addObserver(&calls, "n", nullptr, [&](const Notification&) { calls.push_back("any"); });
  center.addObserver(&calls, "n", &senderA, [&](const Notification& n) {
    calls.push_back("fromA:" + n.userInfo.value("k", std::string()));
  });
  center.addObserver(&calls, "other", nullptr, [&](const Notification&) { calls.push_back("other"); });

  center.post("n", &senderA, Json{{"k", "v"}});
  center.post("n", &senderB);
  EXPECT_EQ(calls, (std::vector<std::string>{"any", "fromA:v", "any"}));
}

TEST(NotificationCenterTest, RemovalDuringPostTakesEffectAtOnceAndAdditionsWaitForTheNextPost) {
  NotificationCenter center;
  std::vector<std::string> calls;
  ObserverToken second = 0;
  center.addObserver(nullptr, "n", nullptr, [&](const Notification&) {
    calls.push_back("first");
    center.removeObserver(second);
    center.addObserver(nullptr, "n", nullptr, [&](const Notification&) { calls.push_back("added"); });
  });
  second = center.addObserver(nullptr, "n", nullptr, [&](const Notification&) { calls.push_back("second"); });

  center.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  center.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(NotificationCenterTest, ObserverFreedDuringPostIsNotCalledAgain) {
  struct Screen {
    NotificationCenter& center;
    std::vector<std::string>& calls;
    Screen(NotificationCenter& c, std::vector<std::string>& log) : center(c), calls(log) {
      center.addObserver(this, "n", nullptr, [this](const Notification&) { calls.push_back("screen"); });
    }
    ~Screen() { center.removeObserver(this); }
  };
  NotificationCenter center;
  std::vector<std::string> calls;
  std::unique_ptr<Screen> screen;
  center.addObserver(nullptr, "n", nullptr, [&](const Notification&) {
    calls.push_back("killer");
    screen.reset();
  });
  screen = std::make_unique<Screen>(center, calls);
  center.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
}

TEST(NotificationCenterTest, ObserverRemovingItselfMidCallFinishesSafelyAndNestedPostsWork) {
  NotificationCenter center;
  std::vector<std::string> calls;
  ObserverToken self = 0;
  self = center.addObserver(nullptr, "outer", nullptr, [&, text = std::string("captured")](const Notification&) {
    center.removeObserver(self);
    center.post("inner");
    calls.push_back(text);  // the callback's own captures survive its removal
  });
  center.addObserver(nullptr, "inner", nullptr, [&](const Notification&) { calls.push_back("inner"); });
  center.post("outer");
  center.post("outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"inner", "captured"}));
}

TEST(NotificationCenterTest, RemoveByOwnerAndName) {
  NotificationCenter center;
  int owner = 0;
  int calls = 0;
  center.addObserver(&owner, "a", nullptr, [&](const Notification&) { ++calls; });
  center.addObserver(&owner, "b", nullptr, [&](const Notification&) { calls += 10; });
  center.removeObserver(&owner, "a");
  center.post("a");
  center.post("b");
  EXPECT_EQ(calls, 10);
  center.removeObserver(&owner);
  EXPECT_EQ(center.observationCount(), 0u);
}

}  // namespace
