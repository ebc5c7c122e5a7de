#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/InterfaceRegistry.h"
#include "platform/ui/Object.h"

namespace platform {

// Interface files: JSON under resources/ui/, named after what they lay out
// ("FirstTableCell" → resources/ui/FirstTableCell.json). A file is either a list of
// top-level objects, or an object with that list under "objects" and the connections of
// the file's owner (the object loading it, such as a controller) under "owner":
//
//   {
//     "owner": { "outlets": { "view": "root", "tableView": "table" } },
//     "objects": [
//       { "class": "View", "id": "root", "frame": [0, 0, 320, 460],
//         "properties": { "backgroundColor": "#FFFFFF" },
//         "children": [
//           { "class": "TableView", "id": "table", "frame": [0, 0, 320, 411],
//             "outlets": { "dataSource": "owner", "delegate": "owner" } },
//           { "class": "Button", "frame": [0, 0, 320, 125],
//             "properties": { "buttonType": 0, "image": { "normal": "ad_sample" } },
//             "actions": [ { "event": "touchUpInside", "target": "owner", "action": "clickAdImage:" } ] }
//         ] }
//     ]
//   }
//
// Per object: "class" (a registered class name), "id" (for outlets and targets; "owner"
// names the file's owner), "frame" ([x, y, width, height]), "properties" (see the toolkit's
// registrations), "children" (added in order, the last on top), "outlets" (outlet name → id)
// and "actions" (event — a control event's name such as "touchUpInside" or "valueChanged",
// none for a bar button item —, target id, action name).
//
// Loading makes every object anew, each time; only the parsed text of a file is cached.
// Mistakes inside a file (an unknown class, property, outlet or action, a value of the
// wrong kind, a dangling id) are logged and skipped; a file that is missing, not JSON, too
// large or nested too deep loads nothing.
class InterfaceLoader {
 public:
  static constexpr std::size_t maximumFileBytes = 4 * 1024 * 1024;
  static constexpr int maximumDepth = 64;
  static constexpr std::size_t maximumObjects = 20000;

  // The path of the file `name`, when the name is a plain file name and the file exists.
  static std::optional<std::filesystem::path> pathFor(const std::string& name);
  static bool exists(const std::string& name) { return pathFor(name).has_value(); }

  // The top-level objects of the file `name`, the first first; absent when it cannot be
  // loaded. `owner` (may be null) receives the owner's connections; it must live in a
  // shared pointer for actions aimed at it.
  static std::optional<std::vector<std::shared_ptr<Object>>> load(const std::string& name, Object* owner = nullptr,
                                                                   const InterfaceRegistry& registry = InterfaceRegistry::shared());
  // The first top-level object of the file `name`, when there is one.
  static std::shared_ptr<Object> firstObject(const std::string& name, Object* owner = nullptr);

  // The same from a parsed document (`source` names it in log lines).
  static std::optional<std::vector<std::shared_ptr<Object>>> loadDocument(const Json& document, Object* owner,
                                                                          const InterfaceRegistry& registry,
                                                                          const std::string& source = "document");

  // Tests: how many files' texts are cached, and forgetting them.
  static std::size_t cachedFileCount();
  static void clearCache();
};

}  // namespace platform
