#include "platform/foundation/Observable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

class Record : public Observable {
 public:
  void setName(std::optional<std::string> name) {
    const Json old = name_ ? Json(*name_) : Json();
    willChangeValueForKey("name", old);
    name_ = std::move(name);
    didChangeValueForKey("name", old, name_ ? Json(*name_) : Json());
  }

 private:
  std::optional<std::string> name_;
};

TEST(ObservableTest, ObserversHearPriorAndAfterNoticesWithTheValuesTheyAskedFor) {
  Record record;
  std::vector<KeyValueChange> changes;
  record.addObserver(&changes, "name", KeyValueObservingOptionNew | KeyValueObservingOptionOld,
                     [&](const KeyValueChange& c) { changes.push_back(c); });
  record.addObserver(&changes, "name", KeyValueObservingOptionPrior,
                     [&](const KeyValueChange& c) { changes.push_back(c); });
  record.setName("a");
  record.setName("b");

  // Per setter call: the prior notice (second observer), then the after notices in
  // registration order.
  ASSERT_EQ(changes.size(), 6u);
  EXPECT_TRUE(changes[0].isPrior);
  EXPECT_TRUE(changes[0].oldValue.is_null());  // the prior observer did not ask for values
  EXPECT_FALSE(changes[1].isPrior);
  EXPECT_EQ(changes[1].newValue, Json("a"));
  EXPECT_TRUE(changes[1].oldValue.is_null());
  EXPECT_FALSE(changes[2].isPrior);
  EXPECT_EQ(changes[4].oldValue, Json("a"));
  EXPECT_EQ(changes[4].newValue, Json("b"));
  EXPECT_EQ(changes[0].object, &record);
}

TEST(ObservableTest, SurvivesRemovalAdditionAndNestedSettersDuringANotice) {
  Record record;
  int outer = 0;
  int inner = 0;
  int added = 0;
  ObserverToken second = 0;
  record.addObserver(nullptr, "name", KeyValueObservingOptionNew, [&](const KeyValueChange& c) {
    ++outer;
    if (c.newValue == Json("first")) {
      record.removeObserver(second);
      record.addObserver(nullptr, "name", KeyValueObservingOptionNew, [&](const KeyValueChange&) { ++added; });
      record.setName("nested");
    }
  });
  second = record.addObserver(nullptr, "name", KeyValueObservingOptionNew, [&](const KeyValueChange&) { ++inner; });
  record.setName("first");
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(added, 1);  // told of the nested setter call, not of the one in progress when it was added
}

TEST(ObservableTest, RemoveObserverByKey) {
  Record record;
  int calls = 0;
  record.addObserver(&calls, "name", KeyValueObservingOptionNew, [&](const KeyValueChange&) { ++calls; });
  record.removeObserver(&calls, "name");
  record.setName("x");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(record.observerCount("name"), 0u);
}

}  // namespace
