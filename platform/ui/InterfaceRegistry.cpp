/*
 * Keeps, per class name, a factory, an instance test, a base name, outlet, action and property
 * setters and a child adopter, each registration going through `entry`, which also records
 * first-mention order and empties the member caches. Lookups by object go `membersOf` →
 * `registeredClassOf` → `collectMembers`, which flattens a class and its bases into one Members
 * table. That table is cached both by class name and by the object's dynamic type, both caches
 * under membersMutex_.
 */
#include "platform/ui/InterfaceRegistry.h"

#include <set>
#include <typeinfo>

namespace platform {

// The function-local statics make the toolkit's classes registered into the one instance before
// any caller gets it.
InterfaceRegistry& InterfaceRegistry::shared() {
  static InterfaceRegistry registry;
  // Callers racing to the first use wait until the toolkit's classes are in.
  static const bool toolkitRegistered = (registerToolkitInterfaceClasses(registry), true);
  (void)toolkitRegistered;
  return registry;
}

// Creating the entry on first mention lets an outlet, action or property be registered before
// registerClass names the factory; order_ keeps that first mention, which registeredClassOf
// searches in reverse.
InterfaceRegistry::ClassEntry& InterfaceRegistry::entry(const std::string& name) {
  {
    // Every registration may change what a class takes.
    std::lock_guard lock(membersMutex_);
    members_.clear();
    membersByType_.clear();
  }
  auto [it, inserted] = classes_.try_emplace(name);
  if (inserted) order_.push_back(name);
  return it->second;
}

// Registering a name again replaces its base, factory and test but keeps its members and its place
// in order_.
void InterfaceRegistry::registerClass(const std::string& name, const std::string& superName, Factory factory,
                                      InstanceTest isInstance) {
  auto& e = entry(name);
  e.superName = superName;
  e.factory = std::move(factory);
  e.isInstance = std::move(isInstance);
}

std::optional<std::string> InterfaceRegistry::superclassOf(const std::string& name) const {
  auto it = classes_.find(name);
  if (it == classes_.end() || it->second.superName.empty()) return std::nullopt;
  return it->second.superName;
}

// An unknown name or a class without a factory gives null; the factory receives the whole
// description, so it can read fields such as buttonType.
std::shared_ptr<Object> InterfaceRegistry::make(const std::string& name, const Json& description) const {
  auto it = classes_.find(name);
  if (it == classes_.end() || !it->second.factory) return nullptr;
  return it->second.factory(description);
}

void InterfaceRegistry::registerOutlet(const std::string& className, const std::string& outlet, OutletSetter setter) {
  // Registering the same outlet again replaces the earlier setter.
  entry(className).outlets[outlet] = std::move(setter);
}

void InterfaceRegistry::registerAction(const std::string& className, const std::string& action, ActionHandler handler) {
  entry(className).actions[action] = std::move(handler);
}

void InterfaceRegistry::registerProperty(const std::string& className, const std::string& property,
                                         PropertySetter setter) {
  entry(className).properties[property] = std::move(setter);
}

void InterfaceRegistry::registerChildAdopter(const std::string& className, ChildAdopter adopter) {
  entry(className).adopter = std::move(adopter);
}

// An exact name match wins; otherwise an empty string means no registered class fits, which
// membersOf caches as null.
std::string InterfaceRegistry::registeredClassOf(const Object& object) const {
  const std::string own = object.className();
  if (classes_.count(own) != 0) return own;
  // The most derived match: bases are registered before their subclasses, so the last
  // class in registration order that the object is an instance of.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const auto& candidate = classes_.at(*it);
    if (candidate.isInstance && candidate.isInstance(object)) return *it;
  }
  return {};
}

// Walks from the class up through base names, stopping at an empty or unknown name or a repeat.
// Since emplace keeps the first entry, if Button and View both register "backgroundColor",
// Button's setter is kept; empty setters are skipped so a base's can show through, and the adopter
// is likewise the nearest one.
InterfaceRegistry::Members InterfaceRegistry::collectMembers(const std::string& className) const {
  Members members;
  std::map<std::string, const OutletSetter*> outlets;
  std::map<std::string, const ActionHandler*> actions;
  std::map<std::string, const PropertySetter*> properties;
  std::string name = className;
  std::set<std::string> seen;  // a cycle of base names must not loop forever
  while (!name.empty() && seen.insert(name).second) {
    auto it = classes_.find(name);
    if (it == classes_.end()) break;
    const ClassEntry& e = it->second;
    // The nearest registration stands: a name already taken by a subclass is kept.
    for (const auto& [key, setter] : e.outlets) {
      if (setter) outlets.emplace(key, &setter);
    }
    for (const auto& [key, handler] : e.actions) {
      if (handler) actions.emplace(key, &handler);
    }
    for (const auto& [key, setter] : e.properties) {
      if (setter) properties.emplace(key, &setter);
    }
    if (members.adopter == nullptr && e.adopter) members.adopter = &e.adopter;
    name = e.superName;
  }
  members.outlets = Members::tableOf(outlets);
  members.actions = Members::tableOf(actions);
  members.properties = Members::tableOf(properties);
  return members;
}

// The class search runs outside the lock; under the second lock members_ is consulted again, so
// each class name ends up with one Members table. A null result is cached too, so an unregistered
// type skips the search next time.
const InterfaceRegistry::Members* InterfaceRegistry::membersOf(const Object& object) const {
  const std::type_info* type = &typeid(object);
  {
    std::lock_guard lock(membersMutex_);
    if (auto known = membersByType_.find(type); known != membersByType_.end()) return known->second;
  }
  const std::string name = registeredClassOf(object);
  std::lock_guard lock(membersMutex_);
  const Members* members = nullptr;
  if (!name.empty()) {
    auto found = members_.find(name);
    if (found == members_.end()) {
      found = members_.emplace(name, std::make_unique<const Members>(collectMembers(name))).first;
    }
    members = found->second.get();
  }
  membersByType_.emplace(type, members);
  return members;
}

// Returns a copy of the setter, or an empty function when the object has no registered class or
// the name is not among its members.
InterfaceRegistry::OutletSetter InterfaceRegistry::findOutlet(const Object& owner, const std::string& outlet) const {
  const Members* members = membersOf(owner);
  const OutletSetter* setter = members ? members->outlet(outlet) : nullptr;
  return setter ? *setter : OutletSetter{};
}

InterfaceRegistry::ActionHandler InterfaceRegistry::findAction(const Object& target, const std::string& action) const {
  const Members* members = membersOf(target);
  const ActionHandler* handler = members ? members->action(action) : nullptr;
  return handler ? *handler : ActionHandler{};
}

InterfaceRegistry::PropertySetter InterfaceRegistry::findProperty(const Object& object, const std::string& property) const {
  const Members* members = membersOf(object);
  const PropertySetter* setter = members ? members->property(property) : nullptr;
  return setter ? *setter : PropertySetter{};
}

}  // namespace platform
