#include "platform/ui/ViewDescription.h"

#include <cmath>

#include "platform/foundation/Utf8.h"
#include "platform/ui/DisplayWidth.h"
#include "platform/ui/View.h"

namespace platform {

ViewDescription ViewDescription::of(const View& view) {
  ViewDescription description(view.className());
  view.describe(description);
  // Found by name=… only, not as one of its texts.
  if (!view.accessibilityLabel().empty()) description.addWord("name=" + quoted(view.accessibilityLabel()));
  if (view.tag() != 0) description.addWord("tag=" + std::to_string(view.tag()));
  return description;
}

ViewDescription::ViewDescription(std::string className) : line_(std::move(className)) {}

void ViewDescription::addText(const std::optional<std::string>& text) {
  addWord(quoted(text));
  addFindableText(text);
}

void ViewDescription::addText(std::string_view key, const std::optional<std::string>& text) {
  std::string word(key);
  word += '=';
  word += quoted(text);
  addWord(word);
  addFindableText(text);
}

void ViewDescription::addFindableText(const std::optional<std::string>& text) {
  if (text && !text->empty()) texts_.push_back(*text);
}

void ViewDescription::addWord(std::string_view word) {
  line_ += ' ';
  line_ += word;
}

void ViewDescription::addImage(std::string_view key, const ImagePtr& image) {
  std::string word(key);
  word += '=';
  word += imageName(image);
  addWord(word);
}

std::string ViewDescription::quoted(const std::optional<std::string>& text) {
  if (!text) return "(no text)";
  std::string quotedText = "\"";  // built by appending: see IndexPath::description
  quotedText += truncateToDisplayWidth(printableText(*text), longestText);
  quotedText += '"';
  return quotedText;
}

std::string ViewDescription::address(std::string_view url) {
  // Escaped a character at a time, and only until it is too wide to show whole: an address of
  // megabytes costs a screen no more than a long one.
  std::string shown;
  int width = 0;
  for (const char32_t c : Utf8View(url)) {
    const std::string printable = printableText(encodeUtf8(c));
    shown += printable;
    width += displayWidth(printable);
    if (width > longestText) break;
  }
  return truncateToDisplayWidth(shown, longestText);
}

std::string ViewDescription::number(Float value) { return std::to_string(std::lround(value)); }

std::string ViewDescription::point(Point point) { return number(point.x) + "," + number(point.y); }

std::string ViewDescription::imageName(const ImagePtr& image) {
  return image ? printableText(image->name()) : std::string("(none)");
}

}  // namespace platform
