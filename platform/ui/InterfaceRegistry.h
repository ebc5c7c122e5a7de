#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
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
    registerOutlet(className, outlet, [setter](Object& owner, const std::shared_ptr<Object>& value) {
      auto* typedOwner = dynamic_cast<Owner*>(&owner);
      auto typedValue = std::dynamic_pointer_cast<Value>(value);
      if (typedOwner == nullptr || (value && !typedValue)) return false;
      setter(*typedOwner, std::move(typedValue));
      return true;
    });
  }

  // Actions by their name in the file ("clickConsume:").
  void registerAction(const std::string& className, const std::string& action, ActionHandler handler);
  template <typename Target>
  void registerAction(const std::string& className, const std::string& action,
                      std::function<void(Target&, Object& sender)> handler) {
    registerAction(className, action, [handler](Object& target, Object& sender) {
      if (auto* typed = dynamic_cast<Target*>(&target)) handler(*typed, sender);
    });
  }

  void registerProperty(const std::string& className, const std::string& property, PropertySetter setter);
  template <typename T>
  void registerProperty(const std::string& className, const std::string& property,
                        std::function<bool(T&, const Json&)> setter) {
    registerProperty(className, property, [setter](Object& object, const Json& value) {
      auto* typed = dynamic_cast<T*>(&object);
      return typed != nullptr && setter(*typed, value);
    });
  }

  void registerChildAdopter(const std::string& className, ChildAdopter adopter);

  // Lookups for an object (following its class's bases); empty when none is registered.
  OutletSetter findOutlet(const Object& owner, const std::string& outlet) const;
  ActionHandler findAction(const Object& target, const std::string& action) const;
  PropertySetter findProperty(const Object& object, const std::string& property) const;
  ChildAdopter findChildAdopter(const Object& parent) const;
  // The registered class an object counts as: its own when registered, else the most
  // derived registered class it is an instance of; empty when none.
  std::string registeredClassOf(const Object& object) const;

 private:
  struct ClassEntry {
    std::string superName;
    Factory factory;
    InstanceTest isInstance;
    std::map<std::string, OutletSetter> outlets;
    std::map<std::string, ActionHandler> actions;
    std::map<std::string, PropertySetter> properties;
    ChildAdopter adopter;
  };
  // Walks from the object's class up its bases, stopping at the first `pick` that answers.
  template <typename Result>
  Result walk(const Object& object, const std::function<Result(const ClassEntry&)>& pick) const;
  ClassEntry& entry(const std::string& name);

  std::map<std::string, ClassEntry> classes_;
  std::vector<std::string> order_;  // registration order, bases before subclasses
};

// Registers the toolkit's own classes (views, controls, controllers, items) in `registry`.
void registerToolkitInterfaceClasses(InterfaceRegistry& registry);

}  // namespace platform
