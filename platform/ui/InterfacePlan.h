#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Geometry.h"

namespace platform {

// An interface file's text read once into what the loader needs to make its objects: each
// object's class, id, frame, properties, children and connections, with the mistakes of
// the text noted where they stand. A file is loaded at every cell height a table asks
// for; walking this digest spares each load the look-ups in the text. It points into the
// document it was read from, which must outlive it, and holds no object of the file.
class InterfacePlan {
 public:
  // What an outlet or an action's target names.
  struct Reference {
    enum class Kind { none, owner, object };
    Kind kind = Kind::none;
    int slot = -1;  // for an object: the slot of its id
  };

  struct Outlet {
    const std::string* name = nullptr;
    Reference reference;
  };

  // An action as written: its name (none when it has no name), its target and the control
  // event it is sent for (none when the event has no known name).
  struct Action {
    const std::string* name = nullptr;
    Reference target;
    std::optional<unsigned> event;
  };

  // Mistakes of one object's description, each reported when the loader comes to it.
  enum Problem : unsigned {
    notAnObject = 1u << 0,
    noClass = 1u << 1,
    badId = 1u << 2,
    badFrame = 1u << 3,
    propertiesNotObject = 1u << 4,
    childrenNotList = 1u << 5,
    outletsNotObject = 1u << 6,
    actionsNotList = 1u << 7,
  };

  struct Object {
    const Json* description = nullptr;
    int depth = 0;  // 1 for a top-level object; nothing is read below the deepest allowed
    unsigned problems = 0;
    const std::string* className = nullptr;
    const std::string* id = nullptr;
    int idSlot = -1;  // the slot of the id; objects sharing an id share it
    std::optional<Rect> frame;
    std::vector<std::pair<const std::string*, const Json*>> properties;  // in file order
    std::vector<Object> children;
    std::vector<Outlet> outlets;
    std::vector<Action> actions;
  };

  // The document's own mistakes, which load nothing (but `ownerNotObject`).
  enum class Shape { objects, noObjectList, notListOrObject };

  // Reads `document`; nothing is looked up deeper than `maximumDepth` objects.
  static InterfacePlan read(const Json& document, int maximumDepth);

  Shape shape = Shape::objects;
  bool ownerNotObject = false;
  std::vector<Object> objects;   // the top-level objects
  std::optional<Object> owner;   // the owner's connections
  int slotCount = 0;
  std::size_t objectCount = 0;  // objects with a class, at every depth
 private:
  // What a reference written as text names.
  Reference referenceTo(const Json& reference) const;
  Action readAction(const Json& action) const;
  Object readObject(const Json& description, int depth, int maximumDepth);
  void readConnections(Object& object);
  std::map<std::string, int, std::less<>> slots_;
};

}  // namespace platform
