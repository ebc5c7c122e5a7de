#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ModelProperty.h"

namespace ombrix {

class BasicModel;

// A model class as the run time knows it: its name, its base class, how a plain instance
// is made, and the properties it declares itself, in declaration order. Classes are found
// again by name when an archive is restored; each model class has a name of its own.
class ModelClass {
 public:
  using Factory = std::function<std::shared_ptr<BasicModel>()>;

  ModelClass(std::string name, const ModelClass* base, Factory factory, std::vector<ModelProperty> declared);

  const std::string& name() const { return name_; }
  const ModelClass* base() const { return base_; }
  // The properties this class declares itself, not those of its base classes.
  const std::vector<ModelProperty>& declaredProperties() const { return declared_; }
  // The property of that name, declared by this class or one of its base classes.
  const ModelProperty* findProperty(std::string_view name) const;
  // A new instance, plainly initialised.
  std::shared_ptr<BasicModel> makeInstance() const;

  // Makes the class known by its name; a second class of a name already known is not.
  static void registerClass(const ModelClass& modelClass);
  static const ModelClass* named(std::string_view name);

 private:
  std::string name_;
  const ModelClass* base_;
  Factory factory_;
  std::vector<ModelProperty> declared_;
};

}  // namespace ombrix
