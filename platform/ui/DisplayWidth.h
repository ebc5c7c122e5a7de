#pragma once
#include <string>
#include <string_view>

#include "platform/foundation/Utf8.h"

namespace platform {

// How many terminal columns text takes, so that screen dumps line up when they mix
// Chinese and Latin texts: East Asian wide and fullwidth characters take two columns,
// combining marks, format characters and the Hangul vowels and final consonants that join
// a syllable none, everything else one; the properties come from ICU's character database.
// Texts are read as platform/foundation/Utf8.h reads them.

// Whether the character is a control character: C0, DEL or C1.
bool isControlCharacter(char32_t character);

// Columns of one character. Control characters count 0: print them through
// `printableText` first.
int displayWidth(char32_t character);
// Columns of a UTF-8 text; each invalid byte counts as one replacement character.
int displayWidth(std::string_view utf8);

// The text with every control character written as an escape ("\n", "\t", "\x1b", "\u0085")
// and invalid bytes replaced, so that a text from a server can never move the cursor or
// recolour a terminal.
std::string printableText(std::string_view utf8);

// The text padded with spaces on the right to `columns` (unchanged when already as wide).
std::string padToDisplayWidth(std::string_view utf8, int columns);
// The text cut to at most `columns`, ending in "…" when something was cut.
std::string truncateToDisplayWidth(std::string_view utf8, int columns);

}  // namespace platform
