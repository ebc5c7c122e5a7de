#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/OutletDirectory.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace platform {

namespace {

constexpr const char* logSender = "InterfaceLoader";

void warn(const std::string& source, const std::string& message) {
  SystemLog::log(logSender, source + ": " + message);
}

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const Json>> documents;
};

Cache& cache() {
  static Cache shared;
  return shared;
}

bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
    if (!allowed) return false;
  }
  return name.find("..") == std::string::npos;
}

std::shared_ptr<const Json> readDocument(const std::filesystem::path& path, const std::string& name) {
  {
    std::lock_guard lock(cache().mutex);
    if (auto it = cache().documents.find(path.string()); it != cache().documents.end()) return it->second;
  }
  const auto read = FileReader::read(path, InterfaceLoader::maximumFileBytes);
  if (!read) {
    warn(name, "the file is " + read.reason);
    return nullptr;
  }
  // Object levels are bounded again when the objects are made (maximumDepth).
  std::string problem;
  auto parsed = JsonText::parse(*read.bytes, &problem);
  if (!parsed) {
    warn(name, "the file is " + problem);
    return nullptr;
  }
  auto document = std::make_shared<const Json>(std::move(*parsed));
  std::lock_guard lock(cache().mutex);
  cache().documents[path.string()] = document;
  return document;
}

std::optional<unsigned> controlEventNamed(const std::string& name) {
  static const std::map<std::string, unsigned> events = {
      {"touchDown", ControlEventTouchDown},
      {"touchDownRepeat", ControlEventTouchDownRepeat},
      {"touchDragInside", ControlEventTouchDragInside},
      {"touchDragOutside", ControlEventTouchDragOutside},
      {"touchUpInside", ControlEventTouchUpInside},
      {"touchUpOutside", ControlEventTouchUpOutside},
      {"touchCancel", ControlEventTouchCancel},
      {"valueChanged", ControlEventValueChanged},
      {"editingDidBegin", ControlEventEditingDidBegin},
      {"editingChanged", ControlEventEditingChanged},
      {"editingDidEnd", ControlEventEditingDidEnd},
      {"editingDidEndOnExit", ControlEventEditingDidEndOnExit},
  };
  auto it = events.find(name);
  if (it == events.end()) return std::nullopt;
  return it->second;
}

std::optional<Rect> frameFrom(const Json& value) {
  if (!value.is_array() || value.size() != 4) return std::nullopt;
  Float parts[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number()) return std::nullopt;
    const double number = value[i].get<double>();
    if (!std::isfinite(number) || std::fabs(number) > 1e6) return std::nullopt;
    parts[i] = static_cast<Float>(number);
  }
  if (parts[2] < 0 || parts[3] < 0) return std::nullopt;
  return Rect(parts[0], parts[1], parts[2], parts[3]);
}

// One load: the objects made so far by id, and the connections to make once all exist.
class Load {
 public:
  Load(Object* owner, const InterfaceRegistry& registry, std::string source)
      : owner_(owner), registry_(registry), source_(std::move(source)) {}

  std::optional<std::vector<std::shared_ptr<Object>>> run(const Json& document) {
    const Json* objects = nullptr;
    const Json* ownerDescription = nullptr;
    if (document.is_array()) {
      objects = &document;
    } else if (document.is_object()) {
      auto it = document.find("objects");
      if (it == document.end() || !it->is_array()) {
        warn(source_, "no list of objects");
        return std::nullopt;
      }
      objects = &*it;
      if (auto o = document.find("owner"); o != document.end()) {
        if (o->is_object()) ownerDescription = &*o;
        else warn(source_, "\"owner\" is not an object; ignored");
      }
    } else {
      warn(source_, "neither a list of objects nor an object");
      return std::nullopt;
    }

    std::vector<std::shared_ptr<Object>> topLevel;
    for (const auto& description : *objects) {
      if (failed_) return std::nullopt;
      if (auto object = make(description, 1)) topLevel.push_back(object);
    }
    if (failed_) return std::nullopt;

    if (ownerDescription != nullptr) {
      if (owner_ == nullptr) {
        warn(source_, "the file has owner connections but was loaded without an owner");
      } else {
        pending_.push_back(Pending{owner_, ownerDescription});
      }
    }
    for (const auto& pending : pending_) connectOutlets(*pending.object, *pending.description);
    for (const auto& pending : pending_) connectActions(*pending.object, *pending.description);
    for (const auto& object : made_) object->awakeFromNib();
    return topLevel;
  }

 private:
  struct Pending {
    Object* object;
    const Json* description;
  };

  std::shared_ptr<Object> make(const Json& description, int depth) {
    if (depth > InterfaceLoader::maximumDepth) {
      warn(source_, "objects nested too deep");
      failed_ = true;
      return nullptr;
    }
    if (made_.size() >= InterfaceLoader::maximumObjects) {
      warn(source_, "too many objects");
      failed_ = true;
      return nullptr;
    }
    if (!description.is_object()) {
      warn(source_, "an object description is not a JSON object; skipped");
      return nullptr;
    }
    auto classIt = description.find("class");
    if (classIt == description.end() || !classIt->is_string()) {
      warn(source_, "an object without a class name; skipped");
      return nullptr;
    }
    const std::string className = classIt->get<std::string>();
    auto object = registry_.make(className, description);
    if (!object) {
      warn(source_, "unknown class \"" + className + "\"; object skipped");
      return nullptr;
    }
    made_.push_back(object);

    if (auto id = description.find("id"); id != description.end()) {
      if (!id->is_string() || id->get<std::string>() == "owner") {
        warn(source_, "a bad id on a \"" + className + "\"; ignored");
      } else if (!ids_.emplace(id->get<std::string>(), object).second) {
        warn(source_, "the id \"" + id->get<std::string>() + "\" is used twice; the first stands");
      }
    }

    auto* view = dynamic_cast<View*>(object.get());
    if (auto frame = description.find("frame"); frame != description.end()) {
      auto rect = frameFrom(*frame);
      if (!rect) warn(source_, "a bad frame on a \"" + className + "\"; ignored");
      else if (view == nullptr) warn(source_, "a frame on a \"" + className + "\", which is not a view; ignored");
      else view->setFrame(*rect);
    }

    if (auto properties = description.find("properties"); properties != description.end()) {
      if (!properties->is_object()) {
        warn(source_, "the properties of a \"" + className + "\" are not an object; ignored");
      } else {
        for (const auto& [name, value] : properties->items()) {
          if (name == "buttonType") continue;  // read when the object was made
          auto setter = registry_.findProperty(*object, name);
          if (!setter) warn(source_, "unknown property \"" + name + "\" of a \"" + className + "\"; ignored");
          else if (!setter(*object, value)) warn(source_, "a bad value for \"" + name + "\" of a \"" + className + "\"; ignored");
        }
      }
    }

    if (auto children = description.find("children"); children != description.end()) {
      if (!children->is_array()) {
        warn(source_, "the children of a \"" + className + "\" are not a list; ignored");
      } else {
        for (const auto& childDescription : *children) {
          auto child = make(childDescription, depth + 1);
          if (failed_) return nullptr;
          if (!child) continue;
          adopt(*object, child, className);
        }
      }
    }

    pending_.push_back(Pending{object.get(), &description});
    object->didLoadFromInterface();
    return object;
  }

  void adopt(Object& parent, const std::shared_ptr<Object>& child, const std::string& parentClass) {
    if (auto adopter = registry_.findChildAdopter(parent); adopter && adopter(parent, child)) return;
    auto* parentView = dynamic_cast<View*>(&parent);
    auto childView = std::dynamic_pointer_cast<View>(child);
    if (parentView != nullptr && childView) {
      parentView->addSubview(childView);
      return;
    }
    // Not a view: kept alive by the load only if an outlet holds it.
    warn(source_, "a \"" + child->className() + "\" cannot be a child of a \"" + parentClass + "\"; it stands alone");
  }

  std::shared_ptr<Object> resolve(const Json& reference) {
    if (!reference.is_string()) return nullptr;
    const auto id = reference.get<std::string>();
    if (id == "owner") return owner_ ? owner_->weak_from_this().lock() : nullptr;
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

  void connectOutlets(Object& object, const Json& description) {
    auto outlets = description.find("outlets");
    if (outlets == description.end()) return;
    if (!outlets->is_object()) {
      warn(source_, "the outlets of a \"" + object.className() + "\" are not an object; ignored");
      return;
    }
    for (const auto& [name, reference] : outlets->items()) {
      auto setter = registry_.findOutlet(object, name);
      if (!setter) {
        warn(source_, "unknown outlet \"" + name + "\" of a \"" + object.className() + "\"; ignored");
        continue;
      }
      auto value = resolve(reference);
      if (!value) {
        warn(source_, "the outlet \"" + name + "\" names nothing that was made; left empty");
        continue;
      }
      if (!setter(object, value)) {
        warn(source_, "the outlet \"" + name + "\" of a \"" + object.className() + "\" cannot take a \"" +
                          value->className() + "\"; left empty");
      } else if (auto owner = object.weak_from_this().lock()) {
        // Lets the driver and the shell find views by their outlet path.
        OutletDirectory::shared().record(owner, name, value);
      }
    }
  }

  void connectActions(Object& object, const Json& description) {
    auto actions = description.find("actions");
    if (actions == description.end()) return;
    if (!actions->is_array()) {
      warn(source_, "the actions of a \"" + object.className() + "\" are not a list; ignored");
      return;
    }
    for (const auto& action : *actions) {
      if (!action.is_object() || !action.contains("action") || !action["action"].is_string()) {
        warn(source_, "an action without a name on a \"" + object.className() + "\"; ignored");
        continue;
      }
      const std::string name = action["action"].get<std::string>();
      auto target = resolve(action.value("target", Json("owner")));
      if (!target) {
        warn(source_, "the action \"" + name + "\" has no target that was made (an owner must be shared); ignored");
        continue;
      }
      auto handler = registry_.findAction(*target, name);
      if (!handler) {
        warn(source_, "unknown action \"" + name + "\" of a \"" + target->className() + "\"; ignored");
        continue;
      }
      std::weak_ptr<Object> weakTarget = target;
      if (auto* item = dynamic_cast<BarButtonItem*>(&object)) {
        item->setAction([weakTarget, handler](BarButtonItem& sender) {
          if (auto strong = weakTarget.lock()) handler(*strong, sender);
        });
        continue;
      }
      auto* control = dynamic_cast<Control*>(&object);
      if (control == nullptr) {
        warn(source_, "the action \"" + name + "\" is on a \"" + object.className() + "\", which sends none; ignored");
        continue;
      }
      const auto eventName = action.value("event", Json("touchUpInside"));
      auto event = eventName.is_string() ? controlEventNamed(eventName.get<std::string>()) : std::nullopt;
      if (!event) {
        warn(source_, "unknown event for the action \"" + name + "\"; ignored");
        continue;
      }
      // Targets are not owned, as on the phone: a target gone makes the action do nothing.
      control->addTarget(*event, [weakTarget, handler](Control& sender) {
        if (auto strong = weakTarget.lock()) handler(*strong, sender);
      });
    }
  }

  Object* owner_;
  const InterfaceRegistry& registry_;
  std::string source_;
  std::map<std::string, std::shared_ptr<Object>> ids_;
  std::vector<std::shared_ptr<Object>> made_;
  std::vector<Pending> pending_;
  bool failed_ = false;
};

}  // namespace

std::optional<std::filesystem::path> InterfaceLoader::pathFor(const std::string& name) {
  if (!isPlainName(name)) return std::nullopt;
  auto path = Bundle::mainBundle().resourcePath() / "ui" / (name + ".json");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path;
}

std::optional<std::vector<std::shared_ptr<Object>>> InterfaceLoader::load(const std::string& name, Object* owner,
                                                                        const InterfaceRegistry& registry) {
  auto path = pathFor(name);
  if (!path) {
    warn(name, isPlainName(name) ? "no such interface file" : "not a plain interface-file name");
    return std::nullopt;
  }
  auto document = readDocument(*path, name);
  if (!document) return std::nullopt;
  return loadDocument(*document, owner, registry, name);
}

std::shared_ptr<Object> InterfaceLoader::firstObject(const std::string& name, Object* owner) {
  auto objects = load(name, owner);
  if (!objects || objects->empty()) return nullptr;
  return objects->front();
}

std::optional<std::vector<std::shared_ptr<Object>>> InterfaceLoader::loadDocument(const Json& document, Object* owner,
                                                                                const InterfaceRegistry& registry,
                                                                                const std::string& source) {
  Load load(owner, registry, source);
  return load.run(document);
}

std::size_t InterfaceLoader::cachedFileCount() {
  std::lock_guard lock(cache().mutex);
  return cache().documents.size();
}

void InterfaceLoader::clearCache() {
  std::lock_guard lock(cache().mutex);
  cache().documents.clear();
}

}  // namespace platform
