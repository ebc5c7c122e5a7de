#include "core/BasicModel.h"

#include <filesystem>

#include "core/FileUtile.h"
#include "core/ModelArchive.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/ValueDescription.h"

namespace ombrix {

namespace {

// BasicModel is known by its name from the start, as every model class is.
[[maybe_unused]] const bool basicModelRegistered = (ModelClass::registerClass(BasicModel::classObject()), true);

}  // namespace

const ModelClass& BasicModel::classObject() {
  static const ModelClass modelClass(std::string(modelClassName), nullptr,
                                     [] { return std::make_shared<BasicModel>(); }, {});
  return modelClass;
}

const ModelClass& BasicModel::objectClass() const { return classObject(); }

bool BasicModel::object(const BasicModel* object, std::string_view hasProperty) {
  return object != nullptr && object->objectClass().findProperty(hasProperty) != nullptr;
}

std::shared_ptr<BasicModel> BasicModel::createObjectWithInfo(const platform::Json& info) {
  auto instance = std::make_shared<BasicModel>();
  instance->setPropertyWithDic(info);
  return instance;
}

void BasicModel::setPropertyWithDic(const platform::Json& dic) {
  if (!dic.is_object()) return;
  for (const auto& [key, value] : dic.items()) {
    if (!object(this, key) || value.is_null()) continue;
    setValue(value, key);
  }
}

std::string BasicModel::description() const {
  std::string text = objectClass().name() + ":";
  for (const auto& property : objectClass().declaredProperties()) {
    text += "\n" + property.name + ":" + platform::valueDescription(property.get(*this));
  }
  return text;
}

void BasicModel::encodeWithCoder(ModelCoder& coder) const {
  // The properties the class declares itself, as description lists them; a base class's
  // values are not part of the archive.
  for (const auto& property : objectClass().declaredProperties()) {
    coder.encodeObject(property.get(*this), property.name);
  }
}

void BasicModel::initWithCoder(const ModelCoder& coder) {
  for (const auto& property : objectClass().declaredProperties()) {
    const ModelValue value = coder.decodeObjectForKey(property.name);
    if (!value && property.scalar) {
      platform::NSLog("BasicModel: " + objectClass().name() + "." + property.name +
                      " has no value in the archive and keeps its initial value");
      continue;
    }
    if (!property.set(*this, value)) {
      platform::NSLog("BasicModel: " + objectClass().name() + "." + property.name +
                      " has a value of another kind in the archive and keeps its initial value");
    }
  }
}

std::shared_ptr<BasicModel> BasicModel::copyWithZone(const void*) const {
  auto copy = objectClass().makeInstance();
  // Values are JSON values, each copied whole. Only the class's own properties are copied;
  // a base class's keep the values of a plain instance.
  for (const auto& property : objectClass().declaredProperties()) {
    property.set(*copy, property.get(*this));
  }
  return copy;
}

std::shared_ptr<BasicModel> BasicModel::loadFromFile(const std::optional<std::string>& path) {
  if (path) {
    const auto read = platform::FileReader::read(*path, platform::FileReader::documentBytes);
    if (read || read.failure != platform::FileReader::Failure::missing) {
      // The line names the file and what is wrong with it: it cannot be read, it is empty,
      // the JSON reader refuses its text (in the reader's words, about this file), or it
      // holds no archive.
      std::string failure;
      std::string problem;
      if (!read) {
        failure = "the file is " + read.reason;
      } else if (read.bytes->empty()) {
        failure = "the file is empty";
      } else if (const auto archive = platform::JsonText::parse(*read.bytes, &problem)) {
        if (auto model = ModelArchive::unarchiveValue(*archive, &failure)) return model;
      } else {
        failure = "the file is " + problem;
      }
      platform::NSLog("BasicModel: no model loaded from " + *path + ": " + failure);
    }
  }
  return std::make_shared<BasicModel>();
}

void BasicModel::saveToFile(const std::optional<std::string>& path) const {
  if (!path || path->empty()) return;
  std::string failure;
  const auto text = ModelArchive::archivedText(*this, &failure);
  if (!text) {
    platform::NSLog("BasicModel: not saved to " + *path + ": " + failure);
    return;
  }
  const std::filesystem::path file(*path);
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  if (!FileUtile::storeItem(*text, file.filename().string(), folder)) {
    platform::NSLog("BasicModel: could not write " + *path);
  }
}

ModelValue BasicModel::valueForKey(std::string_view key) const {
  const ModelProperty* property = objectClass().findProperty(key);
  if (property == nullptr) return std::nullopt;
  return property->get(*this);
}

bool BasicModel::setValue(const ModelValue& value, std::string_view forKey) {
  const ModelProperty* property = objectClass().findProperty(forKey);
  return property != nullptr && property->set(*this, value);
}

}  // namespace ombrix
