#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform {

// Reading the values of interface files. Each answers nothing for a value of another kind.
namespace interface_values {

std::optional<bool> boolean(const Json& value);
// A finite number of sane size.
std::optional<double> number(const Json& value);
std::optional<int> integer(const Json& value);
// A text; a JSON null reads as an absent text (the outer optional says whether it was valid).
std::optional<std::optional<std::string>> text(const Json& value);
// "#RRGGBB", "#RRGGBBAA", a name ("white", "black", "clear", "gray", "lightGray",
// "darkGray", "red", "blue"), or [red, green, blue(, alpha)] from 0 to 1.
std::optional<Color> color(const Json& value);
// A size number (the system font), or {"size": 14, "bold": true} or {"name": …, "size": …}.
std::optional<Font> font(const Json& value);
// [width, height] / [top, left, bottom, right] / [x, y].
std::optional<Size> size(const Json& value);
std::optional<EdgeInsets> insets(const Json& value);
std::optional<Point> point(const Json& value);
// An image name of the app package; null reads as no image. A missing image reads as no
// image too, as on the phone (the outer optional fails only for another kind of value).
std::optional<ImagePtr> image(const Json& value);
// A control state by name: "normal", "highlighted", "disabled", "selected".
std::optional<unsigned> controlState(const std::string& name);
// An autoresizing mask: a list of the flexible parts by name ("flexibleLeftMargin",
// "flexibleWidth", "flexibleRightMargin", "flexibleTopMargin", "flexibleHeight",
// "flexibleBottomMargin"; an empty list is none), or the mask's number from 0 to 63.
std::optional<unsigned> autoresizingMask(const Json& value);

// A text that is present (no null).
std::optional<std::string> string(const Json& value);
// A colour, or null for none.
std::optional<std::optional<Color>> optionalColor(const Json& value);

// Readers of bounded values: each returns a function from a file's value to the value read.
// A number from `lowest` to `highest`.
inline auto numberIn(double lowest, double highest) {
  return [lowest, highest](const Json& value) -> std::optional<Float> {
    auto n = number(value);
    if (!n || *n < lowest || *n > highest) return std::nullopt;
    return static_cast<Float>(*n);
  };
}
// A whole number from `lowest` to `highest`.
inline auto integerIn(int lowest, int highest) {
  return [lowest, highest](const Json& value) -> std::optional<int> {
    auto n = integer(value);
    if (!n || *n < lowest || *n > highest) return std::nullopt;
    return n;
  };
}
// An enumeration given by its name in `names`, or by its number from `lowest` to `highest`.
template <typename E>
auto enumeration(std::map<std::string, E, std::less<>> names, int lowest, int highest) {
  return [names = std::move(names), lowest, highest](const Json& value) -> std::optional<E> {
    if (value.is_string()) {
      auto it = names.find(value.get_ref<const std::string&>());
      if (it == names.end()) return std::nullopt;
      return it->second;
    }
    auto n = integer(value);
    if (!n || *n < lowest || *n > highest) return std::nullopt;
    return static_cast<E>(*n);
  };
}

// A value per control state: a plain value for the normal state, or an object from state
// names to values ({"normal": …, "highlighted": …}). Nothing when any state or value is bad.
template <typename V, typename Read>
std::optional<std::vector<std::pair<V, unsigned>>> perState(const Json& value, const Read& read) {
  std::vector<std::pair<V, unsigned>> parsed;
  if (!value.is_object()) {
    auto v = read(value);
    if (!v) return std::nullopt;
    parsed.emplace_back(std::move(*v), ControlStateNormal);
    return parsed;
  }
  for (const auto& [name, entry] : value.items()) {
    auto state = controlState(name);
    auto v = read(entry);
    if (!state || !v) return std::nullopt;
    parsed.emplace_back(std::move(*v), *state);
  }
  return parsed;
}

// The reader a setter's value type takes when its registration names none.
template <typename V>
struct DefaultReader;
template <>
struct DefaultReader<bool> {
  static std::optional<bool> read(const Json& value) { return boolean(value); }
};
template <>
struct DefaultReader<Float> {
  static std::optional<Float> read(const Json& value) {
    auto n = number(value);
    if (!n) return std::nullopt;
    return static_cast<Float>(*n);
  }
};
template <>
struct DefaultReader<int> {
  static std::optional<int> read(const Json& value) { return integer(value); }
};
template <>
struct DefaultReader<std::string> {
  static std::optional<std::string> read(const Json& value) { return string(value); }
};
template <>
struct DefaultReader<std::optional<std::string>> {
  static std::optional<std::optional<std::string>> read(const Json& value) { return text(value); }
};
template <>
struct DefaultReader<Color> {
  static std::optional<Color> read(const Json& value) { return color(value); }
};
template <>
struct DefaultReader<std::optional<Color>> {
  static std::optional<std::optional<Color>> read(const Json& value) { return optionalColor(value); }
};
template <>
struct DefaultReader<Font> {
  static std::optional<Font> read(const Json& value) { return font(value); }
};
template <>
struct DefaultReader<Size> {
  static std::optional<Size> read(const Json& value) { return size(value); }
};
template <>
struct DefaultReader<Point> {
  static std::optional<Point> read(const Json& value) { return point(value); }
};
template <>
struct DefaultReader<EdgeInsets> {
  static std::optional<EdgeInsets> read(const Json& value) { return insets(value); }
};
template <>
struct DefaultReader<ImagePtr> {
  static std::optional<ImagePtr> read(const Json& value) { return image(value); }
};

}  // namespace interface_values
}  // namespace platform
