/*
 * Builds object trees from JSON interface files in the package's ui folder. load checks the name
 * and looks for the parsed document in a process-wide cache keyed by package folder and then by
 * name; it reads and parses the file only on a miss and hands the plan to a Load. A Load makes
 * objects depth-first, setting frames and properties and attaching children. In later passes it
 * connects all outlets, then all actions, and finally calls awakeFromNib, so a connection may name
 * any object in the file. Most mistakes are logged and skip one item; a wrong shape, nesting that
 * is too deep or too many objects abandon the load.
 */
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/OutletDirectory.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory_resource>
#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfacePlan.h"
#include "platform/ui/View.h"

namespace platform {

namespace {

constexpr const char* logSender = "InterfaceLoader";

void warn(const std::string& source, const std::string& message) {
  // Every message is prefixed with the file name or source given to the load.
  SystemLog::log(logSender, source + ": " + message);
}

// A file's parsed text with the plan read from it (which points into the text).
struct Document {
  // text is declared before plan, so it is built first; plan points into it, and swapping the two
  // declarations would read an unbuilt Json.
  explicit Document(Json parsed)
      : text(std::move(parsed)), plan(InterfacePlan::read(text, InterfaceLoader::maximumDepth)) {}
  const Json text;
  const InterfacePlan plan;
};

struct Cache {
  std::mutex mutex;
  // By the package's folder, then by the file's name: finding a cached text needs no path
  // put together and no look at the disk.
  using Documents = std::map<std::string, std::shared_ptr<const Document>, std::less<>>;
  // The transparent comparator lets lookups compare keys without building a new std::string key.
  std::map<std::string, Documents, std::less<>> folders;
};

Cache& cache() {
  static Cache shared;
  return shared;
}

bool isPlainName(const std::string& name) {
  // Names up to 200 characters are accepted. Only ASCII letters, digits, '_', '-' and '.' may
  // appear, and never "..": "cell.row" passes, while "a..b" and "a/b" do not.
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
    if (!allowed) return false;
  }
  return name.find("..") == std::string::npos;
}

// Returns null when either the folder or the name is absent. The returned shared pointer keeps the
// document alive even if clearCache runs during a load.
std::shared_ptr<const Document> cachedDocument(const std::string& folder, const std::string& name) {
  std::lock_guard lock(cache().mutex);
  auto documents = cache().folders.find(folder);
  if (documents == cache().folders.end()) return nullptr;
  auto it = documents->second.find(name);
  return it == documents->second.end() ? nullptr : it->second;
}

std::shared_ptr<const Document> readDocument(const std::filesystem::path& path, const std::string& name) {
  const auto read = FileReader::read(path, InterfaceLoader::maximumFileBytes);
  // The reader's reason completes the sentence, as in "the file is ...".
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
  return std::make_shared<const Document>(std::move(*parsed));
}


// One load: the objects made so far, by the slot of their id, and the connections to make
// once all exist. It follows the file's plan, reporting each mistake where it stands.
class Load {
 public:
  Load(Object* owner, const InterfaceRegistry& registry, std::string source, const InterfacePlan& plan)
      : owner_(owner), registry_(registry), source_(std::move(source)), plan_(plan) {}

  std::optional<std::vector<std::shared_ptr<Object>>> run() {
    switch (plan_.shape) {
      case InterfacePlan::Shape::objects:
        break;
      case InterfacePlan::Shape::noObjectList:
        warn(source_, "no list of objects");
        return std::nullopt;
      case InterfacePlan::Shape::notListOrObject:
        warn(source_, "neither a list of objects nor an object");
        return std::nullopt;
    }
    if (plan_.ownerNotObject) warn(source_, "\"owner\" is not an object; ignored");
    // Sized from the plan, so every id slot the plan hands out is a valid index.
    slots_.resize(static_cast<std::size_t>(plan_.slotCount));
    made_.reserve(plan_.objectCount);
    // The extra entry is for the owner's connections, added after all objects.
    pending_.reserve(plan_.objectCount + 1);

    std::vector<std::shared_ptr<Object>> topLevel;
    topLevel.reserve(plan_.objects.size());
    for (const auto& planned : plan_.objects) {
      // failed_ is set only by the depth and count limits inside make, and once set it ends the
      // whole load.
      if (failed_) return std::nullopt;
      if (auto object = make(planned)) topLevel.push_back(object);
    }
    if (failed_) return std::nullopt;

    if (plan_.owner) {
      if (owner_ == nullptr) {
        warn(source_, "the file has owner connections but was loaded without an owner");
      } else {
        // The owner's members come from the registry directly, not through the per-type cache that
        // make uses.
        pending_.push_back(Pending{owner_, registry_.membersOf(*owner_), &*plan_.owner});
      }
    }
    // Outlets are all connected before any action is looked up, and awakeFromNib runs only once
    // every connection is made.
    for (const auto& pending : pending_) connectOutlets(*pending.object, pending.members, *pending.planned);
    for (const auto& pending : pending_) connectActions(*pending.object, *pending.planned);
    for (const auto& object : made_) object->awakeFromNib();
    return topLevel;
  }

 private:
  struct Pending {
    Object* object;
    const InterfaceRegistry::Members* members;  // of the object's class; null when it has none
    const InterfacePlan::Object* planned;
  };

  std::shared_ptr<Object> make(const InterfacePlan::Object& planned) {
    // The depth is checked again here even though the plan was read with the same limit.
    if (planned.depth > InterfaceLoader::maximumDepth) {
      warn(source_, "objects nested too deep");
      failed_ = true;
      return nullptr;
    }
    // made_ counts children too, so the limit covers the whole file, not just the top level.
    if (made_.size() >= InterfaceLoader::maximumObjects) {
      warn(source_, "too many objects");
      failed_ = true;
      return nullptr;
    }
    // A skipped object does not fail the load, but its children are never made.
    if (planned.problems & InterfacePlan::notAnObject) {
      warn(source_, "an object description is not a JSON object; skipped");
      return nullptr;
    }
    if (planned.problems & InterfacePlan::noClass) {
      warn(source_, "an object without a class name; skipped");
      return nullptr;
    }
    const std::string& className = *planned.className;
    auto object = registry_.make(className, *planned.description);
    if (!object) {
      warn(source_, "unknown class \"" + className + "\"; object skipped");
      return nullptr;
    }
    // The object counts as made even if its id, frame or properties turn out bad below.
    made_.push_back(object);

    if (planned.problems & InterfacePlan::badId) {
      warn(source_, "a bad id on a \"" + className + "\"; ignored");
    } else if (planned.idSlot >= 0) {
      auto& slot = slots_[static_cast<std::size_t>(planned.idSlot)];
      // For a duplicate id, the later object is still made and attached; only outlets and actions
      // naming that id reach the first one.
      if (slot) warn(source_, "the id \"" + *planned.id + "\" is used twice; the first stands");
      else slot = object;
    }

    // Everything the object's class takes, asked once for all its properties and outlets.
    const InterfaceRegistry::Members* members = membersOf(*object);
    auto* view = objectCast<View>(*object);
    if (planned.problems & InterfacePlan::badFrame) {
      warn(source_, "a bad frame on a \"" + className + "\"; ignored");
    } else if (planned.frame) {
      if (view == nullptr) warn(source_, "a frame on a \"" + className + "\", which is not a view; ignored");
      else view->setFrame(*planned.frame);
    }

    if (planned.problems & InterfacePlan::propertiesNotObject) {
      warn(source_, "the properties of a \"" + className + "\" are not an object; ignored");
    }
    for (const auto& [name, value] : planned.properties) {
      const auto* setter = members ? members->property(*name) : nullptr;
      // Properties are set in file order; a setter that returns false leaves the value unset and
      // the load goes on.
      if (setter == nullptr) warn(source_, "unknown property \"" + *name + "\" of a \"" + className + "\"; ignored");
      else if (!(*setter)(*object, *value)) warn(source_, "a bad value for \"" + *name + "\" of a \"" + className + "\"; ignored");
    }

    if (planned.problems & InterfacePlan::childrenNotList) {
      warn(source_, "the children of a \"" + className + "\" are not a list; ignored");
    }
    for (const auto& plannedChild : planned.children) {
      auto child = make(plannedChild);
      // After a limit is hit, each level of the recursion returns null at once, so no more objects
      // are made.
      if (failed_) return nullptr;
      if (!child) continue;
      adopt(*object, members, child, className);
    }

    // Pushed after its children, so pending_ lists children before parents and outlets are
    // connected in that order.
    pending_.push_back(Pending{object.get(), members, &planned});
    // Called once the children are attached but before any outlet or action is connected.
    object->didLoadFromInterface();
    return object;
  }

  // The registry's answer, asked again only for an object of another type than the one
  // before: a file's children often come several of a type in a row.
  const InterfaceRegistry::Members* membersOf(const Object& object) {
    // This uses the dynamic type, and the cache compares type_info addresses against the one last
    // seen.
    const std::type_info* type = &typeid(object);
    if (type != lastType_) {
      lastType_ = type;
      lastMembers_ = registry_.membersOf(object);
    }
    return lastMembers_;
  }

  void adopt(Object& parent, const InterfaceRegistry::Members* members, const std::shared_ptr<Object>& child,
             const std::string& parentClass) {
    // The class's own adopter comes first; addSubview is the fallback only when both parent and
    // child are views.
    if (members && members->adopter && (*members->adopter)(parent, child)) return;
    auto* parentView = objectCast<View>(parent);
    auto childView = std::dynamic_pointer_cast<View>(child);
    if (parentView != nullptr && childView) {
      parentView->addSubview(childView);
      return;
    }
    // Not a view: kept alive by the load only if an outlet holds it.
    warn(source_, "a \"" + child->className() + "\" cannot be a child of a \"" + parentClass + "\"; it stands alone");
  }

  std::shared_ptr<Object> resolve(const InterfacePlan::Reference& reference) const {
    switch (reference.kind) {
      case InterfacePlan::Reference::Kind::owner:
        // The owner is reached through weak_from_this, so an owner not held by a shared_ptr
        // resolves to null and its connections are dropped.
        return owner_ ? owner_->weak_from_this().lock() : nullptr;
      case InterfacePlan::Reference::Kind::object:
        // The slot may be empty when the object holding that id was skipped, and such a reference
        // resolves to null.
        return slots_[static_cast<std::size_t>(reference.slot)];
      case InterfacePlan::Reference::Kind::none:
        break;
    }
    return nullptr;
  }

  void connectOutlets(Object& object, const InterfaceRegistry::Members* members, const InterfacePlan::Object& planned) {
    if (planned.problems & InterfacePlan::outletsNotObject) {
      warn(source_, "the outlets of a \"" + object.className() + "\" are not an object; ignored");
      return;
    }
    // The list is reused for each object; memory from the monotonic resource is not returned until
    // the Load ends.
    connected_.clear();
    connected_.reserve(planned.outlets.size());
    for (const auto& outlet : planned.outlets) {
      const std::string& name = *outlet.name;
      const auto* setter = members ? members->outlet(name) : nullptr;
      if (setter == nullptr) {
        warn(source_, "unknown outlet \"" + name + "\" of a \"" + object.className() + "\"; ignored");
        continue;
      }
      auto value = resolve(outlet.reference);
      if (!value) {
        warn(source_, "the outlet \"" + name + "\" names nothing that was made; left empty");
        continue;
      }
      if (!(*setter)(object, value)) {
        warn(source_, "the outlet \"" + name + "\" of a \"" + object.className() + "\" cannot take a \"" +
                          value->className() + "\"; left empty");
      } else {
        connected_.push_back(OutletDirectory::Connection{&name, std::move(value)});
      }
    }
    // Lets the driver and the shell find views by their outlet path.
    if (connected_.empty()) return;
    // Recorded only for an object held by a shared_ptr and with at least one outlet set.
    if (auto owner = object.weak_from_this().lock()) OutletDirectory::shared().record(owner, connected_);
  }

  void connectActions(Object& object, const InterfacePlan::Object& planned) {
    if (planned.problems & InterfacePlan::actionsNotList) {
      warn(source_, "the actions of a \"" + object.className() + "\" are not a list; ignored");
      return;
    }
    for (const auto& action : planned.actions) {
      if (action.name == nullptr) {
        warn(source_, "an action without a name on a \"" + object.className() + "\"; ignored");
        continue;
      }
      const std::string& name = *action.name;
      auto target = resolve(action.target);
      if (!target) {
        warn(source_, "the action \"" + name + "\" has no target that was made (an owner must be shared); ignored");
        continue;
      }
      auto handler = registry_.findAction(*target, name);
      if (!handler) {
        warn(source_, "unknown action \"" + name + "\" of a \"" + target->className() + "\"; ignored");
        continue;
      }
      // The closure holds the target weakly, so an action never keeps its target alive.
      std::weak_ptr<Object> weakTarget = target;
      // A BarButtonItem takes its action without an event and is checked before Control.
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
      if (!action.event) {
        warn(source_, "unknown event for the action \"" + name + "\"; ignored");
        continue;
      }
      // Targets are not owned, as on the phone: a target gone makes the action do nothing.
      control->addTarget(*action.event, [weakTarget, handler](Control& sender) {
        if (auto strong = weakTarget.lock()) handler(*strong, sender);
      });
    }
  }

  Object* owner_;
  const InterfaceRegistry& registry_;
  std::string source_;
  const InterfacePlan& plan_;
  // The load's own lists live in a buffer of its own, so that a cell's file, loaded for
  // every row height, makes them without going to the heap; a larger file goes on there.
  std::array<std::byte, 1024> buffer_;
  // Once the 1024 bytes are used up, the resource asks its upstream resource (by default the heap)
  // for more, and it frees nothing until the Load is destroyed.
  std::pmr::monotonic_buffer_resource lists_{buffer_.data(), buffer_.size()};
  std::pmr::vector<std::shared_ptr<Object>> slots_{&lists_};  // by the slot of their id
  std::pmr::vector<std::shared_ptr<Object>> made_{&lists_};
  std::pmr::vector<Pending> pending_{&lists_};
  std::pmr::vector<OutletDirectory::Connection> connected_{&lists_};  // of the object being connected
  const std::type_info* lastType_ = nullptr;
  const InterfaceRegistry::Members* lastMembers_ = nullptr;
  bool failed_ = false;
};

}  // namespace

std::optional<std::filesystem::path> InterfaceLoader::pathFor(const std::string& name) {
  if (!isPlainName(name)) return std::nullopt;
  // "row" maps to ui/row.json under the package's resource path; anything that is not a regular
  // file there yields no path.
  auto path = Bundle::mainBundle().resourcePath() / "ui" / (name + ".json");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path;
}

std::optional<std::vector<std::shared_ptr<Object>>> InterfaceLoader::load(const std::string& name, Object* owner,
                                                                        const InterfaceRegistry& registry) {
  if (!isPlainName(name)) {
    warn(name, "not a plain interface-file name");
    return std::nullopt;
  }
  // Every cell height loads its file: a text read once is found again by name alone.
  const std::string& folder = Bundle::mainBundle().resourcePath().native();
  // A cached text is used without any look at the disk, so a file changed after its first read is
  // read again only after clearCache.
  auto document = cachedDocument(folder, name);
  if (!document) {
    auto path = pathFor(name);
    if (!path) {
      warn(name, "no such interface file");
      return std::nullopt;
    }
    document = readDocument(*path, name);
    if (!document) return std::nullopt;
    // Two threads missing at once may both parse the file; the later assignment replaces the
    // earlier one, and both loads go on with their own copy.
    std::lock_guard lock(cache().mutex);
    cache().folders[folder][name] = document;
  }
  // `document` holds the shared pointer for the whole load, so the plan it refers to stays alive
  // while run uses it.
  Load load(owner, registry, name, document->plan);
  return load.run();
}

std::shared_ptr<Object> InterfaceLoader::firstObject(const std::string& name, Object* owner) {
  auto objects = load(name, owner);
  // Null on any failed load and on a file whose list yields no objects.
  if (!objects || objects->empty()) return nullptr;
  return objects->front();
}

std::optional<std::vector<std::shared_ptr<Object>>> InterfaceLoader::loadDocument(const Json& document, Object* owner,
                                                                                const InterfaceRegistry& registry,
                                                                                const std::string& source) {
  // This plan is not cached and points into `document`, which lives through this call as the
  // caller's reference.
  const InterfacePlan plan = InterfacePlan::read(document, maximumDepth);
  Load load(owner, registry, source, plan);
  return load.run();
}

std::size_t InterfaceLoader::cachedFileCount() {
  std::lock_guard lock(cache().mutex);
  std::size_t count = 0;
  // The sum over all package folders, not just the current one.
  for (const auto& [folder, documents] : cache().folders) count += documents.size();
  return count;
}

void InterfaceLoader::clearCache() {
  std::lock_guard lock(cache().mutex);
  // Loads in progress keep their documents through their own shared pointers.
  cache().folders.clear();
}

}  // namespace platform
