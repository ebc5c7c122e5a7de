#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ModelClass.h"
#include "core/ModelCoder.h"
#include "core/ModelProperty.h"
#include "platform/foundation/Json.h"

namespace ombrix {

// The base of data models: fills an instance's properties from a dictionary by name,
// describes, archives, restores and copies an instance property by property, and loads
// and saves one in a file. A model class derives through ModelOf, which makes its class
// known by name and lists its properties (see ModelOf.h). BasicModel itself declares no
// property.
class BasicModel {
 public:
  static constexpr std::string_view modelClassName = "BasicModel";

  BasicModel() = default;
  virtual ~BasicModel() = default;

  // BasicModel's own class.
  static const ModelClass& classObject();
  // The class of this instance.
  virtual const ModelClass& objectClass() const;

  // Whether `object` is present and its class, or one of its base classes, declares a
  // property of that name.
  static bool object(const BasicModel* object, std::string_view hasProperty);
  // A new plain BasicModel filled from `info` (ModelOf gives each class its own).
  static std::shared_ptr<BasicModel> createObjectWithInfo(const platform::Json& info);
  // For each key of the dictionary, in its order: sets the value on the property of that
  // name, when there is one and the value is not null. Keys without a property, nulls and
  // values of another kind than the property's pass silently.
  void setPropertyWithDic(const platform::Json& dic);
  // "Class:" and one line "name:value" per property the class declares itself.
  std::string description() const;

  // Archiving, restoring and copying cover the properties the class declares itself, as
  // description does; those of its base classes are left out.
  // Each property's value under its name.
  void encodeWithCoder(ModelCoder& coder) const;
  // Sets each property from the value under its name. A number or flag without a usable
  // value keeps the value the plain instance has, with a line in the log.
  void initWithCoder(const ModelCoder& coder);
  // A new instance of the same class holding copies of the properties' values. (The zone
  // is the platform's memory zone; there is only one.)
  std::shared_ptr<BasicModel> copyWithZone(const void* zone) const;
  std::shared_ptr<BasicModel> copy() const { return copyWithZone(nullptr); }

  // The model archived in the file at `path`, of whatever class it was saved as; a new
  // plain BasicModel when nothing is there or the file cannot be read or decoded (logged).
  static std::shared_ptr<BasicModel> loadFromFile(const std::optional<std::string>& path);
  // Archives the model into the file at `path`, atomically: the file holds the old
  // archive or the new one, never a mix. A failure is logged, not reported.
  void saveToFile(const std::optional<std::string>& path) const;

  // The value of the property `key` (its own or a base class's); none for no property.
  ModelValue valueForKey(std::string_view key) const;
  // Sets the property `key`; false when there is none or the value does not fit it.
  bool setValue(const ModelValue& value, std::string_view forKey);
};

}  // namespace ombrix
