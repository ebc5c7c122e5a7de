/*
 * Checks that InterfaceRegistry binds a view's member-function setters, outlets and actions, and
 * that each bound setter accepts exactly the JSON values its reader takes. registerGauge registers
 * the toolkit classes and then Gauge under "View", along with its properties, outlets and actions.
 * Each test builds a fresh registry through it. Lookups take an instance and a name and return a
 * callable, and property and outlet callables report with a bool whether the value was taken. The
 * last test shows that registering a class or property again replaces the earlier entry.
 */
#include "platform/ui/InterfaceRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

// An empty polymorphic base that gives Gauge a second base type, so the "listener" outlet is
// declared against a base other than View.
class GaugeListener {
 public:
  virtual ~GaugeListener() = default;
};

// A view whose setters and actions are registered by member pointer.
class Gauge : public View, public GaugeListener {
 public:
  std::string className() const override { return "Gauge"; }
  void setLevel(Float level) { level_ = level; }
  void setSteps(int steps) { steps_ = steps; }
  void setCaption(std::optional<std::string> caption) { caption_ = std::move(caption); }
  void setTint(std::optional<Color> tint) { tint_ = tint; }
  // Each call appends "mark@state", so a test can see which control state each value reached and
  // in what order.
  void setMark(std::string mark, unsigned state) { marks_.push_back(mark + "@" + std::to_string(state)); }
  void setNeedle(std::shared_ptr<Label> needle) { needle_ = std::move(needle); }
  void setListener(std::weak_ptr<GaugeListener> listener) { listener_ = std::move(listener); }
  void reset(Object& sender) { resetBy_ = &sender; }
  void refresh() { ++refreshes_; }

  // Starting values of -1 and "unset" lie outside what the tests accept, so a field still holding
  // one shows its setter never ran.
  Float level_ = -1;
  int steps_ = -1;
  std::optional<std::string> caption_ = "unset";
  std::optional<Color> tint_;
  std::vector<std::string> marks_;
  std::shared_ptr<Label> needle_;
  std::weak_ptr<GaugeListener> listener_;
  Object* resetBy_ = nullptr;
  int refreshes_ = 0;
};

// Registers the toolkit classes first, so "View" exists as the superclass and its properties, such
// as "hidden", serve Gauge.
void registerGauge(InterfaceRegistry& r) {
  registerToolkitInterfaceClasses(r);
  r.registerClass<Gauge>("Gauge", "View");
  r.registerProperty("Gauge", "level", &Gauge::setLevel);
  // Adds a range reader on top of the int type, so 11 and 2.5 are refused while 4 is taken.
  r.registerProperty("Gauge", "steps", &Gauge::setSteps, interface_values::integerIn(1, 10));
  r.registerProperty("Gauge", "caption", &Gauge::setCaption);
  r.registerProperty("Gauge", "tint", &Gauge::setTint);
  r.registerProperty("Gauge", "mark", &Gauge::setMark);
  r.registerOutlet("Gauge", "needle", &Gauge::setNeedle);
  r.registerOutlet("Gauge", "listener", &Gauge::setListener);
  r.registerAction("Gauge", "reset:", &Gauge::reset);
  r.registerAction("Gauge", "refresh", &Gauge::refresh);
}

class InterfaceRegistryTest : public test::UiTest {};

TEST_F(InterfaceRegistryTest, MemberSettersTakeTheValuesTheirReadersAccept) {
  InterfaceRegistry registry;
  registerGauge(registry);
  auto gauge = std::make_shared<Gauge>();
  // Gives false both when no setter is found and when the setter refuses the value, so both cases
  // count as not taken.
  const auto set = [&](const std::string& property, const Json& value) {
    auto setter = registry.findProperty(*gauge, property);
    return setter && setter(*gauge, value);
  };
  struct Case {
    const char* property;
    Json value;
    bool taken;
  };
  // A refused value leaves the field as it was. For "mark", a plain string sets the normal state,
  // and an object maps state names to values, where an unknown name such as "pressed" refuses the
  // whole object.
  const std::vector<Case> cases = {
      {"level", 0.5, true},        {"level", "high", false},      {"steps", 4, true},
      {"steps", 11, false},        {"steps", 2.5, false},         {"caption", "北", true},
      {"caption", nullptr, true},  {"caption", 3, false},         {"tint", "#FF0000", true},
      {"tint", nullptr, true},     {"tint", "#GG0000", false},    {"mark", "a", true},
      {"mark", Json{{"normal", "b"}, {"highlighted", "c"}}, true}, {"mark", Json{{"pressed", "d"}}, false},
      {"hidden", true, true},      {"hidden", "yes", false},
  };
  for (const auto& c : cases) EXPECT_EQ(set(c.property, c.value), c.taken) << c.property << " " << c.value.dump();

  // Each field holds the last accepted value: steps stays 4 after 11 and 2.5 are refused, and
  // caption and tint end empty because null was accepted after a value.
  EXPECT_EQ(gauge->level_, 0.5f);
  EXPECT_EQ(gauge->steps_, 4);
  EXPECT_EQ(gauge->caption_, std::nullopt) << "null: no caption";
  EXPECT_EQ(gauge->tint_, std::nullopt);
  EXPECT_EQ(gauge->marks_, (std::vector<std::string>{"a@0", "b@0", "c@" + std::to_string(ControlStateHighlighted)}));
  EXPECT_TRUE(gauge->isHidden()) << "the base's properties serve the subclass";
}

TEST_F(InterfaceRegistryTest, OutletsAndActionsByMemberFunction) {
  InterfaceRegistry registry;
  registerGauge(registry);
  auto gauge = std::make_shared<Gauge>();
  auto needle = Label::make();
  ASSERT_TRUE(registry.findOutlet(*gauge, "needle"));
  EXPECT_TRUE(registry.findOutlet(*gauge, "needle")(*gauge, needle));
  EXPECT_EQ(gauge->needle_, needle);
  // A value of the wrong class is refused, and the needle set before stays in place.
  EXPECT_FALSE(registry.findOutlet(*gauge, "needle")(*gauge, View::make())) << "not a label";
  EXPECT_EQ(gauge->needle_, needle);
  auto listener = std::make_shared<Gauge>();
  EXPECT_TRUE(registry.findOutlet(*gauge, "listener")(*gauge, listener));
  // Compared through the GaugeListener pointer because, with multiple inheritance, that base
  // subobject's address can differ from the Gauge's own.
  EXPECT_EQ(gauge->listener_.lock().get(), static_cast<GaugeListener*>(listener.get())) << "held weakly, as the setter takes it";

  auto sender = Button::make(ButtonType::Custom);
  // "reset:" passes the sender on, while "refresh" takes no argument and drops it.
  registry.findAction(*gauge, "reset:")(*gauge, *sender);
  registry.findAction(*gauge, "refresh")(*gauge, *sender);
  EXPECT_EQ(gauge->resetBy_, sender.get());
  EXPECT_EQ(gauge->refreshes_, 1);
}

TEST_F(InterfaceRegistryTest, RegisteringAgainReplacesWhatWasRegistered) {
  InterfaceRegistry registry;
  registerGauge(registry);
  // Registering twice must neither fail nor duplicate anything: the class still loads from a
  // document and its properties still apply.
  registerGauge(registry);
  EXPECT_EQ(registry.superclassOf("Gauge"), "View");
  auto objects = InterfaceLoader::loadDocument(
      Json::array({{{"class", "Gauge"}, {"properties", {{"level", 2}, {"steps", 3}}}}}), nullptr, registry);
  ASSERT_TRUE(objects);
  auto gauge = std::dynamic_pointer_cast<Gauge>(objects->front());
  ASSERT_TRUE(gauge);
  EXPECT_EQ(gauge->level_, 2);
  EXPECT_EQ(gauge->steps_, 3);

  // The later registration is the one that stands.
  registry.registerClass<Gauge>("Gauge", "Responder");
  // No range reader is given this time, so 42, which is outside 1 to 10, being taken proves the
  // old registration was replaced.
  registry.registerProperty("Gauge", "steps", &Gauge::setSteps);
  EXPECT_EQ(registry.superclassOf("Gauge"), "Responder");
  auto set = registry.findProperty(*gauge, "steps");
  ASSERT_TRUE(set);
  EXPECT_TRUE(set(*gauge, 42));
  EXPECT_EQ(gauge->steps_, 42);
}

}  // namespace
}  // namespace platform
