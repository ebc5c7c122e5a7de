/*
 * Keeps the process-wide table of model classes by name, and looks up properties by walking from a
 * class up through its bases. Registering and looking up both take the one mutex, so classes can
 * register from static initialisers and be looked up from any thread.
 */
#include "core/ModelClass.h"

#include <map>
#include <mutex>

namespace ombrix {

namespace {

struct Registry {
  std::mutex mutex;
  // std::less<> lets named() search with a string_view without building a string.
  std::map<std::string, const ModelClass*, std::less<>> classes;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

ModelClass::ModelClass(std::string name, const ModelClass* base, Factory factory, std::vector<ModelProperty> declared)
    : name_(std::move(name)), base_(base), factory_(std::move(factory)), declared_(std::move(declared)) {}

const ModelProperty* ModelClass::findProperty(std::string_view name) const {
  for (const ModelClass* modelClass = this; modelClass != nullptr; modelClass = modelClass->base_) {
    for (const auto& property : modelClass->declared_) {
      if (property.name == name) return &property;
    }
  }
  return nullptr;
}

std::shared_ptr<BasicModel> ModelClass::makeInstance() const { return factory_(); }

void ModelClass::registerClass(const ModelClass& modelClass) {
  auto& classes = registry();
  std::lock_guard lock(classes.mutex);
  // emplace keeps the first class of a name; a later one is not stored.
  classes.classes.emplace(modelClass.name(), &modelClass);
}

const ModelClass* ModelClass::named(std::string_view name) {
  auto& classes = registry();
  std::lock_guard lock(classes.mutex);
  const auto found = classes.classes.find(name);
  return found == classes.classes.end() ? nullptr : found->second;
}

}  // namespace ombrix
