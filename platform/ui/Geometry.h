#pragma once
#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

// Coordinates and sizes are 32-bit floats, as on the phone.
using Float = float;

struct Point {
  Float x = 0;
  Float y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  Float width = 0;
  Float height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point o, Size s) : origin(o), size(s) {}
  Rect(Float x, Float y, Float width, Float height) : origin{x, y}, size{width, height} {}

  Float minX() const { return std::min(origin.x, origin.x + size.width); }
  Float minY() const { return std::min(origin.y, origin.y + size.height); }
  Float maxX() const { return std::max(origin.x, origin.x + size.width); }
  Float maxY() const { return std::max(origin.y, origin.y + size.height); }
  Float midX() const { return origin.x + size.width / 2; }
  Float midY() const { return origin.y + size.height / 2; }
  Float width() const { return std::fabs(size.width); }
  Float height() const { return std::fabs(size.height); }
  bool isEmpty() const { return size.width == 0 || size.height == 0; }

  // Half-open, as the phone's hit-testing counts edges: the far edges are outside.
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  bool intersects(const Rect& other) const {
    return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() && other.minY() < maxY();
  }
  // The part both cover; where they do not meet, an empty rectangle at the nearer corner.
  Rect intersection(const Rect& other) const {
    const Float x = std::max(minX(), other.minX());
    const Float y = std::max(minY(), other.minY());
    const Float right = std::min(maxX(), other.maxX());
    const Float bottom = std::min(maxY(), other.maxY());
    return Rect(x, y, std::max<Float>(0, right - x), std::max<Float>(0, bottom - y));
  }
  Rect offsetBy(Float dx, Float dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
  Rect insetBy(Float dx, Float dy) const {
    return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
  }
  bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
  Float top = 0;
  Float left = 0;
  Float bottom = 0;
  Float right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// Only translations are used by the app; the full affine form keeps the values honest.
struct AffineTransform {
  Float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform makeTranslation(Float x, Float y) { return {1, 0, 0, 1, x, y}; }
  bool isIdentity() const { return *this == AffineTransform{}; }
  bool operator==(const AffineTransform&) const = default;
};

// Components from 0 to 1.
struct Color {
  Float red = 0;
  Float green = 0;
  Float blue = 0;
  Float alpha = 1;

  static Color rgba(Float r, Float g, Float b, Float a = 1) { return {r, g, b, a}; }
  // Components given out of 255, as designers write them.
  static Color rgb255(int r, int g, int b, Float a = 1) {
    return {static_cast<Float>(r) / 255, static_cast<Float>(g) / 255, static_cast<Float>(b) / 255, a};
  }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  static Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color lightGray() { return {2.0f / 3, 2.0f / 3, 2.0f / 3, 1}; }
  static Color darkGray() { return {1.0f / 3, 1.0f / 3, 1.0f / 3, 1}; }
  static Color redColor() { return {1, 0, 0, 1}; }
  static Color blueColor() { return {0, 0, 1, 1}; }

  bool operator==(const Color&) const = default;
};

// A font by name and size. There is no renderer: the metrics are a fixed stand-in
// proportional to the point size (ascent 0.8, descent 0.2, no leading).
struct Font {
  std::string name = "System";
  Float pointSize = 17;
  bool bold = false;

  static Font systemFont(Float size) { return {"System", size, false}; }
  static Font boldSystemFont(Float size) { return {"System-Bold", size, true}; }
  static Font named(std::string fontName, Float size) {
    const bool isBold = fontName.find("Bold") != std::string::npos;
    return {std::move(fontName), size, isBold};
  }

  Float ascender() const { return pointSize * 0.8f; }
  Float descender() const { return -pointSize * 0.2f; }  // negative, below the baseline
  Float lineHeight() const { return ascender() - descender(); }

  bool operator==(const Font&) const = default;
};

}  // namespace platform
