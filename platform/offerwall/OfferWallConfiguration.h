#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform {

// The aggregation service's configuration: a JSON object
//
//   { "mode": "priority", "walls": [ { "type": 263, "key": "...", "nname": "...", ... }, ... ] }
//
// "mode" defaults to "priority" (the client hands out the ordered list of walls); "walls"
// holds the wall entries in order, each kept exactly as given.
struct OfferWallConfiguration {
  static constexpr const char* priorityMode = "priority";

  std::string mode = priorityMode;
  std::vector<Json> entries;

  bool isPriorityMode() const { return mode == priorityMode; }

  // Reads a configuration; nullopt and `problem` set when the document is not one. Entries
  // that are not objects cannot name a network and are left out.
  static std::optional<OfferWallConfiguration> fromJson(const Json& document, std::string* problem = nullptr);
  static std::optional<OfferWallConfiguration> fromText(const std::string& text, std::string* problem = nullptr);

  // The network type of an entry: its "type" when that is a whole number that fits an int.
  static std::optional<int> networkTypeOf(const Json& entry);
  // A JSON number that is a whole number fitting an int.
  static std::optional<int> wholeNumber(const Json& value);
};

}  // namespace platform
