/*
 * Turns a parsed interface document into a plan in two passes. `read` takes the top-level list (a
 * bare array, or the "objects" array of an object that may also hold "owner") and calls
 * `readObject` on each entry, recursing through children to note class, id, frame and properties
 * and to give every distinct id a slot. Only then does `readConnections` resolve outlets and
 * actions through `referenceTo`, so a connection may name an object written later. Mistakes become
 * Problem bits on the object instead of stopping the read, and every pointer in the plan points
 * into the document.
 */
#include "platform/ui/InterfacePlan.h"

#include <cmath>
#include <map>

#include "platform/ui/Control.h"

namespace platform {

namespace {

// Only an array of exactly four finite numbers, each at most a million in magnitude, with
// non-negative width and height, makes a frame: [0, 0, 320, 460] gives Rect(0, 0, 320, 460), while
// [0, 0, -1, 10] or a three-number array gives nothing, which the caller marks as badFrame.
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

// Any name not in this table, wrong case included, yields nothing, and the action then has no
// event.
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

}  // namespace

// An object document whose "objects" is missing or not an array returns an empty plan with
// noObjectList; an "owner" that is not an object only sets ownerNotObject, and the objects are
// still read.
InterfacePlan InterfacePlan::read(const Json& document, int maximumDepth) {
  InterfacePlan plan;
  const Json* objects = nullptr;
  if (document.is_array()) {
    objects = &document;
  } else if (document.is_object()) {
    auto it = document.find("objects");
    if (it == document.end() || !it->is_array()) {
      plan.shape = Shape::noObjectList;
      return plan;
    }
    objects = &*it;
    if (auto owner = document.find("owner"); owner != document.end()) {
      if (owner->is_object()) {
        // The owner's entry has only a description and depth 0, no class or id, so only its
        // outlets and actions are filled in later.
        plan.owner = Object{};
        plan.owner->description = &*owner;
      } else {
        plan.ownerNotObject = true;
      }
    }
  } else {
    plan.shape = Shape::notListOrObject;
    return plan;
  }
  plan.objects.reserve(objects->size());
  for (const auto& description : *objects) plan.objects.push_back(plan.readObject(description, 1, maximumDepth));
  // Connections may name objects that come later in the file: read once every id is known.
  for (auto& object : plan.objects) plan.readConnections(object);
  // The owner is resolved last, against the same slots as the file's objects.
  if (plan.owner) plan.readConnections(*plan.owner);
  return plan;
}

// Outlets keep the iteration order of the JSON object; an outlet whose id is unknown or not a
// string keeps a reference of kind none, left for the loader to report.
void InterfacePlan::readConnections(Object& object) {
  const Json& description = *object.description;
  if (!description.is_object()) return;
  if (auto outlets = description.find("outlets"); outlets != description.end()) {
    if (!outlets->is_object()) {
      object.problems |= outletsNotObject;
    } else {
      object.outlets.reserve(outlets->size());
      for (auto it = outlets->begin(); it != outlets->end(); ++it) {
        object.outlets.push_back(Outlet{&it.key(), referenceTo(it.value())});
      }
    }
  }
  if (auto actions = description.find("actions"); actions != description.end()) {
    if (!actions->is_array()) {
      object.problems |= actionsNotList;
    } else {
      object.actions.reserve(actions->size());
      for (const auto& action : *actions) object.actions.push_back(readAction(action));
    }
  }
  for (auto& child : object.children) readConnections(child);
}

// Top-level objects come in at depth 1. Past maximumDepth the object keeps only its description
// and depth, with no class and no problem bit, so it is not counted in objectCount.
InterfacePlan::Object InterfacePlan::readObject(const Json& description, int depth, int maximumDepth) {
  Object object;
  object.description = &description;
  object.depth = depth;
  if (depth > maximumDepth) return object;
  if (!description.is_object()) {
    object.problems |= notAnObject;
    return object;
  }
  auto classIt = description.find("class");
  if (classIt == description.end() || !classIt->is_string()) {
    object.problems |= noClass;
    return object;
  }
  object.className = &classIt->get_ref<const std::string&>();
  // Counted once it has a class, even if its other fields have problems.
  ++objectCount;

  if (auto id = description.find("id"); id != description.end()) {
    // "owner" is reserved for the file's owner, so an object claiming it, or a non-string id, is
    // marked badId and gets no id or slot.
    if (!id->is_string() || id->get_ref<const std::string&>() == "owner") {
      object.problems |= badId;
    } else {
      object.id = &id->get_ref<const std::string&>();
      // A repeated id gets its earlier slot and a new one gets slotCount: ids "root", "table",
      // "root" get slots 0, 1, 0, and slotCount ends at 2.
      object.idSlot = slots_.try_emplace(*object.id, slotCount).first->second;
      if (object.idSlot == slotCount) ++slotCount;
    }
  }
  if (auto frame = description.find("frame"); frame != description.end()) {
    object.frame = frameFrom(*frame);
    if (!object.frame) object.problems |= badFrame;
  }
  if (auto properties = description.find("properties"); properties != description.end()) {
    if (!properties->is_object()) {
      object.problems |= propertiesNotObject;
    } else {
      for (auto it = properties->begin(); it != properties->end(); ++it) {
        if (it.key() == "buttonType") continue;  // read by the button's factory when it is made
        object.properties.emplace_back(&it.key(), &it.value());
      }
    }
  }
  if (auto children = description.find("children"); children != description.end()) {
    if (!children->is_array()) {
      object.problems |= childrenNotList;
    } else {
      object.children.reserve(children->size());
      // Each child is read one level deeper, so the depth limit counts nesting from the top-level
      // list.
      for (const auto& child : *children) object.children.push_back(readObject(child, depth + 1, maximumDepth));
    }
  }
  return object;
}

InterfacePlan::Action InterfacePlan::readAction(const Json& action) const {
  Action planned;
  // An action that is not an object or lacks a string "action" keeps a null name.
  if (!action.is_object()) return planned;
  auto name = action.find("action");
  if (name == action.end() || !name->is_string()) return planned;
  planned.name = &name->get_ref<const std::string&>();
  // An action without a target goes to the owner; one without an event is sent on a tap.
  auto target = action.find("target");
  planned.target = target == action.end() ? Reference{Reference::Kind::owner, -1} : referenceTo(*target);
  auto event = action.find("event");
  if (event == action.end()) {
    planned.event = ControlEventTouchUpInside;
  } else if (event->is_string()) {
    planned.event = controlEventNamed(event->get_ref<const std::string&>());
  }
  return planned;
}

// Relies on slots_ being complete, which read ensures by resolving connections only after every
// object is read.
InterfacePlan::Reference InterfacePlan::referenceTo(const Json& reference) const {
  if (!reference.is_string()) return Reference{};
  const auto& id = reference.get_ref<const std::string&>();
  if (id == "owner") return Reference{Reference::Kind::owner, -1};
  auto slot = slots_.find(id);
  if (slot == slots_.end()) return Reference{};
  return Reference{Reference::Kind::object, slot->second};
}

}  // namespace platform
