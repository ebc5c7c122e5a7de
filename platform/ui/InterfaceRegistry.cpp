#include "platform/ui/InterfaceRegistry.h"

#include <set>

namespace platform {

InterfaceRegistry& InterfaceRegistry::shared() {
  static InterfaceRegistry registry = [] {
    InterfaceRegistry made;
    registerToolkitInterfaceClasses(made);
    return made;
  }();
  return registry;
}

InterfaceRegistry::ClassEntry& InterfaceRegistry::entry(const std::string& name) {
  auto [it, inserted] = classes_.try_emplace(name);
  if (inserted) order_.push_back(name);
  return it->second;
}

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

std::shared_ptr<Object> InterfaceRegistry::make(const std::string& name, const Json& description) const {
  auto it = classes_.find(name);
  if (it == classes_.end() || !it->second.factory) return nullptr;
  return it->second.factory(description);
}

void InterfaceRegistry::registerOutlet(const std::string& className, const std::string& outlet, OutletSetter setter) {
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

template <typename Result>
Result InterfaceRegistry::walk(const Object& object, const std::function<Result(const ClassEntry&)>& pick) const {
  std::string name = registeredClassOf(object);
  std::set<std::string> seen;  // a cycle of base names must not loop forever
  while (!name.empty() && seen.insert(name).second) {
    auto it = classes_.find(name);
    if (it == classes_.end()) break;
    if (auto found = pick(it->second)) return found;
    name = it->second.superName;
  }
  return Result{};
}

InterfaceRegistry::OutletSetter InterfaceRegistry::findOutlet(const Object& owner, const std::string& outlet) const {
  return walk<OutletSetter>(owner, [&](const ClassEntry& e) {
    auto it = e.outlets.find(outlet);
    return it == e.outlets.end() ? OutletSetter{} : it->second;
  });
}

InterfaceRegistry::ActionHandler InterfaceRegistry::findAction(const Object& target, const std::string& action) const {
  return walk<ActionHandler>(target, [&](const ClassEntry& e) {
    auto it = e.actions.find(action);
    return it == e.actions.end() ? ActionHandler{} : it->second;
  });
}

InterfaceRegistry::PropertySetter InterfaceRegistry::findProperty(const Object& object, const std::string& property) const {
  return walk<PropertySetter>(object, [&](const ClassEntry& e) {
    auto it = e.properties.find(property);
    return it == e.properties.end() ? PropertySetter{} : it->second;
  });
}

InterfaceRegistry::ChildAdopter InterfaceRegistry::findChildAdopter(const Object& parent) const {
  return walk<ChildAdopter>(parent, [](const ClassEntry& e) { return e.adopter; });
}

}  // namespace platform
