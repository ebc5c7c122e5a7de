/*
 * Turns values from interface files into typed toolkit values. Each reader checks the JSON kind
 * and range, and returns an empty optional for anything else, so a caller can refuse a property
 * instead of guessing. number is the base check that integer, sizes, points, insets and colour
 * arrays all go through. Readers whose value may be absent wrap an inner optional, so a JSON null
 * stays distinct from a bad value.
 */
#include "platform/ui/InterfaceValues.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "platform/foundation/Hex.h"
#include "platform/ui/Autoresizing.h"
#include "platform/ui/Control.h"

namespace platform::interface_values {

// Integer-typed values are accepted too: 0 reads as false and any other integer as true. A
// fractional number or a string fails.
std::optional<bool> boolean(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return value.get<long long>() != 0;
  return std::nullopt;
}

std::optional<double> number(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  // Rejects NaN, infinities and magnitudes above ten million, and every reader built on this one
  // inherits that bound: 1e8 fails, while -250.5 passes.
  if (!std::isfinite(number) || std::fabs(number) > 1e7) return std::nullopt;
  return number;
}

std::optional<int> integer(const Json& value) {
  auto n = number(value);
  // Only whole numbers pass: 3.0 gives 3 and 2.5 fails. The bound in number keeps the value well
  // inside int range before the cast.
  if (!n || *n != std::trunc(*n)) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<std::optional<std::string>> text(const Json& value) {
  // The outer optional is set with an empty inner one, so null is valid and means no text.
  if (value.is_null()) return std::optional<std::string>{};
  if (value.is_string()) return std::optional<std::string>{value.get<std::string>()};
  return std::nullopt;
}

std::optional<std::string> string(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<Color> color(const Json& value) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    static const std::map<std::string, Color, std::less<>> named = {
        {"white", Color::white()},         {"black", Color::black()}, {"clear", Color::clear()},
        {"gray", Color::gray()},           {"lightGray", Color::lightGray()},
        {"darkGray", Color::darkGray()},   {"red", Color::redColor()}, {"blue", Color::blueColor()},
    };
    // Without a leading '#', the string must be one of the names above; an empty string fails here
    // too.
    if (s.empty() || s[0] != '#') {
      auto it = named.find(s);
      if (it == named.end()) return std::nullopt;
      return it->second;
    }
    // Only seven or nine characters pass: '#' plus three or four two-digit channels. Alpha stays 1
    // when only three are given.
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    Float parts[4] = {0, 0, 0, 1};
    // Each pass reads the two digits after position i into channel i/2. For "#FF8000", i=0 gives
    // 255/255=1, i=2 gives 128/255≈0.502 and i=4 gives 0; the loop stops at i=6, since 7 is not
    // below 7.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      const int high = hexValue(s[i + 1]);
      const int low = hexValue(s[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      parts[i / 2] = static_cast<Float>(high * 16 + low) / 255;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  // In array form, three or four components must each already lie from 0 to 1; a missing alpha
  // stays 1.
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    Float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto n = number(value[i]);
      if (!n || *n < 0 || *n > 1) return std::nullopt;
      parts[i] = static_cast<Float>(*n);
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  return std::nullopt;
}

std::optional<std::optional<Color>> optionalColor(const Json& value) {
  // Null is a valid "no colour"; any other value must pass color.
  if (value.is_null()) return std::optional<Color>{};
  auto c = color(value);
  if (!c) return std::nullopt;
  return std::optional<Color>{*c};
}

std::optional<Font> font(const Json& value) {
  // A bare positive number gives a system font of that size; zero or a negative number fails.
  if (auto size = number(value)) {
    if (*size <= 0) return std::nullopt;
    return Font::systemFont(static_cast<Float>(*size));
  }
  if (!value.is_object()) return std::nullopt;
  // In object form, size defaults to 17 when absent, but a size that is present must be a positive
  // number.
  auto size = value.contains("size") ? number(value["size"]) : std::optional<double>(17);
  if (!size || *size <= 0) return std::nullopt;
  // A name takes precedence: bold is not read at all when a name is given.
  if (value.contains("name")) {
    if (!value["name"].is_string()) return std::nullopt;
    return Font::named(value["name"].get<std::string>(), static_cast<Float>(*size));
  }
  // Without bold the result is the regular system font. A bold that is neither a boolean nor an
  // integer fails the whole font.
  auto bold = value.contains("bold") ? boolean(value["bold"]) : std::optional<bool>(false);
  if (!bold) return std::nullopt;
  return *bold ? Font::boldSystemFont(static_cast<Float>(*size)) : Font::systemFont(static_cast<Float>(*size));
}

std::optional<Size> size(const Json& value) {
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  auto w = number(value[0]), h = number(value[1]);
  if (!w || !h) return std::nullopt;
  return Size{static_cast<Float>(*w), static_cast<Float>(*h)};
}

std::optional<Point> point(const Json& value) {
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  auto x = number(value[0]), y = number(value[1]);
  if (!x || !y) return std::nullopt;
  return Point{static_cast<Float>(*x), static_cast<Float>(*y)};
}

std::optional<EdgeInsets> insets(const Json& value) {
  if (!value.is_array() || value.size() != 4) return std::nullopt;
  Float parts[4];
  for (std::size_t i = 0; i < 4; ++i) {
    auto n = number(value[i]);
    if (!n) return std::nullopt;
    parts[i] = static_cast<Float>(*n);
  }
  return EdgeInsets{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<ImagePtr> image(const Json& value) {
  // Null reads as a valid empty image pointer, not as a failure.
  if (value.is_null()) return ImagePtr{};
  if (!value.is_string()) return std::nullopt;
  // Any string is accepted here; the image itself comes from Image::named.
  return Image::named(value.get<std::string>());
}

std::optional<unsigned> controlState(const std::string& name) {
  static const std::map<std::string, unsigned> states = {
      {"normal", ControlStateNormal},
      {"highlighted", ControlStateHighlighted},
      {"disabled", ControlStateDisabled},
      {"selected", ControlStateSelected},
  };
  auto it = states.find(name);
  // Unknown names fail, including a known name in different case.
  if (it == states.end()) return std::nullopt;
  return it->second;
}

std::optional<unsigned> autoresizingMask(const Json& value) {
  // The highest number the mask may take; anything above it fails.
  constexpr int everyPart = 63;
  if (value.is_number()) {
    // Must be a whole number: 2.0 is accepted as 2 and 2.5 fails.
    auto n = integer(value);
    if (!n || *n < 0 || *n > everyPart) return std::nullopt;
    return static_cast<unsigned>(*n);
  }
  if (!value.is_array()) return std::nullopt;
  // Every name has a length of its own, so a look-up compares the text of one at most.
  static constexpr std::pair<std::string_view, unsigned> parts[] = {
      {"flexibleLeftMargin", AutoresizingFlexibleLeftMargin}, {"flexibleWidth", AutoresizingFlexibleWidth},
      {"flexibleRightMargin", AutoresizingFlexibleRightMargin}, {"flexibleTopMargin", AutoresizingFlexibleTopMargin},
      {"flexibleHeight", AutoresizingFlexibleHeight}, {"flexibleBottomMargin", AutoresizingFlexibleBottomMargin},
  };
  // An empty list leaves the mask at AutoresizingNone.
  unsigned mask = AutoresizingNone;
  for (const auto& part : value) {
    if (!part.is_string()) return std::nullopt;
    const std::string_view name = part.get_ref<const std::string&>();
    const auto* it = std::find_if(std::begin(parts), std::end(parts), [&](const auto& known) { return known.first == name; });
    // A single non-string entry or unknown name fails the whole list, so no partial mask is ever
    // returned.
    if (it == std::end(parts)) return std::nullopt;
    // Parts are OR'd, so naming one twice is harmless. For example, ["flexibleWidth",
    // "flexibleHeight"] sets both.
    mask |= it->second;
  }
  return mask;
}

}  // namespace platform::interface_values
