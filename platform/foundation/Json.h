#pragma once
// JSON values of the platform: replies, dictionaries, user-info payloads, stored defaults.
// Keys keep their insertion order, as the app's documents list them.
#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

}  // namespace platform
