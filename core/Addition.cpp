#include "core/Addition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <openssl/evp.h>
#include <re2/re2.h>
#include <unicode/uchar.h>

#include "core/UserInfo.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Utf8.h"
#include "platform/ui/DisplayWidth.h"

namespace ombrix {

namespace {

// A pattern compiled once for the whole process and matched against the whole text by
// RE2, whose automata take time linear in the text's length whatever the pattern: a
// megabyte of digits is answered as quickly as a short number, with no time limit that
// could turn a long valid text away. RE2 reads the text as UTF-8; a byte that is not part
// of a UTF-8 character matches no class of these patterns, so such a text does not pass.
class WholeTextPattern {
 public:
  explicit WholeTextPattern(const char* source) : pattern_(source, options()) {}

  bool matches(const std::string& text) const { return pattern_.ok() && RE2::FullMatch(text, pattern_); }

 private:
  static RE2::Options options() {
    RE2::Options options;  // UTF-8, case-sensitive, "$" only at the very end
    options.set_log_errors(false);
    return options;
  }

  RE2 pattern_;
};

bool matchesWhole(const WholeTextPattern& pattern, const std::optional<std::string>& text) {
  return text && pattern.matches(*text);
}

// The platform's white-space-and-newline set: tab, line feed to carriage return, next
// line, and the Unicode space, line and paragraph separators.
bool isWhitespaceOrNewline(UChar32 c) {
  if (c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
  const auto type = static_cast<UCharCategory>(u_charType(c));
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

struct TextSize {
  double width = 0;
  double height = 0;
};

// The height from one line to the next: the font's ascent and descent and one point of
// leading.
double lineStep(const platform::Font& font) {
  return static_cast<double>(font.ascender()) - static_cast<double>(font.descender()) + 1.0;
}

// One terminal column is half an em: Latin letters take half the point size, Chinese
// characters the whole of it.
double advance(char32_t character, const platform::Font& font) {
  return platform::displayWidth(character) * static_cast<double>(font.pointSize) / 2.0;
}

// The text laid out in lines no wider than `maxWidth`, each holding at least one character;
// a line break always ends a line, and a final line break adds no empty line.
TextSize measure(const std::string& text, const platform::Font& font, double maxWidth) {
  const std::u32string characters = platform::decodeUtf8(text);
  if (characters.empty()) return {};
  long lines = 1;
  double widest = 0;
  double current = 0;
  bool lineHasCharacters = false;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    if (c == U'\n') {
      if (i + 1 < characters.size()) ++lines;
      current = 0;
      lineHasCharacters = false;
      continue;
    }
    const double width = advance(c, font);
    if (lineHasCharacters && current + width > maxWidth) {
      ++lines;
      current = 0;
    }
    current += width;
    lineHasCharacters = true;
    widest = std::max(widest, current);
  }
  return {std::ceil(widest), std::ceil(static_cast<double>(lines) * lineStep(font))};
}

// Sizes as the platform's float, held within its range whatever the font's size.
platform::Float toFloat(double value) {
  constexpr double largest = std::numeric_limits<platform::Float>::max();
  if (!(value >= 0)) return 0;
  return static_cast<platform::Float>(std::min(value, largest));
}

}  // namespace

bool validateNumeric(const std::optional<std::string>& text) {
  if (!text) return false;
  for (const char c : *text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool validateMobileNumber(const std::optional<std::string>& text) {
  // ASCII digits are one byte each, so eleven bytes of digits are eleven characters.
  return text && text->size() == 11 && validateNumeric(text);
}

bool validateMobile(const std::optional<std::string>& text) {
  // Any Unicode decimal digit (general category Nd), full-width ones included; RE2's own
  // "\d" is ASCII only, so the category is named.
  static const WholeTextPattern pattern(R"(^\p{Nd}{11}$)");
  return matchesWhole(pattern, text);
}

bool validateQQNumber(const std::optional<std::string>& text) {
  static const WholeTextPattern pattern(R"(^[1-9][0-9]{4,}$)");
  return matchesWhole(pattern, text);
}

bool validateEmail(const std::optional<std::string>& text) {
  static const WholeTextPattern pattern(
      R"(^([a-z0-9A-Z]+[-|\.]?)+[a-z0-9A-Z]@([a-z0-9A-Z]+(-[a-z0-9A-Z]+)?\.)+[a-zA-Z]{2,}$)");
  return matchesWhole(pattern, text);
}

bool validateAlipay(const std::optional<std::string>& text) {
  if (validateMobile(text)) return true;
  return validateEmail(text);
}

bool hasContent(const std::optional<std::string>& text) {
  if (!text) return false;
  // A byte that is not UTF-8 reads as U+FFFD, which is not white space either.
  for (const char32_t c : platform::Utf8View(*text)) {
    if (!isWhitespaceOrNewline(static_cast<UChar32>(c))) return true;
  }
  return false;
}

std::optional<std::string> MD5withSalt(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const long points = UserInfo::shareUserInfo().remainPoints();
  const std::string input = std::to_string(points) + *text + platform::Settings::current().digestSalt;

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &digestLength, EVP_md5(), nullptr) != 1 ||
      digestLength != 16) {
    return std::nullopt;
  }
  return platform::hexText(std::span(digest, digestLength));
}

}  // namespace ombrix

namespace ombrix {

long numberOfLinesWithFont(const std::optional<std::string>& text, const platform::Font& font, int withLineWidth) {
  if (!text) return 0;
  const double divisor = lineStep(font);
  if (!(divisor > 0)) return 0;
  const double lines = std::trunc(measure(*text, font, withLineWidth).height / divisor);
  return lines >= 0 && lines < static_cast<double>(std::numeric_limits<long>::max()) ? static_cast<long>(lines) : 0;
}

platform::Float heightWithFont(const std::optional<std::string>& text, const platform::Font& font, int withLineWidth) {
  if (!text) return 0;
  return toFloat(measure(*text, font, withLineWidth).height);
}

platform::Float widthWithFont(const std::optional<std::string>& text, const platform::Font& font) {
  if (!text) return 0;
  return toFloat(measure(*text, font, std::numeric_limits<double>::infinity()).width);
}

}  // namespace ombrix
