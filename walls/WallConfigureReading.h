#pragma once
#include <optional>
#include <string>

#include "walls/OXAdWallManager.h"

namespace ombrix {

// How the adapters read their entry and the user. Nothing is validated: a value that is
// missing, or not of the kind expected, reaches the network's client as no value.

// The entry's "key" as a text (a number as its decimal text).
std::optional<std::string> wallKey(const WallConfigure& configure);
// The text under `subKey` of the entry's "key" dictionary.
std::optional<std::string> wallKey(const WallConfigure& configure, const std::string& subKey);
// The platform's boolean reading of the entry's `key`: true, a non-zero number, or a text
// starting with Y, y, T, t or a digit 1 to 9. Anything else, or nothing, is false.
bool wallFlag(const WallConfigure& configure, const std::string& key);
// The user's id as handed to the networks: the account record's user id as text.
std::optional<std::string> wallUserId();
// A network's points as a whole number: truncated toward zero, held within the int range;
// none for a value that is not a number at all (not finite).
std::optional<int> wholePoints(double points);
// The text form of an error the network clients give, as the platform prints one.
std::string errorText(const platform::Error& error);

}  // namespace ombrix
