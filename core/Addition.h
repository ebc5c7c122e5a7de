#pragma once
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace ombrix {

// Text operations used by the account record, the server calls and the forms. The text is
// the first argument; every operation answers false, 0 or no text for an absent text, and
// the callers rely on that (an absent phone number simply does not pass).
//
// The pattern tests match the whole text in time linear in its length, so a text of any
// size gets the pattern's answer: a long valid text passes, a long invalid one fails fast.

// Only the ten characters "0123456789", or nothing at all (the empty text passes).
bool validateNumeric(const std::optional<std::string>& text);
// Exactly 11 ASCII digits: the phone numbers sent to the price list and to binding.
bool validateMobileNumber(const std::optional<std::string>& text);
// Exactly 11 decimal digits of any script (part of the Alipay test).
bool validateMobile(const std::optional<std::string>& text);
// At least five ASCII digits, the first not "0".
bool validateQQNumber(const std::optional<std::string>& text);
bool validateEmail(const std::optional<std::string>& text);
// A mobile number (any script's digits) or, failing that, an e-mail address.
bool validateAlipay(const std::optional<std::string>& text);
// Something is left once white space and line breaks are trimmed from both ends.
bool hasContent(const std::optional<std::string>& text);

// The exchange digest that signs a one-time key: the lowercase hexadecimal MD5 of the
// current balance, the text and the app's digest salt. Computed afresh at every call.
std::optional<std::string> MD5withSalt(const std::optional<std::string>& text);

// Text measuring with the font's metrics, lines wrapped at `withLineWidth` points (a line
// holds at least one character) and at line breaks. Heights and widths are whole points.
// The number of lines the wrapped text takes, by the font's ascent plus descent plus one.
long numberOfLinesWithFont(const std::optional<std::string>& text, const platform::Font& font, int withLineWidth);
// The height of the wrapped text.
platform::Float heightWithFont(const std::optional<std::string>& text, const platform::Font& font, int withLineWidth);
// The width of the text on one unbounded line (the widest line when it holds line breaks).
platform::Float widthWithFont(const std::optional<std::string>& text, const platform::Font& font);

}  // namespace ombrix
