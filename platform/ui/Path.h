#pragma once
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

// A mutable path of straight segments: move to a point, add lines from there.
class Path {
 public:
  enum class Kind { MoveTo, LineTo, Close };
  struct Element {
    Kind kind;
    Point point;
    bool operator==(const Element&) const = default;
  };

  void moveTo(Point point) { elements_.push_back({Kind::MoveTo, point}); }
  // A line from the current point; with no current point it starts the path there.
  void addLineTo(Point point) {
    elements_.push_back({elements_.empty() ? Kind::MoveTo : Kind::LineTo, point});
  }
  void closeSubpath() {
    if (!elements_.empty()) elements_.push_back({Kind::Close, elements_.back().point});
  }
  bool isEmpty() const { return elements_.empty(); }
  const std::vector<Element>& elements() const { return elements_; }
  // The point the next segment starts from, when there is one.
  const Point* currentPoint() const { return elements_.empty() ? nullptr : &elements_.back().point; }

 private:
  std::vector<Element> elements_;
};

}  // namespace platform
