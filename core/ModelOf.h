#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/BasicModel.h"
#include "core/ModelClass.h"
#include "core/ModelProperty.h"

namespace ombrix {

// The base of a model class `Derived` (directly, or through the model class `Base`). The
// class names itself and lists the properties it declares, in order:
//
//   class Product : public ModelOf<Product> {
//    public:
//     static constexpr std::string_view modelClassName = "Product";
//     static std::vector<ModelProperty> declaredProperties() {
//       return {modelProperty("title", &Product::title), modelProperty("price", &Product::price)};
//     }
//     std::optional<std::string> title;
//     double price = 0;
//   };
//
// The class is made known by its name before main, so that an archive of it can be
// restored by a process that has not made one yet.
template <class Derived, class Base = BasicModel>
class ModelOf : public Base {
 public:
  ModelOf() { static_cast<void>(registered_); }

  static const ModelClass& classObject() {
    static const ModelClass modelClass(
        std::string(Derived::modelClassName), &Base::classObject(),
        [] { return std::static_pointer_cast<BasicModel>(std::make_shared<Derived>()); },
        Derived::declaredProperties());
    return modelClass;
  }

  const ModelClass& objectClass() const override { return classObject(); }

  // A new instance of `Derived` filled from `info`.
  static std::shared_ptr<Derived> createObjectWithInfo(const platform::Json& info) {
    auto instance = std::make_shared<Derived>();
    instance->setPropertyWithDic(info);
    return instance;
  }

 private:
  static inline const bool registered_ = (ModelClass::registerClass(classObject()), true);
};

}  // namespace ombrix
