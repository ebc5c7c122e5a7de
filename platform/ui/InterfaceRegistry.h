#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/InterfaceValues.h"
#include "platform/ui/Object.h"

namespace platform {

class View;

// The classes that interface files may name, with their outlets, actions and properties,
// registered by name. Registration is explicit: the toolkit's own classes are registered
// when the shared registry is first used; the app registers its classes (with the name of
// their base class) before it loads their files.
//
// Lookups follow the base classes: an outlet, action or property registered for a class
// serves its subclasses too. An object whose class name is not registered is looked up as
// the most derived registered class it is an instance of.
//
// Registering a name again (a class, or an outlet, action or property of a class) replaces
// what it was registered with: registering the same classes twice leaves the registry as
// registering them once did, so a set of classes may be registered whenever it is needed.
class InterfaceRegistry {
 public:
  // Makes an object from its description in the file (the factory may read it, as the
  // button reads its type).
  using Factory = std::function<std::shared_ptr<Object>(const Json& description)>;
  using InstanceTest = std::function<bool(const Object&)>;
  // Answers false when `value` is not of the kind the outlet takes.
  using OutletSetter = std::function<bool(Object& owner, const std::shared_ptr<Object>& value)>;
  using ActionHandler = std::function<void(Object& target, Object& sender)>;
  // Answers false when `value` is not a value the property takes.
  using PropertySetter = std::function<bool(Object& object, const Json& value)>;
  // Takes a child object of the file into its parent; false when it cannot.
  using ChildAdopter = std::function<bool(Object& parent, const std::shared_ptr<Object>& child)>;

  // The registry interface files use, with the toolkit's classes registered.
  static InterfaceRegistry& shared();

  InterfaceRegistry() = default;

  // Classes. `superName` empty for a root. A class without a factory can own outlets and
  // actions (a controller that is a file's owner) but cannot be made by a file.
  void registerClass(const std::string& name, const std::string& superName, Factory factory, InstanceTest isInstance);
  template <typename T>
  void registerClass(const std::string& name, const std::string& superName) {
    registerClass(
        name, superName, [](const Json&) -> std::shared_ptr<Object> { return std::make_shared<T>(); },
        [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; });
  }
  template <typename T>
  void registerAbstractClass(const std::string& name, const std::string& superName) {
    registerClass(name, superName, nullptr, [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; });
  }
  bool hasClass(const std::string& name) const { return classes_.count(name) != 0; }
  std::optional<std::string> superclassOf(const std::string& name) const;
  // A new object of the class; null for an unknown class or one without a factory.
  std::shared_ptr<Object> make(const std::string& name, const Json& description = Json::object()) const;

  // Outlets: `setter` receives the owner as Owner and the value cast to Value (an interface
  // such as a delegate protocol works too); another kind of value is refused.
  void registerOutlet(const std::string& className, const std::string& outlet, OutletSetter setter);
  template <typename Owner, typename Value>
  void registerOutlet(const std::string& className, const std::string& outlet,
                      std::function<void(Owner&, std::shared_ptr<Value>)> setter) {
    registerOutlet(className, outlet, typedOutlet<Owner, Value>(std::move(setter)));
  }
  // An outlet set through a member setter that takes a shared or a weak pointer:
  // `registerOutlet("HistoryCell", "label1", &HistoryCell::setLabel1)`.
  template <typename Owner, typename Pointer>
  void registerOutlet(const std::string& className, const std::string& outlet, void (Owner::*set)(Pointer)) {
    using Value = typename std::decay_t<Pointer>::element_type;
    registerOutlet(className, outlet, typedOutlet<Owner, Value>([set](Owner& owner, std::shared_ptr<Value> value) {
                     (owner.*set)(std::move(value));
                   }));
  }

  // Actions by their name in the file ("clickConsume:").
  void registerAction(const std::string& className, const std::string& action, ActionHandler handler);
  template <typename Target>
  void registerAction(const std::string& className, const std::string& action,
                      std::function<void(Target&, Object& sender)> handler) {
    registerAction(className, action, [handler](Object& target, Object& sender) {
      if (auto* typed = objectCast<Target>(target)) handler(*typed, sender);
    });
  }
  // An action handled by a member function, with the sender or without it:
  // `registerAction("ConsumeCell", "clickConsume:", &ConsumeCell::clickConsume)`.
  template <typename Target>
  void registerAction(const std::string& className, const std::string& action, void (Target::*handle)(Object& sender)) {
    registerAction<Target>(className, action, std::function<void(Target&, Object&)>([handle](Target& target, Object& sender) {
                             (target.*handle)(sender);
                           }));
  }
  template <typename Target>
  void registerAction(const std::string& className, const std::string& action, void (Target::*handle)()) {
    registerAction<Target>(className, action,
                           std::function<void(Target&, Object&)>([handle](Target& target, Object&) { (target.*handle)(); }));
  }

  // Properties: `setter` answers false when the file's value is not one the property takes.
  void registerProperty(const std::string& className, const std::string& property, PropertySetter setter);
  template <typename T>
  void registerProperty(const std::string& className, const std::string& property,
                        std::function<bool(T&, const Json&)> setter) {
    registerProperty(className, property, typedProperty<T>(std::move(setter)));
  }
  // A property set through a member setter, its value read by `read` (a function from the
  // file's value to an optional value, from interface_values) or by the reader of the
  // setter's value type: `registerProperty("View", "hidden", &View::setHidden)`,
  // `registerProperty("View", "alpha", &View::setAlpha, interface_values::numberIn(0, 1))`.
  template <typename T, typename V>
  void registerProperty(const std::string& className, const std::string& property, void (T::*set)(V)) {
    registerProperty(className, property, set, &interface_values::DefaultReader<std::decay_t<V>>::read);
  }
  template <typename T, typename V, typename Read>
  void registerProperty(const std::string& className, const std::string& property, void (T::*set)(V), Read read) {
    registerProperty(className, property, typedProperty<T>([set, read](T& object, const Json& value) {
                       auto v = read(value);
                       if (v) (object.*set)(std::move(*v));
                       return v.has_value();
                     }));
  }
  // A property whose value applies per control state (a setter taking the value and the
  // state): a plain value for the normal state, or {"normal": …, "highlighted": …}.
  template <typename T, typename V>
  void registerProperty(const std::string& className, const std::string& property, void (T::*set)(V, unsigned)) {
    registerProperty(className, property, set, &interface_values::DefaultReader<std::decay_t<V>>::read);
  }
  template <typename T, typename V, typename Read>
  void registerProperty(const std::string& className, const std::string& property, void (T::*set)(V, unsigned),
                        Read read) {
    registerProperty(className, property, typedProperty<T>([set, read](T& object, const Json& value) {
                       auto states = interface_values::perState<std::decay_t<V>>(value, read);
                       if (!states) return false;
                       for (auto& [v, state] : *states) (object.*set)(std::move(v), state);
                       return true;
                     }));
  }
  // A property applied by a function of the object and the value read for it (for what no
  // single setter does): `registerProperty<Button, Font>("Button", "font", [](Button& b, Font f) {…})`.
  template <typename T, typename V>
  void registerProperty(const std::string& className, const std::string& property, std::function<void(T&, V)> apply) {
    registerProperty(className, property, typedProperty<T>([apply](T& object, const Json& value) {
                       auto v = interface_values::DefaultReader<std::decay_t<V>>::read(value);
                       if (v) apply(object, std::move(*v));
                       return v.has_value();
                     }));
  }

  void registerChildAdopter(const std::string& className, ChildAdopter adopter);

  // What an object of one registered class takes: its class's outlets, actions and
  // properties with those of its bases (the nearest registration standing), and its child
  // adopter. Made on first use and kept until the next registration, so a loader asks its
  // questions of a class's whole chain of bases once.
  class Members {
   public:
    const OutletSetter* outlet(const std::string& name) const { return find(outlets, name); }
    const ActionHandler* action(const std::string& name) const { return find(actions, name); }
    const PropertySetter* property(const std::string& name) const { return find(properties, name); }
    const ChildAdopter* adopter = nullptr;

   private:
    friend class InterfaceRegistry;
    // Names with what they stand for, ordered by length: a look-up (a few per object a file
    // makes) compares lengths in one block of memory, and the text of the names of the
    // looked-up length only, which are few.
    template <typename F>
    using Table = std::vector<std::pair<std::string, const F*>>;
    template <typename F>
    static Table<F> tableOf(const std::map<std::string, const F*>& named) {
      Table<F> table(named.begin(), named.end());
      std::stable_sort(table.begin(), table.end(),
                       [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
      return table;
    }
    template <typename F>
    static const F* find(const Table<F>& from, std::string_view name) {
      auto it = std::lower_bound(from.begin(), from.end(), name.size(),
                                 [](const auto& entry, std::size_t size) { return entry.first.size() < size; });
      for (; it != from.end() && it->first.size() == name.size(); ++it) {
        if (it->first == name) return it->second;
      }
      return nullptr;
    }
    Table<OutletSetter> outlets;
    Table<ActionHandler> actions;
    Table<PropertySetter> properties;
  };
  // The members of the object's registered class; null for an object of no registered class.
  // Valid until the next registration.
  const Members* membersOf(const Object& object) const;

  // Lookups for an object (following its class's bases); empty when none is registered.
  OutletSetter findOutlet(const Object& owner, const std::string& outlet) const;
  ActionHandler findAction(const Object& target, const std::string& action) const;
  PropertySetter findProperty(const Object& object, const std::string& property) const;
  // The registered class an object counts as: its own when registered, else the most
  // derived registered class it is an instance of; empty when none.
  std::string registeredClassOf(const Object& object) const;

 private:
  // The setters as registered, taking the object (and the outlet's value) as the class's
  // own type: a load calls each once, through one function.
  template <typename Owner, typename Value, typename Set>
  static OutletSetter typedOutlet(Set setter) {
    return [setter = std::move(setter)](Object& owner, const std::shared_ptr<Object>& value) {
      auto* typedOwner = objectCast<Owner>(owner);
      auto typedValue = value ? std::shared_ptr<Value>(value, objectCast<Value>(*value)) : nullptr;
      if (typedOwner == nullptr || (value && !typedValue)) return false;
      setter(*typedOwner, std::move(typedValue));
      return true;
    };
  }
  template <typename T, typename Set>
  static PropertySetter typedProperty(Set setter) {
    return [setter = std::move(setter)](Object& object, const Json& value) {
      auto* typed = objectCast<T>(object);
      return typed != nullptr && setter(*typed, value);
    };
  }

  struct ClassEntry {
    std::string superName;
    Factory factory;
    InstanceTest isInstance;
    std::map<std::string, OutletSetter> outlets;
    std::map<std::string, ActionHandler> actions;
    std::map<std::string, PropertySetter> properties;
    ChildAdopter adopter;
  };
  ClassEntry& entry(const std::string& name);
  Members collectMembers(const std::string& className) const;

  // By name; entries stay where they are as others are added, so members may point into them.
  std::unordered_map<std::string, ClassEntry> classes_;
  std::vector<std::string> order_;  // registration order, bases before subclasses
  // Members by registered class name, made on first use, and by the type of the objects
  // asked about (a class's name and its registered class do not change), keyed by the
  // address of the type's description: a type described twice is merely looked up twice.
  // Every registration clears both.
  mutable std::mutex membersMutex_;
  mutable std::map<std::string, std::unique_ptr<const Members>, std::less<>> members_;
  mutable std::unordered_map<const std::type_info*, const Members*> membersByType_;
};

// Registers the toolkit's own classes (views, controls, controllers, items) in `registry`.
void registerToolkitInterfaceClasses(InterfaceRegistry& registry);

}  // namespace platform
