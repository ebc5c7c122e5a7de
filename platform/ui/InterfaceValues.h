#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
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

}  // namespace interface_values
}  // namespace platform
